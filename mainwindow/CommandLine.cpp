#include "CommandLine.h"

namespace mainwindow {

CommandLine parseCommandLine(QString c)
{
    c.remove(QLatin1Char('"'));
    c.replace(QLatin1String(" -n "), QLatin1String("|"));
    c.replace(QLatin1String(" -N "), QLatin1String("|"));
    if (!c.contains(QLatin1Char('|')))
        return {c, {}};
    const QStringList parts = c.split(QLatin1Char('|'));
    return {parts.at(0), parts.at(1)};
}

QString joinArguments(const QStringList &arguments) { return arguments.join(QLatin1Char(' ')); }

} // namespace mainwindow
