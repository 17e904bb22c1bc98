#include "XSession.h"

#include "DdeTesting.h"

#include <QStandardPaths>

namespace xsession {

XSession::~XSession()
{
    for (QProcess *process : {&manager_, &server_}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }
}

std::optional<QString> XSession::start()
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    // White root, so that what the window leaves out shows.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(Width).arg(Height),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-wr")});
    if (!server_.waitForStarted() || !ddetesting::pumpUntil([this] { return server_.canReadLine(); }, 1000))
        return QStringLiteral("Xvfb did not start");
    display_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine().trimmed());
    manager_.setProcessEnvironment(environment());
    manager_.start(QStringLiteral("openbox"), {});
    const bool managed = ddetesting::pumpUntil(
        [this] {
            const std::optional<QString> check =
                run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return check && check->contains(QLatin1String("window id"));
        },
        1000);
    if (!managed)
        return QStringLiteral("openbox did not start");
    return std::nullopt;
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("XAUTHORITY"));
    return environment;
}

std::optional<QString> XSession::run(const QString &program, const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

} // namespace xsession
