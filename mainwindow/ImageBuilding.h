// The file-system image made from the list of items, and its saving as an ISO
// image file. The image is prepared from the disc type and the burn settings
// (data mode, file system), the staging folder and the disc name; every row of
// the list is then added in order, each failure logged in three lines without
// stopping the walk; the result image is what a burn writes or a save copies.
//
// The window shows this work through BurnPageView (its log, status label,
// progress bars and the settings it reads); the burn operation owns the steps
// around it (recorder, ends, buttons).
//
// Choices of our own:
// - MediaType -1 (no usable medium after a refused disc) takes the recorder's
//   defaults, as 0 does.
// - Row counts are plain ints: a list of any length builds.
// - The image size is 64-bit: an image of any size is saved.
// - A save never touches an existing file before the new image is complete: the
//   image is written beside the target and renamed over it at the end. A failed
//   or stopped save removes what it wrote and leaves the old file as it was, so
//   confirming "replace" deletes nothing by itself.
#pragma once

#include "platform/forms/CommonDialog.h"
#include "platform/forms/ListView.h"
#include "platform/imaging/FileSystemImage.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace mainwindow {

// What the image building and the save read from and show on the burn page.
class BurnPageView {
public:
    virtual ~BurnPageView() = default;
    virtual void ShowLog(const QString &strLog) = 0;     // appends one line
    virtual void setStatus(const QString &text) = 0;     // Label14
    virtual void setProgressValue(int32_t value) = 0;    // Qorv7ProgressBar1
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setFileBarValue(int32_t value) = 0;     // FileBar
    virtual void setFileBarVisible(bool visible) = 0;
    virtual QString dataModeText() const = 0;            // Combo2(0)
    virtual QString fileSystemText() const = 0;          // Combo2(1)
    virtual QString stagingFolder() const = 0;           // RepTempTxt
    virtual QString discName() const = 0;                // DiscName
    virtual void setDiscName(const QString &name) = 0;
    virtual const platform::forms::ListView &items() const = 0; // ListFile
};

class ImageBuilder {
public:
    explicit ImageBuilder(BurnPageView &page);
    virtual ~ImageBuilder();

    // The image preparation of a burn or a save, from "Début de lecture des
    // fichiers...." to "Création de l'image disque réalisée avec succès...".
    // Returns the result image, or null when a stop was asked for (the caller's
    // abort end follows). Failures of the preparation raise.
    std::shared_ptr<platform::imaging::FileSystemImageResult> PrepareImage(const platform::imaging::RecorderMedia &recorder);

    void BuildImageFromList();
    void AddFolderTreeToImage(const QString &origin, const QString &parent);
    void CreateFolderInImage(const QString &path);
    void AddFileToImage(const QString &origin, const QString &path);
    void FSI1_Update(platform::imaging::FileSystemImage &object, const QString &currentFile, int32_t copiedSectors,
                     int32_t totalSectors);

    // The image of the running operation; released by the operation's ends.
    std::unique_ptr<platform::imaging::FileSystemImage> FSI1;

protected:
    // The interchange level setting, the one setting whose refusal is taken as
    // the system's lack of Mode 2/XA support.
    virtual void setInterchangeLevel(platform::imaging::FileSystemImage &image, int32_t level);

private:
    void chooseFileSystems(const platform::imaging::RecorderMedia &recorder);
    void logFailure(const QString &what, const QString &subject, const QString &message);

    BurnPageView &page_;
    // Kept from one progress event to the next for the window's lifetime.
    QString LastImageFile;
    QString FileDots;
};

// The ISO file chooser: the open-file dialog, or in save mode the save form of
// it (so that a new name can be typed; no overwrite prompt of its own), where an
// existing file is confirmed (No asks again). "" when cancelled.
QString ChooseIsoFile(platform::forms::CommonDialog &CommonDialog1, bool saveMode);

// The end of a save: the result image copied into IsoFilePath, with its log.
// Returns false when a stop was asked for before the copy (nothing written, the
// caller's abort end follows). Failures raise; the chosen file is then as it was.
bool SaveIsoImage(BurnPageView &page, const platform::imaging::FileSystemImageResult &result, const QString &IsoFilePath);

} // namespace mainwindow
