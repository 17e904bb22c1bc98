// The real cancel-button program in a process of its own, for the tests that talk
// to it over DDE as its main program does.
#pragma once

#include "DdeTesting.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace cancelprocess {

inline QString programPath(const QString &build) { return QStringLiteral(CANCELBUTTON_DIR "/%1.sys").arg(build); }

// The arguments with which a main program starts the window: this process is its main program.
inline QStringList asChild()
{
    return {QStringLiteral("--main-program"), QString::number(QCoreApplication::applicationPid())};
}

// Starts `build` with `arguments`; its error output is kept, the rest forwarded.
inline void start(QProcess &program, const QString &build, const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcessEnvironment shown = environment;
    if (!shown.contains(QStringLiteral("DISPLAY")))
        shown.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(shown);
    program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    program.start(programPath(build), arguments);
    ASSERT_TRUE(program.waitForStarted());
}

// Ends the program if it still runs.
inline void stop(QProcess &program)
{
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

// Links `client` to the item "Commande" of the window in `process`, as the main program does.
inline void link(platform::dde::DdeClientLink &client, const QString &build, qint64 process)
{
    client.setLinkMode(0);
    client.setLinkTopic(build + QStringLiteral("|Undo"));
    client.setLinkItem(QStringLiteral("Commande"));
    client.setLinkProcess(process);
    client.setLinkMode(1);
}

} // namespace cancelprocess
