// The ISO file chooser and the end of a save: the result image copied into the
// chosen file. The file stream writes beside its target and takes the target's
// name only once the copy is complete; a stop or a failure abandons it, which
// removes what was written and leaves any old file of that name untouched.
#include "ImageBuilding.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/imaging/Streams.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include <QFile>

#include <sys/stat.h>

#include <optional>

namespace mainwindow {

using namespace common;
using namespace platform::imaging;
using platform::runtime::MsgBox;
namespace forms = platform::forms;
namespace rt = platform::runtime;

namespace {

// The file's identity on its disk, when it exists.
std::optional<struct stat> fileIdentity(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

// Whether the file at path is the complete new one: a regular file of that size
// that is not the file that was there before.
bool replacedBy(const QString &path, const std::optional<struct stat> &before, int64_t size)
{
    const auto now = fileIdentity(path);
    return now && S_ISREG(now->st_mode) && now->st_size == size &&
           !(before && before->st_dev == now->st_dev && before->st_ino == now->st_ino);
}

} // namespace

QString ChooseIsoFile(forms::CommonDialog &CommonDialog1, bool saveMode)
{
    for (;;) {
        QString path;
        try {
            CommonDialog1.setCancelError(true);
            CommonDialog1.setFlags(forms::cdlOFNHideReadOnly);
            CommonDialog1.setFilter(QStringLiteral("Images Iso (*.iso)|*.iso"));
            CommonDialog1.setFilterIndex(1);
            CommonDialog1.setDialogTitle(saveMode ? QStringLiteral("Saisir le nom de l'image ISO")
                                                  : QStringLiteral("Choisir l'image ISO à graver"));
            CommonDialog1.setFileName(QString());
            // A new name can only be typed into the save form of the dialog.
            if (saveMode)
                CommonDialog1.showSave();
            else
                CommonDialog1.showOpen();
            path = CommonDialog1.fileName();
        } catch (const rt::Error &) {
            return {};
        }
        // The old file stays until the new image has replaced it.
        if (saveMode && FileExists(path) &&
            MsgBox(QStringLiteral("Ce fichier existe déjà.\r\nÊtes-vous sur de vouloir le remplacer ? "),
                   rt::vbYesNo | rt::vbQuestion, QStringLiteral("Fichier déjà présent...")) == rt::vbNo)
            continue;
        return path;
    }
}

bool SaveIsoImage(BurnPageView &page, const FileSystemImageResult &result, const QString &IsoFilePath)
{
    page.ShowLog(QStringLiteral("Préparation à la sauvegarde de l'image disque..."));
    rt::DoEvents();
    std::shared_ptr<ImageStream> image = result.imageStream();
    const auto before = fileIdentity(IsoFilePath);
    std::shared_ptr<FileStream> file = createStreamOnFile(IsoFilePath, StreamCreateWrite);
    const int64_t size = int64_t(result.blockSize()) * result.totalBlocks64();
    try {
        page.ShowLog(QStringLiteral("Sauvegarde de l'image disque..."));
        page.ShowLog(QStringLiteral("         Veuillez patienter......."));
        if (Dec::CancelRequested) {
            file->abandon();
            return false;
        }
        rt::DoEvents();
        if (image->copyTo(*file, size) != size)
            rt::raiseError(int32_t(0x80004005), QStringLiteral("L'image disque est incomplète"), QStringLiteral("ImageStream"));
        // The complete file takes the target's name, flushed to the disk; a full
        // disk or a failing device is told here with its own reason.
        file->commit();
    } catch (...) {
        file->abandon();
        throw;
    }
    file.reset();
    image.reset();
    if (!replacedBy(IsoFilePath, before, size))
        rt::raiseError(int32_t(0x80070005), QStringLiteral("Impossible d'enregistrer le fichier ") + IsoFilePath,
                       QStringLiteral("FileStream"));

    page.ShowLog(QStringLiteral("Sauvegarde de l'image disque réalisée avec succès  dans le fichier: "));
    page.ShowLog(QString(11, QLatin1Char(' ')) + IsoFilePath);
    page.setStatus(QStringLiteral("Sauvegarde de l'image disque réalisée avec succès"));
    rt::DoEvents();
    return true;
}

} // namespace mainwindow
