// The file-system imaging objects the programs call: the image with its root
// directory item, the result image and its stream. They sit on the plain C++
// builder and reader of platform/fsimage and speak the programs' language: QString
// names, platform::runtime::Error with the imaging service's codes (negative
// signed 32-bit numbers, the ImagingError values below).
//
// Mapping of the service's members to ours:
//   MsftFileSystemImage            FileSystemImage
//     Root / FileSystemsToCreate   root() / fileSystemsToCreate(), setFileSystemsToCreate()
//     ISO9660InterchangeLevel      iso9660InterchangeLevel(), setIso9660InterchangeLevel()
//     UseRestrictedCharacterSet    useRestrictedCharacterSet(), setUseRestrictedCharacterSet()
//     StrictFileSystemCompliance   strictFileSystemCompliance(), setStrictFileSystemCompliance()
//     WorkingDirectory             workingDirectory(), setWorkingDirectory()
//     VolumeName / VolumeNameISO9660  volumeName(), setVolumeName() / volumeNameISO9660()
//     FreeMediaBlocks              freeMediaBlocks(), setFreeMediaBlocks()
//     ChooseImageDefaults(recorder)   chooseImageDefaults(const RecorderMedia &)
//     ChooseImageDefaultsForMediaType chooseImageDefaultsForMediaType(int)
//     MultisessionInterfaces       setMultisessionInterfaces(MultisessionMedium)
//     ImportFileSystem             importFileSystem()
//     CreateResultImage            createResultImage()
//     event Update                 setUpdateHandler(UpdateHandler)
//   IFsiDirectoryItem              FsiDirectoryItem: item(), addTree(), addDirectory(), addFile()
//   IFileSystemImageResult         FileSystemImageResult: imageStream(), totalBlocks(), blockSize()
//
// Choices of our own:
// - Image paths use "/" and are relative to the item they are given to; a
//   leading "/" is allowed. A missing folder raises ImagingError::DirNotFound.
// - VolumeNameISO9660 is the volume name in upper case, every character that is
//   not A-Z, 0-9 or "_" replaced by "_", cut to 32 characters (an empty name
//   stays empty). Joliet carries the name's first 16 UTF-16 units, UDF its first
//   30 characters.
// - Joliet needs the ISO 9660 primary descriptor: asking for Joliet writes both.
// - The Update event runs twice for each file added (before and after it is
//   taken in, with 0 and then all of its sectors copied); file data itself is
//   read only when the result image's stream is read.
// - FreeMediaBlocks 0 means no limit; a larger image raises ImageTooBig.
//   ChooseImageDefaultsForMediaType sets it to the capacity of the type's
//   common single-session media; MultisessionInterfaces to the medium's.
// - Defaults by medium: CD ISO 9660 + Joliet; DVD and HD DVD all three with
//   UDF 1.02; Blu-ray UDF 2.50 alone. ChooseImageDefaults with no medium in
//   the recorder (type 0) takes all three and no capacity limit.
// - ImportFileSystem reads the last session (UDF first, else Joliet, else ISO
//   9660). The imported files keep their blocks on the medium and the new
//   session's ISO 9660 and Joliet records point at them; UDF cannot (its
//   partition begins with the new session), so CreateResultImage raises
//   InvalidParam when UDF is asked for over imported files.
#pragma once

#include "platform/fsimage/Errors.h"
#include "platform/imaging/Streams.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fsimage {
class Image;
class Layout;
struct Node;
}

