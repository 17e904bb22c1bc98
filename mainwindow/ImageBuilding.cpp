#include "ImageBuilding.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace mainwindow {

using namespace common;
using namespace platform::imaging;
namespace rt = platform::runtime;

namespace {

const QString Iso9660 = QStringLiteral("ISO 9660");
const QString Joliet = QStringLiteral("Joliet");
const QString Mode2Xa = QStringLiteral("Mode 2 / XA");
constexpr int16_t CdMedia = 2;

int32_t fileSystemsFor(const QString &fileSystemText)
{
    if (fileSystemText == Iso9660)
        return FsiFileSystemISO9660;
    if (fileSystemText == Joliet)
        return FsiFileSystemISO9660 | FsiFileSystemJoliet;
    return FsiFileSystemUDF;
}

} // namespace

ImageBuilder::ImageBuilder(BurnPageView &page) : page_(page) {}
ImageBuilder::~ImageBuilder() = default;

void ImageBuilder::setInterchangeLevel(FileSystemImage &image, int32_t level) { image.setIso9660InterchangeLevel(level); }

std::shared_ptr<FileSystemImageResult> ImageBuilder::PrepareImage(const RecorderMedia &recorder)
{
    page_.ShowLog(QStringLiteral("Début de lecture des fichiers...."));
    FSI1 = std::make_unique<FileSystemImage>();
    FSI1->setUpdateHandler([this](FileSystemImage &object, const QString &currentFile, int32_t copied, int32_t total) {
        FSI1_Update(object, currentFile, copied, total);
    });
    chooseFileSystems(recorder);
    FSI1->setWorkingDirectory(page_.stagingFolder());
    if (page_.discName().isEmpty())
        page_.setDiscName(rt::Format(rt::clock().now(), QStringLiteral("yyyymmdd-hhmmss")));
    FSI1->setVolumeName(page_.discName());
    page_.ShowLog(QStringLiteral("Le titre du disque est : ") + page_.discName() + QStringLiteral("    (") +
                  FSI1->volumeNameISO9660() + QStringLiteral(" en mode ISO 9660)"));

    BuildImageFromList();
    if (Dec::CancelRequested)
        return nullptr;
    page_.setFileBarVisible(false);
    page_.setStatus(QStringLiteral("Lecture des fichiers terminée"));
    page_.setProgressValue(100);
    rt::DoEvents();
    page_.ShowLog(QStringLiteral("Lecture des fichiers terminée"));
    page_.ShowLog(QStringLiteral("Création de l'image disque...."));
    page_.ShowLog(QStringLiteral("         Veuillez patienter......."));
    rt::DoEvents();

    auto result = FSI1->createResultImage();
    const QString done = QStringLiteral("Création de l'image disque réalisée avec succès...");
    page_.ShowLog(done);
    page_.setStatus(done);
    return Dec::CancelRequested ? nullptr : result;
}

void ImageBuilder::chooseFileSystems(const RecorderMedia &recorder)
{
    // No medium known yet (0), or none usable after a refusal (-1): the recorder's defaults.
    if (Dec::MediaType == 0 || Dec::MediaType == -1) {
        FSI1->chooseImageDefaults(recorder);
        return;
    }
    FSI1->chooseImageDefaultsForMediaType(Dec::MediaType);
    const QString fileSystem = page_.fileSystemText();
    if (Dec::MediaType != CdMedia || fileSystem != Iso9660) {
        FSI1->setFileSystemsToCreate(fileSystemsFor(fileSystem));
        return;
    }
    FSI1->setFileSystemsToCreate(FsiFileSystemISO9660);
    if (page_.dataModeText() == Mode2Xa) {
        try {
            setInterchangeLevel(*FSI1, 2);
        } catch (const rt::Error &) {
            page_.ShowLog(QStringLiteral(
                "Le Mode 2/XA n'est pas supporté par votre système. La gravure sera effectuée en mode 1.   "));
            rt::ignoreFailure([&] { setInterchangeLevel(*FSI1, 1); });
        }
        return;
    }
    setInterchangeLevel(*FSI1, 1);
    FSI1->setUseRestrictedCharacterSet(true);
    FSI1->setStrictFileSystemCompliance(true);
}

