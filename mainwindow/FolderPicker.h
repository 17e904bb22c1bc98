// The folder variant's folder picker: the shell's folder browser, opened on the
// folder chosen the last time (the registry value "LastDir" of section "Data"),
// or on the user's Documents folder the first time. A choice is remembered for
// the next start. Only Dunmarel links it; its Build hands it to the window.
#pragma once

#include <QString>

#include <cstdint>

namespace mainwindow {

// The chosen folder's path, or "" when the user cancelled. A registry that
// cannot be read or written never stops the choice: the browser then opens on
// Documents, or the choice is not remembered.
QString BrowseFolderToBurn(int32_t ParentHwnd);

} // namespace mainwindow
