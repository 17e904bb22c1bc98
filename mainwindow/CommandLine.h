// The command line of the folder variant: the folder to burn, then optionally
// "-n" or "-N" and the disc name.
//
// The parsing works on the argument vector as the program received it, so that a
// folder named with "|", double quotes, " -n " or blanks of any kind reaches the
// program unchanged: one argument is never cut or altered. The rules of the
// joined command text still hold where arguments meet: a "-n" or "-N" argument
// that has an argument before and after it separates the parts; the arguments of
// one part are joined with one blank each (a folder path typed without quotes);
// the first part is the folder, the second the disc name, further parts are
// ignored. A "-n" first or last is an ordinary word of its part.
#pragma once

#include <QString>
#include <QStringList>

namespace mainwindow {

struct CommandLine {
    QString FolderToBurn;
    QString DiscName; // "" when the command line gives none
};

// `arguments`: the program's arguments after its own path.
CommandLine parseCommandLine(const QStringList &arguments);

// The arguments of argv[1] to argv[argc - 1], file-name bytes decoded as file names.
QStringList programArguments(int argc, const char *const *argv);

} // namespace mainwindow
