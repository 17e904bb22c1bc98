#include "platform/imaging/FileSystemImage.h"

#include "platform/fsimage/Image.h"
#include "platform/fsimage/Layout.h"
#include "platform/fsimage/Reader.h"
#include "platform/runtime/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <unistd.h>

namespace platform::imaging {

using platform::runtime::raiseError;

namespace {

const QString Source = QStringLiteral("FileSystemImage");

// Runs a step of the builder, turning its failures into the runtime's error.
template <class Step>
auto guarded(Step &&step) -> decltype(step())
{
    try {
        return step();
    } catch (const fsimage::Error &e) {
        raiseError(e.code(), QString::fromUtf8(e.what()), Source);
    } catch (const std::bad_alloc &) {
        raiseError(ImagingError::InternalError, QStringLiteral("Mémoire insuffisante pour l'image"), Source);
    }
}

std::string imagePath(const QString &path) { return path.toStdString(); }
std::filesystem::path diskPath(const QString &path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }
QString text(const std::string &utf8) { return QFile::decodeName(QByteArray::fromStdString(utf8)); }

struct MediaDefaults {
    int32_t fileSystems;
    uint16_t udfRevision;
    int32_t blocks;
};

// Defaults by physical medium type; capacities are those of the common
// single-session media of each type.
bool defaultsFor(int32_t type, MediaDefaults &d)
{
    constexpr int32_t isoJoliet = FsiFileSystemISO9660 | FsiFileSystemJoliet;
    constexpr int32_t all = isoJoliet | FsiFileSystemUDF;
    switch (type) {
    case 1: case 2: case 3: d = {isoJoliet, 0x102, 359844}; return true;            // CD
    case 4: case 5: case 6: case 7: case 9: case 10: d = {all, 0x102, 2295104}; return true; // DVD
    case 8: case 11: case 13: d = {all, 0x102, 4173824}; return true;               // DVD double layer
    case 12: d = {all, 0x102, 0}; return true;                                      // random-access disk
    case 14: case 15: case 16: d = {all, 0x102, 7323904}; return true;              // HD DVD
    case 17: case 18: case 19: d = {FsiFileSystemUDF, 0x250, 12219392}; return true; // BD
    default: return false;
    }
}

} // namespace

// ---- items

FsiItem::FsiItem(std::shared_ptr<fsimage::Image> image, fsimage::Node *node) : image_(std::move(image)), node_(node) {}

QString FsiItem::name() const { return text(node_->name); }
QString FsiItem::fullPath() const { return text(node_->path()); }
bool FsiItem::isDirectory() const { return node_->directory; }
int64_t FsiItem::dataSize() const { return static_cast<int64_t>(node_->size); }

QDateTime FsiItem::lastModifiedTime() const
{
    return QDateTime::fromMSecsSinceEpoch(node_->modified.seconds * 1000 + node_->modified.nanoseconds / 1000000,
                                          QTimeZone::utc());
}

std::shared_ptr<FsiItem> FsiDirectoryItem::item(const QString &path) const
{
    fsimage::Node *node = guarded([&] { return image_->find(*node_, imagePath(path)); });
    if (!node)
        raiseError(ImagingError::ItemNotFound, QStringLiteral("Élément introuvable dans l'image : ") + path, Source);
    if (node->directory)
        return std::shared_ptr<FsiDirectoryItem>(new FsiDirectoryItem(image_, node));
    return std::shared_ptr<FsiFileItem>(new FsiFileItem(image_, node));
}

std::shared_ptr<FsiDirectoryItem> FsiDirectoryItem::directory(const QString &path) const
{
    fsimage::Node *node = guarded([&] { return image_->find(*node_, imagePath(path)); });
    if (!node)
        raiseError(ImagingError::DirNotFound, QStringLiteral("Dossier introuvable dans l'image : ") + path, Source);
    if (!node->directory)
        raiseError(ImagingError::NotDir, QStringLiteral("Ce n'est pas un dossier de l'image : ") + path, Source);
    return std::shared_ptr<FsiDirectoryItem>(new FsiDirectoryItem(image_, node));
}

void FsiDirectoryItem::addTree(const QString &sourceDirectory, bool includeBaseFolder)
{
    guarded([&] { image_->addTree(*node_, diskPath(sourceDirectory), includeBaseFolder); });
}

void FsiDirectoryItem::addDirectory(const QString &path)
{
    guarded([&] { image_->addDirectory(*node_, imagePath(path)); });
}

void FsiDirectoryItem::addFile(const QString &path, const std::shared_ptr<Stream> &fileData)
{
    const auto file = std::dynamic_pointer_cast<FileStream>(fileData);
    if (!file || file->mode() != StreamRead)
        raiseError(ImagingError::InvalidParam, QStringLiteral("Aucun fichier lisible pour ") + path, Source);
    guarded([&] { image_->addFile(*node_, imagePath(path), diskPath(file->path())); });
}

std::vector<QString> FsiDirectoryItem::itemNames() const
{
    std::vector<QString> names;
    for (const auto &child : node_->children)
        names.push_back(text(child->name));
    return names;
}

// ---- result image and its stream

struct ImageStream::State {
    explicit State(std::shared_ptr<const fsimage::Layout> layout) : producer(std::move(layout)) {}
    fsimage::Producer producer;
};

FileSystemImageResult::FileSystemImageResult(std::shared_ptr<const fsimage::Layout> layout) : layout_(std::move(layout)) {}

std::shared_ptr<ImageStream> FileSystemImageResult::imageStream() const
{
    return std::shared_ptr<ImageStream>(new ImageStream(std::make_unique<ImageStream::State>(layout_)));
}

int32_t FileSystemImageResult::totalBlocks() const
{
    return static_cast<int32_t>(std::min<uint64_t>(layout_->totalBlocks(), INT32_MAX));
}

int64_t FileSystemImageResult::totalBlocks64() const { return static_cast<int64_t>(layout_->totalBlocks()); }

ImageStream::ImageStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
ImageStream::~ImageStream() = default;

int64_t ImageStream::read(char *buffer, int64_t size)
{
    return guarded([&] { return static_cast<int64_t>(state_->producer.read(buffer, static_cast<size_t>(size))); });
}

void ImageStream::write(const char *, int64_t)
{
    raiseError(ImagingError::ReadOnly, QStringLiteral("Le flux de l'image est en lecture seule"), Source);
}

int64_t ImageStream::size() const { return static_cast<int64_t>(state_->producer.size()); }
int64_t ImageStream::position() const { return static_cast<int64_t>(state_->producer.position()); }
void ImageStream::seek(int64_t position) { state_->producer.seek(static_cast<uint64_t>(std::max<int64_t>(position, 0))); }

int64_t ImageStream::copyTo(Stream &target, int64_t byteCount)
{
    auto *file = dynamic_cast<FileStream *>(&target);
    if (!file || file->mode() != StreamCreateWrite)
        return Stream::copyTo(target, byteCount);
    try {
        const int64_t at = file->position();
        const bool fresh = at >= file->size();
        const auto copied = static_cast<int64_t>(guarded([&] {
            return state_->producer.copyToFile(file->descriptor(), static_cast<uint64_t>(at),
                                               static_cast<uint64_t>(std::max<int64_t>(byteCount, 0)), fresh);
        }));
        file->seek(at + copied);
        return copied;
    } catch (...) {
        file->abandon();
        throw;
    }
}

// ---- the image

FileSystemImage::FileSystemImage() : image_(std::make_shared<fsimage::Image>()) {}

FileSystemImage::~FileSystemImage()
{
    image_->setUpdateHandler({}); // items may outlive this object
}

std::shared_ptr<FsiDirectoryItem> FileSystemImage::root() const
{
    return std::shared_ptr<FsiDirectoryItem>(new FsiDirectoryItem(image_, &image_->root()));
}

int32_t FileSystemImage::fileSystemsToCreate() const { return static_cast<int32_t>(image_->options.fileSystems); }

void FileSystemImage::setFileSystemsToCreate(int32_t fileSystems)
{
    if (fileSystems < 1 || fileSystems > 7)
        raiseError(ImagingError::InvalidParam, QStringLiteral("Systèmes de fichiers non valides : %1").arg(fileSystems), Source);
    image_->options.fileSystems = static_cast<unsigned>(fileSystems);
}

int32_t FileSystemImage::iso9660InterchangeLevel() const { return image_->options.isoLevel; }

void FileSystemImage::setIso9660InterchangeLevel(int32_t level)
{
    if (level != 1 && level != 2)
        raiseError(ImagingError::Iso9660Levels, QStringLiteral("Niveau d'échange ISO 9660 non pris en charge : %1").arg(level), Source);
    image_->options.isoLevel = level;
}

bool FileSystemImage::useRestrictedCharacterSet() const { return image_->options.restrictedCharacterSet; }
void FileSystemImage::setUseRestrictedCharacterSet(bool restricted) { image_->options.restrictedCharacterSet = restricted; }
bool FileSystemImage::strictFileSystemCompliance() const { return image_->options.strict; }
void FileSystemImage::setStrictFileSystemCompliance(bool strict) { image_->options.strict = strict; }
QString FileSystemImage::workingDirectory() const { return workingDirectory_; }

void FileSystemImage::setWorkingDirectory(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        raiseError(ImagingError::InvalidWorkingDirectory,
                   QStringLiteral("Le dossier de travail n'existe pas ou n'est pas accessible en écriture : ") + folder, Source);
    workingDirectory_ = folder;
}

QString FileSystemImage::volumeName() const { return QString::fromStdString(image_->options.volumeName); }

void FileSystemImage::setVolumeName(const QString &name)
{
    if (name.size() > 255)
        raiseError(ImagingError::InvalidVolumeName, QStringLiteral("Nom de volume trop long"), Source);
    image_->options.volumeName = name.toStdString();
}

QString FileSystemImage::volumeNameISO9660() const { return QString::fromStdString(image_->volumeNameIso9660()); }

int32_t FileSystemImage::freeMediaBlocks() const { return static_cast<int32_t>(std::min<uint32_t>(image_->options.freeMediaBlocks, INT32_MAX)); }

void FileSystemImage::setFreeMediaBlocks(int32_t blocks)
{
    if (blocks < 0)
        raiseError(ImagingError::InvalidParam, QStringLiteral("Nombre de blocs libres non valide : %1").arg(blocks), Source);
    image_->options.freeMediaBlocks = static_cast<uint32_t>(blocks);
}

int32_t FileSystemImage::udfRevision() const { return image_->options.udfRevision; }

void FileSystemImage::chooseImageDefaultsForMediaType(int32_t physicalMediaType)
{
    MediaDefaults d{};
    if (!defaultsFor(physicalMediaType, d))
        raiseError(ImagingError::InvalidParam, QStringLiteral("Type de média inconnu : %1").arg(physicalMediaType), Source);
    image_->options.fileSystems = static_cast<unsigned>(d.fileSystems);
    image_->options.udfRevision = d.udfRevision;
    image_->options.freeMediaBlocks = static_cast<uint32_t>(d.blocks);
}

void FileSystemImage::chooseImageDefaults(const RecorderMedia &recorder)
{
    const int32_t type = recorder.currentPhysicalMediaType();
    if (type == 0) {
        // No medium to go by: every file system, no capacity limit.
        image_->options.fileSystems = FsiFileSystemISO9660 | FsiFileSystemJoliet | FsiFileSystemUDF;
        image_->options.udfRevision = 0x102;
        image_->options.freeMediaBlocks = 0;
        return;
    }
    chooseImageDefaultsForMediaType(type);
}

void FileSystemImage::setMultisessionInterfaces(MultisessionMedium medium)
{
    if (!medium.read)
        raiseError(ImagingError::InvalidParam, QStringLiteral("Interface multisession sans lecture"), Source);
    medium_ = std::move(medium);
    hasMedium_ = true;
    image_->options.sessionStart = medium_.nextWritableAddress;
    image_->options.freeMediaBlocks = medium_.freeBlocks;
}

int32_t FileSystemImage::importFileSystem()
{
    if (!hasMedium_)
        raiseError(ImagingError::MultisessionNotSet, QStringLiteral("Aucun média multisession n'a été indiqué"), Source);
    return guarded([&] {
        fsimage::BlockReader reader = [this](uint32_t lba, uint32_t count) {
            std::vector<char> bytes;
            try {
                bytes = medium_.read(lba, count);
            } catch (const platform::runtime::Error &e) {
                fsimage::fail(ImagingError::ImportReadFailure, "Lecture du média impossible : " + e.description().toStdString());
            }
            return std::vector<uint8_t>(bytes.begin(), bytes.end());
        };
        fsimage::ReadTree tree = fsimage::readFileSystem(reader, medium_.lastSessionStart, medium_.nextWritableAddress);
        for (auto &child : tree.root->children)
            image_->addImported(image_->root(), std::move(child));
        return static_cast<int32_t>(tree.fileSystems);
    });
}

std::shared_ptr<FileSystemImageResult> FileSystemImage::createResultImage()
{
    auto layout = guarded([&] { return fsimage::createLayout(image_); });
    return std::shared_ptr<FileSystemImageResult>(new FileSystemImageResult(std::move(layout)));
}

void FileSystemImage::setUpdateHandler(UpdateHandler handler)
{
    update_ = std::move(handler);
    if (!update_) {
        image_->setUpdateHandler({});
        return;
    }
    image_->setUpdateHandler([this](const std::string &file, uint32_t copied, uint32_t total) {
        update_(*this, text(file), static_cast<int32_t>(copied), static_cast<int32_t>(total));
    });
}

} // namespace platform::imaging
