// A test environment with its own folder of emulated recorders.
#pragma once

#include "EmulatedRecorderMaker.h"

#include "platform/discmaster/DiscMaster.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <functional>

namespace discmaster_testing {

class EmulationFixture : public testsupport::TestEnvironment {
protected:
    // The old value is saved in the initialiser, before the body replaces it.
    EmulationFixture() : savedEmulation_(qgetenv("DISCMASTER_EMULATION"))
    {
        qputenv("DISCMASTER_EMULATION", QFile::encodeName(emulation()));
    }
    ~EmulationFixture() override
    {
        // qgetenv gives a null array for an unset variable, so one that was not there is removed
        // again instead of being left empty.
        if (savedEmulation_.isNull())
            qunsetenv("DISCMASTER_EMULATION");
        else
            qputenv("DISCMASTER_EMULATION", savedEmulation_);
    }

    QString emulation() const { return scratch(QStringLiteral("recorders")); }
    QString make(const QString &description) const { return makeEmulatedRecorder(emulation(), description); }
    QString folder(const QString &name) const { return emulation() + QLatin1Char('/') + name; }

    // The medium part of a recorder's saved state.
    QJsonObject savedMedium(const QString &name) const
    {
        QFile file(folder(name) + QStringLiteral("/state.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("medium")).toObject();
    }

    // Each call makes a new recorder object, so two calls with one index give two separate users
    // of the same drive.
    static std::shared_ptr<platform::discmaster::MsftDiscRecorder2> recorderAt(int index)
    {
        platform::discmaster::MsftDiscMaster2 master;
        auto recorder = std::make_shared<platform::discmaster::MsftDiscRecorder2>();
        recorder->InitializeDiscRecorder(master.Item(index));
        return recorder;
    }

    // The error number `step` raises, or 0.
    static int32_t errorOf(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const platform::runtime::Error &error) {
            return error.number();
        }
        return 0;
    }

    // Runs a tool; returns its exit code and puts its output in `output`.
    static int run(const QString &program, const QStringList &arguments, QString *output = nullptr)
    {
        QProcess process;
        // Merged, so that messages a tool prints on standard error can be checked in `output` too.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // Waits at most 60 seconds.
        process.waitForFinished(60000);
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        // A crash gives -1, which keeps it apart from an exit code of 0.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private:
    QByteArray savedEmulation_;
};

} // namespace discmaster_testing
