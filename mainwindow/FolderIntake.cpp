// The folder intake of the folder variant: the content of the folder to burn
// becomes the rows of the list, so that the disc's root holds that content.
// Entries are listed by name, folders first; hidden ones (a name beginning with
// ".") and anything that is neither a folder nor a file (sockets, devices,
// dangling links) are left out. Only the folder chosen to burn can be a whole
// disk: a folder inside it is content, also where another file system is mounted
// on it ("/dev/pts" in "/dev"), so the listing adds its folders without PutDir's
// whole-disk question.
#include "FileList.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

using namespace common;
using platform::runtime::MsgBox;
namespace rt = platform::runtime;

bool FileList::LoadFolderContent(QString &path, const std::function<void()> &resetSpaceUsedOnMedia)
{
    try {
        resetSpaceUsedOnMedia();
        ListFile_.listItems().clear();
        const QString base = AddBackslash(path);
        const QFileInfo folder(base);
        if (folder.exists() && !(folder.isDir() && folder.isReadable() && folder.isExecutable()))
            rt::raiseError(rt::PermissionDenied, {}, base);
        const QFileInfoList entries =
            QDir(base).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
        for (const QFileInfo &entry : entries) {
            QString full = base + entry.fileName();
            if (entry.isDir())
                addFolderFromDisk(full);
            else
                PutFile(full);
        }
    } catch (const rt::Error &) {
        MsgBox(QStringLiteral("Le répertoire à graver est vide ou n'est pas accessible !"), rt::vbCritical | rt::vbSystemModal);
        return false;
    }
    if (Dec::SpaceUsedOnMedia == 0) {
        MsgBox(QStringLiteral("Le répertoire à graver est vide ou n'existe pas !"), rt::vbCritical | rt::vbSystemModal);
        return false;
    }
    return true;
}

void FileList::PutDir(QString &sBuffer)
{
    if (!sBuffer.isEmpty() && isDriveRoot(sBuffer) &&
        MsgBox(QStringLiteral("Êtes-vous sur de vouloir graver la totalité du disque ' ") + sBuffer + QStringLiteral(" ' ? "),
               rt::vbYesNo | rt::vbQuestion, QStringLiteral("Graver ??...")) == rt::vbNo)
        sBuffer.clear();
    if (!sBuffer.isEmpty())
        addFolderFromDisk(sBuffer);
}

void FileList::PutFile(QString &sBuffer)
{
    if (!sBuffer.isEmpty())
        addFileFromDisk(sBuffer);
}

} // namespace mainwindow
