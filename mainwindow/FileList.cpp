#include "FileList.h"
#include "FrmMakeDir.h"

#include "common/Dec.h"
#include "common/Drives.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/shell/FileManager.h"
#include "platform/shell/ShellLinks.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

using namespace common;
using platform::forms::ListItem;
using platform::runtime::MsgBox;
using platform::runtime::Variant;
namespace forms = platform::forms;
namespace rt = platform::runtime;

namespace {

const QChar separator = QLatin1Char('/');
const QString FolderKind = QStringLiteral("Dossier");
const QString FileKind = QStringLiteral("Fichier");
const QString FolderIcon = QStringLiteral("FD");

bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }

} // namespace

void addFileListColumns(forms::ListView &ListFile)
{
    const struct {
        const char *key, *text;
        double width;
    } columns[] = {{"NAME", "Nom", 5800},          {"SIZE", "Taille", -1},    {"TYPE", "Type", -1},
                   {"ORIGIN", "Origine", -1},      {"ISO", "Chemin ISO", -1}, {"SizeByte", "Taille en octets", 0}};
    for (const auto &column : columns)
        ListFile.columnHeaders().add(-1, QString::fromLatin1(column.key), QString::fromUtf8(column.text), column.width);
}

QString getFileNameOutofFilePath(const QString &path, int16_t mode)
{
    const int last = path.lastIndexOf(separator);
    if (isBlank(path) || last < 0)
        return {};
    if (mode == 0)
        return path.left(last + 1);
    if (mode == 1)
        return path.mid(last + 1);
    return {};
}

QString Fixp(const QString &path, int16_t mode)
{
    if (mode == 1)
        return path.endsWith(separator) ? path : path + separator;
    return path.endsWith(separator) ? path.left(path.size() - 1) : path;
}

bool lstViewVBVal(const forms::ListView &view, const QString &text)
{
    const forms::ListItems &rows = view.listItems();
    for (int i = 1; i <= rows.count(); ++i)
        if (rows.item(i).text().compare(text, view.keyCase()) == 0)
            return true;
    return false;
}

QString sizeDigits(double size) { return rt::Format(size, QString(34, QLatin1Char('#'))); }

QString AddFileIcon(forms::ImageList &imageList, const QString &filePath, const FileIcons &icons)
{
    int32_t n = 0;
    rt::ignoreFailure([&] { n = icons.itemIndex(filePath); });
    const QString key = QStringLiteral("F") + QString::number(n);
    if (!imageList.listImages().find(key))
        rt::ignoreFailure([&] { imageList.listImages().add(key, icons.itemPicture(filePath)); });
    return imageList.listImages().find(key) ? key : QString();
}

bool isDriveRoot(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    QString path = canonical.isEmpty() ? absolute : canonical;
    return AddBackslash(path) == mountRootOf(path, currentMounts());
}

FileList::FileList(forms::ListView &ListFile, forms::ImageList &ImageList1, FileIcons icons,
                   std::function<void(const Variant &)> calcSpaceOnMedia)
    : ListFile_(ListFile), ImageList1_(ImageList1), icons_(std::move(icons)),
      calcSpaceOnMedia_(std::move(calcSpaceOnMedia))
{
    // Names on disk differ by letter case alone ("Photo.jpg" beside "photo.jpg"):
    // each is an item of its own, or the second would silently stay off the disc.
    ListFile_.setKeyCase(Qt::CaseSensitive);
}

namespace {

// Appends one row, or nothing when its key is taken.
bool appendRow(forms::ListView &list, const QString &key, const QString &icon, const QString &sizeText,
               const QString &kind, const QString &origin, const QString &sizeBytes)
{
    if (list.listItems().find(key))
        return false;
    ListItem &row = list.listItems().add(-1, key, key, icon, icon);
    row.setSubItem(1, sizeText);
    row.setSubItem(2, kind);
    row.setSubItem(3, origin);
    row.setSubItem(4, key);
    row.setSubItem(5, sizeBytes);
    return true;
}

} // namespace

bool FileList::addFolderFromDisk(const QString &folder, const QString &targetFolder)
{
    QString origin = folder;
    AddBackslash(origin);
    const QString name = targetFolder + LastPathPart(origin);
    if (ListFile_.listItems().find(name))
        return false;
    const double size = FolderSize(origin);
    if (!appendRow(ListFile_, name, FolderIcon, SizeText(size), FolderKind, origin, sizeDigits(size)))
        return false;
    calcSpaceOnMedia_(Variant(size));
    return true;
}

bool FileList::addFileFromDisk(const QString &path, const QString &targetFolder)
{
    const QString name = targetFolder + LastPathPart(path);
    if (ListFile_.listItems().find(name))
        return false;
    const double size = FileSize(path);
    const QString icon = AddFileIcon(ImageList1_, path, icons_);
    if (!appendRow(ListFile_, name, icon, SizeText(size), FileKind, path, sizeDigits(size)))
        return false;
    calcSpaceOnMedia_(Variant(size));
    return true;
}

