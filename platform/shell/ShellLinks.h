// Shortcut files and what they lead to, read as data: nothing is ever started.
//
// Three kinds are known:
// - a symbolic link leads to its final target, every link on the way followed;
//   a dangling link or a loop leads nowhere;
// - a desktop link file (a name ending in ".desktop", any letter case, whose
//   [Desktop Entry] group says Type=Link) leads to its URL when that names a
//   local file ("file:" URL or absolute path); other desktop files (programs,
//   folders' settings) are ordinary files, not shortcuts;
// - a Windows shortcut (a name ending in ".lnk", any letter case, in the Shell
//   Link binary format) leads to the first of these that exists here: its local
//   target path ("X:\..." of its link information) with the drive letter taken
//   from the Wine prefix's drive folder ($WINEPREFIX, else ~/.wine,
//   "dosdevices/x:"), then its relative path from the shortcut's own folder.
//   Network targets have no local form. Texts of the system code page are read
//   as Latin-1.
//
// A shortcut file that cannot be read, or that is not in its format, raises
// InvalidShortcut (321) with a French description; one that leads nowhere on
// this computer gives "".
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform::shell {

constexpr int32_t InvalidShortcut = 321;

// The path a shortcut leads to ("" for nowhere), or nothing when `path` is not
// a shortcut.
std::optional<QString> shortcutTarget(const QString &path);

} // namespace platform::shell
