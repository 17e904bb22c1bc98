// The main program that started the cancel window, and the watch on it.
//
// The main program starts the window as its child with the arguments
// "--main-program" and its own process id. The window then belongs to that
// program: it ends by itself as soon as the program is gone (killed, crashed or
// ended without its "Quit"), so no cancel window outlives its write. Started
// without the arguments (by hand), the window runs until "Quit" as it always did.
#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace cancelbutton {

// The main program's process id named on the command line; nullopt when none is
// named. Raises the runtime's error 5 when the arguments are not understood.
std::optional<qint64> mainProgramOf(const QStringList &arguments);

// Calls `gone` (from the event loop) once the main program has ended; at once when
// it has ended already or is not this process's parent.
void watchMainProgram(qint64 process, QObject *context, std::function<void()> gone);

} // namespace cancelbutton
