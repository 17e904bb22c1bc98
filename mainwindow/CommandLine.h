// The command line of the folder variant: the folder to burn, usually in double
// quotes, then optionally " -n " or " -N " and the disc name. The text parsed is
// the program's arguments joined with one blank each.
#pragma once

#include <QString>
#include <QStringList>

namespace mainwindow {

struct CommandLine {
    QString FolderToBurn;
    QString DiscName; // "" when the command line gives none
};

// Every double quote is removed; " -n " and then " -N " (exact, case-sensitive)
// become "|"; the text up to the first "|" is the folder, the part after it up to
// the next "|" the disc name. Blanks are kept as they are.
CommandLine parseCommandLine(QString c);

// The arguments after the program's own path, joined as the parsing expects.
QString joinArguments(const QStringList &arguments);

} // namespace mainwindow