namespace platform::imaging {

// The imaging service's result codes, as signed 32-bit numbers.
namespace ImagingError = ::fsimage::errors;

// Values of FileSystemsToCreate.
enum FileSystemFlags : int32_t {
    FsiFileSystemNone = 0,
    FsiFileSystemISO9660 = 1,
    FsiFileSystemJoliet = 2,
    FsiFileSystemUDF = 4,
};

// What the defaults for a recorder need to know of it.
class RecorderMedia {
public:
    virtual ~RecorderMedia() = default;
    // The physical type of the inserted medium (0 when none or unknown).
    virtual int32_t currentPhysicalMediaType() const = 0;
};

// A medium holding earlier sessions, as the data writer describes it.
struct MultisessionMedium {
    uint32_t lastSessionStart = 0;    // first block of the last session
    uint32_t nextWritableAddress = 0; // first block the new session may use
    uint32_t freeBlocks = 0;          // blocks still writable
    // Reads count blocks of 2048 bytes from lba; raises or returns fewer bytes on failure.
    std::function<std::vector<char>(uint32_t lba, uint32_t count)> read;
};

class FileSystemImage;
class FsiDirectoryItem;

// An item of the image: a folder or a file.
class FsiItem {
public:
    virtual ~FsiItem() = default;
    QString name() const;
    // The path inside the image, beginning with "/".
    QString fullPath() const;
    bool isDirectory() const;
    QDateTime lastModifiedTime() const;
    // Bytes of a file (0 for a folder).
    int64_t dataSize() const;

protected:
    FsiItem(std::shared_ptr<fsimage::Image> image, fsimage::Node *node);
    std::shared_ptr<fsimage::Image> image_;
    fsimage::Node *node_;
    friend class FsiDirectoryItem;
};

class FsiFileItem final : public FsiItem {
    using FsiItem::FsiItem;
    friend class FsiDirectoryItem;
};

class FsiDirectoryItem final : public FsiItem {
public:
    // The item at path below this folder; raises ItemNotFound (DirNotFound for
    // a missing folder on the way).
    std::shared_ptr<FsiItem> item(const QString &path) const;
    // The folder at path below this folder; raises DirNotFound or NotDir.
    std::shared_ptr<FsiDirectoryItem> directory(const QString &path) const;
    // Adds a disk folder's content (with the folder itself as a sub-folder when
    // includeBaseFolder); an existing folder of the same name is merged into.
    void addTree(const QString &sourceDirectory, bool includeBaseFolder);
    // Makes the folder at path (its parent must exist); raises DupName when taken.
    void addDirectory(const QString &path);
    // Adds the file of stream at path (its parent must exist); raises DupName when taken.
    void addFile(const QString &path, const std::shared_ptr<Stream> &fileData);
    // Names of the items directly below, in the image's order.
    std::vector<QString> itemNames() const;

private:
    using FsiItem::FsiItem;
    friend class FileSystemImage;
};

class ImageStream;

class FileSystemImageResult {
public:
    std::shared_ptr<ImageStream> imageStream() const;
    int32_t totalBlocks() const;
    int32_t blockSize() const { return 2048; }
    // The exact count, beyond what 32 bits can hold.
    int64_t totalBlocks64() const;

private:
    friend class FileSystemImage;
    explicit FileSystemImageResult(std::shared_ptr<const fsimage::Layout> layout);
    std::shared_ptr<const fsimage::Layout> layout_;
};

// The result image's bytes, produced in order as they are read.
class ImageStream final : public Stream {
public:
    ~ImageStream() override;
    int64_t read(char *buffer, int64_t size) override;
    void write(const char *buffer, int64_t size) override; // raises: read-only
    int64_t size() const override;
    int64_t position() const override;
    void seek(int64_t position) override;
    // To a FileStream it copies by the kernel where it can.
    int64_t copyTo(Stream &target, int64_t byteCount) override;

private:
    friend class FileSystemImageResult;
    struct State;
    explicit ImageStream(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

class FileSystemImage {
public:
    using UpdateHandler = std::function<void(FileSystemImage &image, const QString &currentFile,
                                             int32_t copiedSectors, int32_t totalSectors)>;

    FileSystemImage();
    ~FileSystemImage();
    FileSystemImage(const FileSystemImage &) = delete;
    FileSystemImage &operator=(const FileSystemImage &) = delete;

    std::shared_ptr<FsiDirectoryItem> root() const;

    int32_t fileSystemsToCreate() const;
    void setFileSystemsToCreate(int32_t fileSystems); // 1..7, else InvalidParam
    int32_t iso9660InterchangeLevel() const;
    void setIso9660InterchangeLevel(int32_t level);   // 1 or 2, else Iso9660Levels
    bool useRestrictedCharacterSet() const;
    void setUseRestrictedCharacterSet(bool restricted);
    bool strictFileSystemCompliance() const;
    void setStrictFileSystemCompliance(bool strict);
    QString workingDirectory() const;
    void setWorkingDirectory(const QString &folder); // must exist and be writable
    QString volumeName() const;
    void setVolumeName(const QString &name);
    QString volumeNameISO9660() const;
    int32_t freeMediaBlocks() const;
    void setFreeMediaBlocks(int32_t blocks);
    // The UDF revision written (0x102 or 0x250), as the defaults chose it.
    int32_t udfRevision() const;

    void chooseImageDefaults(const RecorderMedia &recorder);
    void chooseImageDefaultsForMediaType(int32_t physicalMediaType);
    void setMultisessionInterfaces(MultisessionMedium medium);
    // Makes the last session's tree part of the image; returns the file systems found.
    int32_t importFileSystem();

    std::shared_ptr<FileSystemImageResult> createResultImage();

    void setUpdateHandler(UpdateHandler handler);

private:
    std::shared_ptr<fsimage::Image> image_;
    UpdateHandler update_;
    QString workingDirectory_;
    MultisessionMedium medium_;
    bool hasMedium_ = false;
};

} // namespace platform::imaging
