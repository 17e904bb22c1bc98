// The folder intake of the folder variant: the content of the folder to burn
// becomes the rows of the list, so that the disc's root holds that content.
// Entries are listed by name, folders first; hidden ones (a name beginning with
// ".") and anything that is neither a folder nor a file (sockets, devices,
// dangling links) are left out. Only the folder chosen to burn can be a whole
// disk: a folder inside it is content, also where another file system is mounted
// on it ("/dev/pts" in "/dev"), so the listing adds its folders without PutDir's
// whole-disk question.
#pragma once

#include "FileList.h"

#include <QString>

#include <functional>

namespace mainwindow {

// The entries of `path` (right-trimmed, "/" appended, in the caller's variable
// too) become rows of `list` at the image root. False, after its message, when
// nothing was listed or the folder cannot be read.
bool LoadFolderContent(FileList &list, QString &path, const std::function<void()> &resetSpaceUsedOnMedia);
// One folder row (asking first about a whole drive) and one file row.
void PutDir(FileList &list, QString &sBuffer);
void PutFile(FileList &list, QString &sBuffer);

} // namespace mainwindow
