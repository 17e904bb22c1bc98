// The shell's item dialogs, our own: an open and a save dialog with the
// platform's interfaces (IFileOpenDialog or IFileSaveDialog, IFileDialog2,
// IOleWindow), shown as a Qt dialog around a file dialog of Qt's own widgets.
//
// Events reach the advised sinks in the platform's order: a type change once the
// dialog first shows, a folder change asked first (and undone when refused) then
// told, selection changes, a type change at each choice of file type, and at OK
// the overwrite question of a save (an unanswered one goes to the user) before
// the file-OK that may keep the dialog open. The OK and Cancel commands go
// through the dialog window's subclass chain. A client GUID keeps its own last
// folder and size (in $XDG_CONFIG_HOME/discwriter/itemdialogs.ini); Close ends
// the dialog with a code that Show then returns.
//
// CoCreateInstance makes these for CLSID_FileOpenDialog and CLSID_FileSaveDialog
// unless a test registered a class of its own.
#pragma once

#include "ShellItems.h"

namespace platform::shell {

// A new dialog with one reference, or nullptr for a class that is not an item dialog.
IUnknown *createItemDialog(const GUID &clsid);

// Widget names tests find the dialog's parts by.
inline constexpr char ItemDialogName[] = "itemDialog";

} // namespace platform::shell