bool FileList::addFolderInImage(const QString &path)
{
    return appendRow(ListFile_, path, FolderIcon, QStringLiteral("-"), FolderKind, QString(), sizeDigits(0));
}

void FileList::refuseDuplicate(const QString &key) const
{
    MsgBox(QStringLiteral("La liste contient déjà un élément nommé « ") + key + QStringLiteral(" »."), rt::vbExclamation);
}

void FileList::addFolder()
{
    rt::FileDialogRequest request;
    request.kind = rt::FileDialogRequest::Kind::ChooseFolder;
    request.title = QStringLiteral("Sélectionner le répertoire à graver...");
    const auto chosen = rt::ShowFileDialog(request);
    QString path = chosen && !chosen->isEmpty() ? chosen->first() : QString();
    if (!path.isEmpty() && isDriveRoot(path) &&
        MsgBox(QStringLiteral("Êtes-vous sur de vouloir graver la totalité du disque ' ") + path + QStringLiteral(" ' ? "),
               rt::vbYesNo | rt::vbQuestion, QStringLiteral("Graver ??...")) == rt::vbNo)
        path.clear();
    if (path.isEmpty())
        return;
    try {
        if (!addFolderFromDisk(path))
            refuseDuplicate(LastPathPart(AddBackslash(path)));
    } catch (const rt::Error &error) {
        MsgBox(QStringLiteral("Impossible de mesurer le répertoire « ") + path + QStringLiteral(" » : ") +
                   error.description(),
               rt::vbExclamation);
    }
}

void FileList::addFiles(forms::CommonDialog &dialog)
{
    dialog.setDialogTitle(QStringLiteral("Ajouter des fichiers..."));
    dialog.setFilter(QStringLiteral("All Files(*.*)|*.*"));
    dialog.setFlags(forms::cdlOFNExplorer | forms::cdlOFNAllowMultiselect | forms::cdlOFNHideReadOnly);
    dialog.setInitDir(QDir::currentPath());
    dialog.setMaxFileSize(32767);
    dialog.setFileName(QString());
    try {
        dialog.showOpen();
        QStringList parts = dialog.fileName().split(QChar(0));
        if (parts.size() == 1 && parts.first().isEmpty())
            return;
        if (parts.size() > 1) {
            const QString folder = Fixp(parts.takeFirst(), 1);
            for (QString &part : parts)
                part = QFileInfo(part).isAbsolute() ? part : folder + part;
        }
        for (const QString &path : parts) {
            // A name already listed is skipped, as is its size.
            if (!lstViewVBVal(ListFile_, getFileNameOutofFilePath(path, 1)))
                addFileFromDisk(path);
        }
    } catch (const rt::Error &) {
        // The choice ends here; the rows added so far stay, each with its size counted.
    }
}

void FileList::removeSelected()
{
    ListItem *row = ListFile_.selectedItem();
    if (!row || row->index() < 1)
        return;
    if (MsgBox(QStringLiteral("Êtes-vous sur de vouloir supprimer le fichier suivant de la liste ? ") +
                   QStringLiteral("\r\n") + row->text(),
               rt::vbYesNo | rt::vbQuestion, QStringLiteral("Suppression...")) != rt::vbYes)
        return;
    const QString bytes = row->subItem(5);
    calcSpaceOnMedia_(Variant(-(bytes.isEmpty() ? 0.0 : bytes.toDouble())));
    ListFile_.listItems().remove(row->index());
}

void FileList::createFolder(forms::Form &owner)
{
    {
        FrmMakeDir dialog(ListFile_);
        dialog.show(forms::vbModal, &owner);
    }
    if (Dec::NewFolderName.isEmpty())
        return;
    const QString p = AddBackslash(Dec::NewFolderName);
    if (!addFolderInImage(p))
        refuseDuplicate(p);
}

void FileList::openFileManager()
{
    try {
        platform::shell::openFileManager(QDir::homePath());
    } catch (const rt::Error &error) {
        MsgBox(error.description(), rt::vbExclamation);
    }
}

bool FileList::AddDroppedItems(const forms::DataObject *Data, const QString &DropTargetFolder)
{
    if (!Data)
        return true;
    for (const QString &entry : Data->files) {
        try {
            QString p = entry;
            if (const std::optional<QString> target = platform::shell::shortcutTarget(p))
                p = *target;
            const QFileInfo found(p);
            // Nowhere, hidden, or the system's root folder, which has no name to list.
            if (p.isEmpty() || found.fileName().startsWith(QLatin1Char('.')) || found.isRoot())
                continue;
            if (found.isFile())
                addFileFromDisk(p, DropTargetFolder);
            else if (found.isDir())
                addFolderFromDisk(p, DropTargetFolder);
        } catch (const rt::Error &error) {
            MsgBox(QString::number(error.number()) + QStringLiteral(" - ") + error.description(), rt::vbOKOnly);
            return false;
        }
    }
    return true;
}

} // namespace mainwindow
