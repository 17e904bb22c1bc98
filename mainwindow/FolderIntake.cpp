#include "FolderIntake.h"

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

bool LoadFolderContent(FileList &list, QString &path, const std::function<void()> &resetSpaceUsedOnMedia)
{
    try {
        resetSpaceUsedOnMedia();
        list.view().listItems().clear();
        const QString base = AddBackslash(path);
        const QFileInfo folder(base);
        if (folder.exists() && !(folder.isDir() && folder.isReadable() && folder.isExecutable()))
            rt::raiseError(rt::PermissionDenied, {}, base);
        const QFileInfoList entries =
            QDir(base).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
        for (const QFileInfo &entry : entries) {
            QString full = base + entry.fileName();
            if (entry.isDir())
                list.addFolderFromDisk(full);
            else
                PutFile(list, full);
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

void PutDir(FileList &list, QString &sBuffer)
{
    if (!sBuffer.isEmpty() && isDriveRoot(sBuffer) &&
        MsgBox(QStringLiteral("Êtes-vous sur de vouloir graver la totalité du disque ' ") + sBuffer + QStringLiteral(" ' ? "),
               rt::vbYesNo | rt::vbQuestion, QStringLiteral("Graver ??...")) == rt::vbNo)
        sBuffer.clear();
    if (!sBuffer.isEmpty())
        list.addFolderFromDisk(sBuffer);
}

void PutFile(FileList &list, QString &sBuffer)
{
    if (!sBuffer.isEmpty())
        list.addFileFromDisk(sBuffer);
}

} // namespace mainwindow
