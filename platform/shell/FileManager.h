// Starting the desktop's file manager on a folder: "xdg-open" with the folder's
// absolute path as its one argument, started detached with an argument vector
// (never through a shell), so no name can turn into an option or a command.
// The caller goes on at once; what the file manager does afterwards is not read.
//
// Failures raise platform::runtime::Error: PathNotFound (76) when the folder is
// not an existing folder, FileNotFound (53) when "xdg-open" is not installed, and
// PathFileAccessError (75) when it cannot be started.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::shell {

// Starts a program detached; false when it could not be started.
using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;

// Installs the launcher for the process (tests record the program and its
// arguments); an empty one restores QProcess::startDetached.
void setLauncher(Launcher launcher);

void openFileManager(const QString &folder);

} // namespace platform::shell
