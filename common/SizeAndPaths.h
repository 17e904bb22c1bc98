// Size texts, drives, paths and waits shared by the main window and its dialogs.
//
// Paths use the one separator "/": AddBackslash appends "/", a drive root is a
// mount point written with its trailing "/" (Drives.h says which mounts are
// fixed drives). A "\" is an ordinary character of a name here.
//
// FolderSize counts every regular file below the folder, following symbolic
// links but entering each folder (device and inode) once, so a link loop or a
// folder linked twice is counted once; a sub-folder or file that cannot be read
// is left out. Only the folder itself must be readable: a missing folder raises
// PathNotFound (76), an unreadable one PermissionDenied (70). The hourglass it
// shows gives way to the arrow on failure as well as on success.
#pragma once

#include "platform/runtime/Variant.h"

#include <QString>

#include <cstdint>

namespace common {

// Refills Dec::FixedDrives: one item per fixed drive, its root, "|" and its
// DriveSpaceText. The space text never holds "|".
void ListFixedDrives();

// Free and total space of the drive holding `path`, in units of 1024³ bytes:
// "   50,00 Go libres (100,00 Go Taille totale) ". `path` is shortened to that
// drive's root. Zeros when the space cannot be read.
QString DriveSpaceText(QString &path);
QString DriveSpaceText(const QString &path);
// The text of DriveSpaceText for given byte counts.
QString DriveSpaceFigures(double freeBytes, double totalBytes);

double UnsignedPairToDouble(int32_t low, int32_t high);

// The system temporary folder with its trailing "/", as a text.
platform::runtime::Variant GetTempDir();

// Makes the staging folder `folder` unless it is there (its parent must exist)
// and proves that it takes the image builder's working files by creating and
// removing one. "" when it does, else a French text saying why not ("le disque
// est en lecture seule", "l'accès est refusé"...).
QString MakeStagingFolder(const QString &folder);

QString AddBackslash(QString &path); // right-trimmed, "/" appended when missing; stored back
QString LastPathPart(const QString &path);
QString ParentPath(const QString &path);
QString StripBackslash(const QString &path);

// True when `path` names something whose length can be read: an existing entry
// that is not a folder.
bool FileExists(const QString &path);

// Lets pending window messages run count + 1 times (none for a negative count).
void PumpMessages(int16_t count);

double FolderSize(const QString &path);
// Raises FileNotFound (53) for a missing path or a folder, PermissionDenied (70)
// when the file's folder cannot be searched.
double FileSize(const QString &path);

// Waits `seconds` on the process clock while letting window messages run, resting
// a moment between two rounds of messages. The wait is measured from the date and
// time at its start, so it ends after its length across midnight too.
void WaitSeconds(const platform::runtime::Variant &seconds);

QString SizeTextMoGo(const platform::runtime::Variant &size); // Mo, Go
QString SizeText(const platform::runtime::Variant &size);     // Ko, Mo, Go

} // namespace common
