// The fixture most tests start from: a virtual clock, a scripted responder for
// every question the program asks, and private folders for settings and data.
#pragma once

#include "platform/runtime/Clock.h"
#include "platform/runtime/Dialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

class TestEnvironment : public testing::Test {
protected:
    TestEnvironment();
    ~TestEnvironment() override;

    // A folder of this test's own, removed afterwards.
    QString scratch(const QString &relative = {}) const;
    // Writes a file below scratch(), creating its folders.
    QString writeFile(const QString &relative, const QByteArray &content) const;
    // The folder of the tests' sources (fixtures live there).
    static QString sourceDir();

    platform::runtime::VirtualClock clock;
    platform::runtime::ScriptedResponder responder;

private:
    QTemporaryDir dir_;
    QByteArray savedConfigHome_, savedRuntimeDir_, savedDataHome_;
};

} // namespace testsupport
