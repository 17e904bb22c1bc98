#include "KnownFolders.h"

#include <QDir>
#include <QStandardPaths>

#include <optional>

namespace platform::shell {

const GUID FOLDERID_Desktop = guid("{B4BFCC3A-DB2C-424C-B029-7FE99A87C641}");
const GUID FOLDERID_Documents = guid("{FDD39AD0-238F-46AF-ADB4-6C85480369C7}");
const GUID FOLDERID_Downloads = guid("{374DE290-123F-4565-9164-39C4925E467B}");
const GUID FOLDERID_Music = guid("{4BD8D571-6D19-48D3-BE97-422220080E43}");
const GUID FOLDERID_Pictures = guid("{33E28130-4E1E-4676-835A-98395C3BC3BB}");
const GUID FOLDERID_Profile = guid("{5E6C858F-0E22-4760-9AFE-EA3317B67173}");
const GUID FOLDERID_Videos = guid("{18989B1D-99B5-455B-841C-AB7C74E4DDFC}");

namespace {

// Where each folder lives on this desktop; nothing for the home folder itself.
struct KnownFolder {
    const GUID *id;
    int32_t csidl;
    std::optional<QStandardPaths::StandardLocation> location;
};

const KnownFolder knownFolders[] = {
    {&FOLDERID_Desktop, CSIDL_DESKTOPDIRECTORY, QStandardPaths::DesktopLocation},
    {&FOLDERID_Documents, CSIDL_PERSONAL, QStandardPaths::DocumentsLocation},
    {&FOLDERID_Downloads, -1, QStandardPaths::DownloadLocation},
    {&FOLDERID_Music, CSIDL_MYMUSIC, QStandardPaths::MusicLocation},
    {&FOLDERID_Pictures, CSIDL_MYPICTURES, QStandardPaths::PicturesLocation},
    {&FOLDERID_Profile, CSIDL_PROFILE, std::nullopt},
    {&FOLDERID_Videos, CSIDL_MYVIDEO, QStandardPaths::MoviesLocation},
};

QString pathOf(const KnownFolder &folder)
{
    return folder.location ? QStandardPaths::writableLocation(*folder.location) : homeFolder();
}

HRESULT answer(const KnownFolder *folder, QString *path)
{
    if (!path)
        return E_POINTER;
    *path = folder ? pathOf(*folder) : QString();
    return path->isEmpty() ? E_FAIL : S_OK;
}

} // namespace

QString homeFolder() { return QDir::homePath(); }

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

HRESULT SHGetFolderPath(int32_t csidl, QString *path)
{
    // The desktop as a number means the folder that holds the desktop's files.
    const int32_t number = (csidl & 0xFF) == CSIDL_DESKTOP ? CSIDL_DESKTOPDIRECTORY : csidl & 0xFF;
    const KnownFolder *found = nullptr;
    for (const auto &folder : knownFolders)
        if (folder.csidl == number)
            found = &folder;
    return answer(found, path);
}

HRESULT SHGetKnownFolderPath(const GUID &id, DWORD, QString *path)
{
    const KnownFolder *found = nullptr;
    for (const auto &folder : knownFolders)
        if (*folder.id == id)
            found = &folder;
    return answer(found, path);
}

} // namespace platform::shell