void ImageBuilder::BuildImageFromList()
{
    page_.setProgressValue(0);
    page_.setProgressVisible(true);
    rt::DoEvents();
    const platform::forms::ListItems &rows = page_.items().listItems();
    const int count = rows.count();
    for (int i = 1; i <= count; ++i) {
        rt::DoEvents();
        if (Dec::CancelRequested)
            return;
        const platform::forms::ListItem &row = rows.item(i);
        const QString text = row.text();
        const QString kind = row.subItem(2);
        const QString origin = row.subItem(3);
        if (kind == QLatin1String("Dossier") && !origin.trimmed().isEmpty()) {
            const QString name = StripBackslash(text);
            const QString parent = name.contains(QLatin1Char('/')) ? StripBackslash(ParentPath(name)) : QString();
            AddFolderTreeToImage(StripBackslash(origin), parent);
        } else if (kind == QLatin1String("Dossier")) {
            CreateFolderInImage(StripBackslash(text));
        } else if (kind == QLatin1String("Fichier")) {
            AddFileToImage(origin, text);
        }
        page_.setProgressValue(int32_t(rt::vbRound(double(i) / count * 100)));
        rt::DoEvents();
        if (Dec::CancelRequested)
            return;
    }
}

void ImageBuilder::logFailure(const QString &what, const QString &subject, const QString &message)
{
    page_.ShowLog(what);
    page_.ShowLog(QString(6, QLatin1Char(' ')) + subject);
    page_.ShowLog(QString(16, QLatin1Char(' ')) + message);
}

void ImageBuilder::AddFolderTreeToImage(const QString &origin, const QString &parent)
{
    if (origin.isEmpty())
        return;
    try {
        const auto target = parent.isEmpty() ? FSI1->root() : FSI1->root()->directory(parent);
        target->addTree(origin, true);
    } catch (const rt::Error &error) {
        logFailure(QStringLiteral("Impossible d'ajouter à l'image disque le répertoire :"), origin, error.description());
    }
}

void ImageBuilder::CreateFolderInImage(const QString &path)
{
    if (path.isEmpty())
        return;
    try {
        FSI1->root()->addDirectory(path);
    } catch (const rt::Error &error) {
        logFailure(QStringLiteral("Impossible de créer dans l'image disque le répertoire :"), path, error.description());
    }
}

void ImageBuilder::AddFileToImage(const QString &origin, const QString &path)
{
    if (path.isEmpty() || origin.isEmpty())
        return;
    try {
        FSI1->root()->addFile(path, createStreamOnFile(origin, StreamRead));
    } catch (const rt::Error &error) {
        logFailure(QStringLiteral("Impossible d'ajouter à l'image disque le fichier :"), origin, error.description());
    }
}

void ImageBuilder::FSI1_Update(FileSystemImage &, const QString &currentFile, int32_t copiedSectors, int32_t totalSectors)
{
    if (currentFile != LastImageFile) {
        FileDots.clear();
        page_.setFileBarVisible(false);
    } else {
        page_.setFileBarVisible(true);
        FileDots += QLatin1Char('.');
        if (FileDots.size() > 20)
            FileDots = QStringLiteral(".");
    }
    if (!Dec::CancelRequested)
        page_.setStatus(QStringLiteral("Lecture des fichiers : ") + currentFile + FileDots);
    if (totalSectors > 0)
        page_.setFileBarValue(int32_t(rt::vbRound(double(copiedSectors) / totalSectors * 100)));
    rt::DoEvents();
    LastImageFile = currentFile;
}

} // namespace mainwindow
