// The user's known folders as the desktop names them: the home folder and the
// XDG user directories (Documents, Pictures, Music, Videos, Downloads, Desktop),
// reached by the platform's folder identifiers and folder numbers. A folder the
// platform knows but Linux has no counterpart for resolves to nothing. Paths
// without a trailing "/".
#pragma once

#include "Com.h"

#include <QString>

namespace platform::shell {

QString homeFolder();
QString documentsFolder();

// Folder numbers the desktop resolves.
enum CSIDL : int32_t {
    CSIDL_DESKTOP = 0x00,
    CSIDL_PERSONAL = 0x05,
    CSIDL_MYMUSIC = 0x0D,
    CSIDL_MYVIDEO = 0x0E,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_MYPICTURES = 0x27,
    CSIDL_PROFILE = 0x28,
    CSIDL_FLAG_NO_ALIAS = 0x1000,
};

// Known-folder identifiers the desktop resolves.
extern const GUID FOLDERID_Desktop;
extern const GUID FOLDERID_Documents;
extern const GUID FOLDERID_Downloads;
extern const GUID FOLDERID_Music;
extern const GUID FOLDERID_Pictures;
extern const GUID FOLDERID_Profile;
extern const GUID FOLDERID_Videos;

// The path of a folder number (flags in the high bits are accepted and ignored):
// S_OK, or E_FAIL with an empty path when the number names no folder here.
HRESULT SHGetFolderPath(int32_t csidl, QString *path);
// The path of a known folder: S_OK, or E_FAIL with an empty path when it has none here.
HRESULT SHGetKnownFolderPath(const GUID &id, DWORD flags, QString *path);

} // namespace platform::shell
