#include "CommandLine.h"

#include <QFile>

namespace mainwindow {

namespace {

bool isSeparator(const QStringList &arguments, qsizetype i)
{
    const QString &word = arguments.at(i);
    return i > 0 && i + 1 < arguments.size() && (word == QLatin1String("-n") || word == QLatin1String("-N"));
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QList<QStringList> parts(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (isSeparator(arguments, i))
            parts.append(QStringList());
        else
            parts.last().append(arguments.at(i));
    }
    const QLatin1Char blank(' ');
    return {parts.at(0).join(blank), parts.size() > 1 ? parts.at(1).join(blank) : QString()};
}

QStringList programArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

} // namespace mainwindow
