// The list of items to burn: the rows of the main window's list view ListFile,
// the only store of what goes on the disc, and the list page's buttons that
// change it. The image building walks these rows in order.
//
// A row: key and text the item's path inside the image ("/" as separator, a
// folder's ending in "/"); sub-items "SIZE" (the size text, "-" for a folder
// made in the image), "TYPE" ("Dossier" or "Fichier"), "ORIGIN" (the path on
// disk, a folder's with its trailing "/", "" for a folder made in the image),
// "ISO" (equal to the text) and "SizeByte" (the bytes as digits, "" for 0).
// Keys are unique and match letter case, as the names on disk do.
//
// Choices of our own:
// - A size is measured before its row is made, so an item whose size cannot be
//   read adds nothing: the list and the used space never get out of step.
// - A folder added by the button, or made in the image, whose key is already in
//   the list is refused with a message naming it; the list keeps its rows. Files
//   chosen twice are skipped without a word, as the add-files dialog always did.
// - A folder of blanks only is no name.
// - Row counts and indexes are plain ints: a list of any length works.
// - "Ouvrir explorateur" opens the home folder in the desktop's file manager
//   (xdg-open, started with an argument vector and left to run on its own); a
//   desktop without one is told in a message box.
// - Dropped items: a shortcut (symbolic link, desktop link file, Windows
//   shortcut) gives way to what it leads to; one that leads nowhere here is
//   skipped like a vanished file. Hidden entries (a name beginning with "."),
//   the system's root folder (it has no name) and anything that is neither a
//   file nor a folder are skipped without a word.
#pragma once

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Picture.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace mainwindow {

// The six columns of the list, in their order: "Nom" (5800 twips), "Taille",
// "Type", "Origine", "Chemin ISO" (the control's default width) and the hidden
// "Taille en octets".
void addFileListColumns(platform::forms::ListView &ListFile);

// Mode 0: the path up to and including its last separator; mode 1: the part after
// it; "" for a blank path, a path without separator or another mode.
QString getFileNameOutofFilePath(const QString &path, int16_t mode);
// Mode 1: the path with a separator appended unless it ends with one; any other
// mode: the path without a trailing separator.
QString Fixp(const QString &path, int16_t mode);
// Whether some row's text equals `text`, letter case compared as the list's keys are.
bool lstViewVBVal(const platform::forms::ListView &view, const QString &text);
// A size in bytes as whole digits without separators, "" for 0.
QString sizeDigits(double size);

// Where file icons come from: the system icon index of a file (read from the file
// itself) and the picture of that icon.
struct FileIcons {
    std::function<int32_t(const QString &path)> itemIndex;
    std::function<platform::forms::Picture(const QString &path)> itemPicture;
};

// The key of a file's system icon ("F" and its index), its picture added to the
// image list under that key when not there yet. Never fails. A key whose picture
// could not be stored is not handed out ("" instead): a row never names an icon
// its list lacks.
QString AddFileIcon(platform::forms::ImageList &imageList, const QString &filePath, const FileIcons &icons);

class FileList {
public:
    FileList(platform::forms::ListView &ListFile, platform::forms::ImageList &ImageList1, FileIcons icons,
             std::function<void(const platform::runtime::Variant &)> calcSpaceOnMedia);

    platform::forms::ListView &view() const { return ListFile_; }

    // Rows of the three kinds, appended at the end; false when nothing was added
    // because the key is taken. Sizes are measured first: a failure raises before
    // anything changed.
    // `targetFolder`: the folder row's text the item goes into, "" for the image root.
    bool addFolderFromDisk(const QString &folder, const QString &targetFolder = {}); // with or without trailing "/"
    bool addFileFromDisk(const QString &path, const QString &targetFolder = {});
    bool addFolderInImage(const QString &path); // a path inside the image ending in "/"

    // The list page's buttons.
    void addFolder();                                       // "Ajouter un répertoire"
    void addFiles(platform::forms::CommonDialog &dialog);   // "Ajouter un fichier"
    void removeSelected();                                  // "Supprimer un élément"
    void createFolder(platform::forms::Form &owner);        // "Créer un répertoire"
    static void openFileManager();                          // "Ouvrir explorateur"

    // The files and folders of a drop become rows inside `DropTargetFolder`, in
    // the drop's order; a name already listed adds nothing. True when every entry
    // was handled (also without data); false when a failure stopped the drop, after
    // its message (number " - " description): the rows added before it stay.
    bool AddDroppedItems(const platform::forms::DataObject *Data, const QString &DropTargetFolder);

private:
    void refuseDuplicate(const QString &key) const;

    platform::forms::ListView &ListFile_;
    platform::forms::ImageList &ImageList1_;
    FileIcons icons_;
    std::function<void(const platform::runtime::Variant &)> calcSpaceOnMedia_;
};

// True when `folder` is the root of a mounted file system (the "drive" of the
// questions about burning a whole disk).
bool isDriveRoot(const QString &folder);

} // namespace mainwindow
