// The image made from the list of items, with its log, and its saving as an
// ISO file read back by the independent readers.
#include "ItemsFixture.h"
#include "tests/fsimage/ImageTools.h"

#include "common/Dec.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace itemstest;
using namespace mainwindow;
using namespace platform::imaging;
namespace rt = platform::runtime;
namespace Dec = common::Dec;

namespace {

// A system that refuses ISO 9660 interchange level 2.
class NoMode2Builder final : public ImageBuilder {
public:
    using ImageBuilder::ImageBuilder;

protected:
    void setInterchangeLevel(FileSystemImage &image, int32_t level) override
    {
        if (level == 2)
            rt::raiseError(ImagingError::Iso9660Levels, QStringLiteral("Niveau 2 refusé"));
        ImageBuilder::setInterchangeLevel(image, level);
    }
};

const QString Blank6 = QString(6, QLatin1Char(' '));

imagetest::fs::path pathOf(const QString &path) { return imagetest::fs::path(path.toStdString()); }

} // namespace

class ImageBuildingTest : public ItemsTest {
protected:
    // The list of the save tests: a folder from disk, a folder made in the image
    // with a file and a folder from disk put into it, a file at the root.
    void listTree()
    {
        writeFile(QStringLiteral("src/Photos/a.jpg"), "photo a");
        writeFile(QStringLiteral("src/Photos/deep/b.txt"), "deep b");
        writeFile(QStringLiteral("src/Notes/n.txt"), "note");
        writeFile(QStringLiteral("src/readme.txt"), "read me");
        ASSERT_TRUE(list->addFolderFromDisk(scratch(QStringLiteral("src/Photos"))));
        ASSERT_TRUE(list->addFolderInImage(QStringLiteral("Made/")));
        ASSERT_TRUE(list->addFolderFromDisk(scratch(QStringLiteral("src/Notes"))));
        ASSERT_TRUE(list->addFileFromDisk(scratch(QStringLiteral("src/readme.txt"))));
        // The dropped-into-a-folder kind of row: a disk folder below an image folder.
        auto &row = ListFile.listItems().add(-1, QStringLiteral("Made/Notes/"), QStringLiteral("Made/Notes/"));
        row.setSubItem(2, QStringLiteral("Dossier"));
        row.setSubItem(3, scratch(QStringLiteral("src/Notes/")));
    }
    const imagetest::Tree listedTree{{"Photos/", ""},        {"Photos/a.jpg", "photo a"}, {"Photos/deep/", ""},
                                     {"Photos/deep/b.txt", "deep b"}, {"Made/", ""},     {"Made/Notes/", ""},
                                     {"Made/Notes/n.txt", "note"},    {"Notes/", ""},    {"Notes/n.txt", "note"},
                                     {"readme.txt", "read me"}};
    NoMedium recorder;
};

TEST_F(ImageBuildingTest, AWholeBuildLogsEveryStepTheMode2FallbackAndEachFailingRow)
{
    writeFile(QStringLiteral("src/Tree/t.txt"), "t");
    writeFile(QStringLiteral("src/gone.txt"), "soon gone");
    writeFile(QStringLiteral("src/kept.txt"), "kept");
    ASSERT_TRUE(list->addFolderFromDisk(scratch(QStringLiteral("src/Tree"))));
    ASSERT_TRUE(list->addFileFromDisk(scratch(QStringLiteral("src/gone.txt"))));
    ASSERT_TRUE(list->addFolderInImage(QStringLiteral("No/Where/")));
    auto &intoMissing = ListFile.listItems().add(-1, QStringLiteral("Lost/Tree/"), QStringLiteral("Lost/Tree/"));
    intoMissing.setSubItem(2, QStringLiteral("Dossier"));
    intoMissing.setSubItem(3, scratch(QStringLiteral("src/Tree/")));
    ASSERT_TRUE(list->addFileFromDisk(scratch(QStringLiteral("src/kept.txt"))));
    QFile::remove(scratch(QStringLiteral("src/gone.txt")));

    Dec::MediaType = 2;
    page.fileSystem = QStringLiteral("ISO 9660");
    page.dataMode = QStringLiteral("Mode 2 / XA");
    page.name = QStringLiteral("Vacances 2026");
    NoMode2Builder builder(page);
    const auto result = builder.PrepareImage(recorder);
    ASSERT_TRUE(result);

    const QStringList expected{
        QStringLiteral("Début de lecture des fichiers...."),
        QStringLiteral("Le Mode 2/XA n'est pas supporté par votre système. La gravure sera effectuée en mode 1.   "),
        QStringLiteral("Le titre du disque est : Vacances 2026    (VACANCES_2026 en mode ISO 9660)"),
        QStringLiteral("Impossible d'ajouter à l'image disque le fichier :"),
        Blank6 + scratch(QStringLiteral("src/gone.txt")),
        QStringLiteral("Impossible de créer dans l'image disque le répertoire :"),
        Blank6 + QStringLiteral("No/Where"),
        QStringLiteral("Impossible d'ajouter à l'image disque le répertoire :"),
        Blank6 + scratch(QStringLiteral("src/Tree")),
        QStringLiteral("Lecture des fichiers terminée"),
        QStringLiteral("Création de l'image disque...."),
        QStringLiteral("         Veuillez patienter......."),
        QStringLiteral("Création de l'image disque réalisée avec succès..."),
    };
    // Each failure's third line carries the error's message after 16 blanks.
    QStringList log = page.log;
    for (int i = int(log.size()) - 1; i >= 0; --i) {
        if (log[i].startsWith(QString(16, QLatin1Char(' ')))) {
            EXPECT_GT(log[i].trimmed().size(), 0);
            log.removeAt(i);
        }
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(page.log.size(), expected.size() + 3);
    EXPECT_EQ(builder.FSI1->iso9660InterchangeLevel(), 1);
    EXPECT_EQ(builder.FSI1->fileSystemsToCreate(), FsiFileSystemISO9660);
    EXPECT_EQ(page.progress, (QList<int32_t>{0, 20, 40, 60, 80, 100, 100}));
    EXPECT_EQ(page.status, QStringLiteral("Création de l'image disque réalisée avec succès..."));
    EXPECT_FALSE(page.fileBarVisible);
    // The rows that could be added are there.
    EXPECT_EQ(builder.FSI1->root()->itemNames(), (std::vector<QString>{QStringLiteral("Tree"), QStringLiteral("kept.txt")}));
    EXPECT_NO_THROW(builder.FSI1->root()->item(QStringLiteral("Tree/t.txt")));
    EXPECT_NO_THROW(builder.FSI1->root()->item(QStringLiteral("kept.txt")));
}

TEST_F(ImageBuildingTest, TheDiscTypeAndTheSettingsChooseTheFileSystems)
{
    struct Case {
        int16_t mediaType;
        QString fileSystem, dataMode;
        int32_t fileSystems, level;
        bool strict;
    } cases[] = {
        {2, QStringLiteral("ISO 9660"), QStringLiteral("Mode 1"), 1, 1, true},
        {2, QStringLiteral("ISO 9660"), QStringLiteral("Mode 2 / XA"), 1, 2, false},
        {2, QStringLiteral("Joliet"), QStringLiteral("Mode 2 / XA"), 3, 2, false},
        {2, QStringLiteral("UDF"), QStringLiteral("Mode 1"), 4, 2, false},
        {6, QStringLiteral("ISO 9660"), QStringLiteral("Mode 1"), 1, 2, false},
        {6, QStringLiteral("Joliet"), QStringLiteral("Mode 1"), 3, 2, false},
        {18, QStringLiteral("UDF"), QStringLiteral("Mode 1"), 4, 2, false},
        // Nothing known, or no usable medium after a refusal: the recorder's defaults, the settings unread.
        {0, QStringLiteral("ISO 9660"), QStringLiteral("Mode 1"), 7, 2, false},
        {-1, QStringLiteral("ISO 9660"), QStringLiteral("Mode 1"), 7, 2, false},
    };
    writeFile(QStringLiteral("f.txt"), "f");
    list->addFileFromDisk(scratch(QStringLiteral("f.txt")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mediaType);
        SCOPED_TRACE(c.fileSystem.toStdString());
        Dec::MediaType = c.mediaType;
        page.fileSystem = c.fileSystem;
        page.dataMode = c.dataMode;
        ImageBuilder builder(page);
        ASSERT_TRUE(builder.PrepareImage(recorder));
        EXPECT_EQ(builder.FSI1->fileSystemsToCreate(), c.fileSystems);
        EXPECT_EQ(builder.FSI1->iso9660InterchangeLevel(), c.level);
        EXPECT_EQ(builder.FSI1->strictFileSystemCompliance(), c.strict);
        EXPECT_EQ(builder.FSI1->useRestrictedCharacterSet(), c.strict);
        EXPECT_FALSE(page.log.join(QString()).contains(QStringLiteral("Mode 2/XA")));
    }
}

TEST_F(ImageBuildingTest, AnEmptyDiscNameBecomesTheDateAndTimeOfTheStart)
{
    clock.setIdleStep(0);
    clock.advance(11 * 3600 + 5 * 60 + 9); // from 2026-01-15 10:00:00
    page.name.clear();
    ImageBuilder builder(page);
    ASSERT_TRUE(builder.PrepareImage(recorder));
    EXPECT_EQ(page.name, QStringLiteral("20260115-210509"));
    EXPECT_EQ(builder.FSI1->volumeName(), QStringLiteral("20260115-210509"));
    EXPECT_TRUE(page.log.contains(QStringLiteral("Le titre du disque est : 20260115-210509    (20260115_210509 en mode ISO 9660)")));
}

TEST_F(ImageBuildingTest, AStopBetweenRowsEndsTheWalkWithoutAResult)
{
    writeFile(QStringLiteral("a.txt"), "a");
    writeFile(QStringLiteral("b.txt"), "b");
    list->addFileFromDisk(scratch(QStringLiteral("a.txt")));
    list->addFileFromDisk(scratch(QStringLiteral("b.txt")));
    // The status of the first file's progress is where a click on "Annuler" would land.
    struct StopAtFirstFile final : RecordedBurnPage {
        using RecordedBurnPage::RecordedBurnPage;
        void setStatus(const QString &text) override
        {
            RecordedBurnPage::setStatus(text);
            if (text.startsWith(QStringLiteral("Lecture des fichiers : ")))
                Dec::CancelRequested = true;
        }
    } stopping(ListFile);
    stopping.staging = page.staging;
    ImageBuilder stopped(stopping);
    EXPECT_EQ(stopped.PrepareImage(recorder), nullptr);
    EXPECT_EQ(stopping.progress, (QList<int32_t>{0, 50}));
    EXPECT_FALSE(stopping.log.contains(QStringLiteral("Lecture des fichiers terminée")));
}

TEST_F(ImageBuildingTest, ASavedImageHoldsExactlyTheListedTreeForEveryReader)
{
    listTree();
    Dec::MediaType = 6;
    page.fileSystem = QStringLiteral("Joliet");
    ImageBuilder builder(page);
    const QString iso = scratch(QStringLiteral("out/disc")); // no extension added
    QDir().mkpath(scratch(QStringLiteral("out")));
    responder.answerFileDialog(QStringList{iso});
    ASSERT_EQ(ChooseIsoFile(CommonDialog1, true), iso);
    EXPECT_EQ(responder.fileDialogs().at(0).title, QStringLiteral("Saisir le nom de l'image ISO"));
    EXPECT_EQ(responder.fileDialogs().at(0).filter, QStringLiteral("Images Iso (*.iso)|*.iso"));
    const auto result = builder.PrepareImage(recorder);
    ASSERT_TRUE(result);
    page.log.clear();
    ASSERT_TRUE(SaveIsoImage(page, *result, iso));
    EXPECT_EQ(page.log, (QStringList{QStringLiteral("Préparation à la sauvegarde de l'image disque..."),
                                     QStringLiteral("Sauvegarde de l'image disque..."),
                                     QStringLiteral("         Veuillez patienter......."),
                                     QStringLiteral("Sauvegarde de l'image disque réalisée avec succès  dans le fichier: "),
                                     QString(11, QLatin1Char(' ')) + iso}));
    EXPECT_EQ(page.status, QStringLiteral("Sauvegarde de l'image disque réalisée avec succès"));
    EXPECT_EQ(QFileInfo(iso).size(), int64_t(result->totalBlocks()) * 2048);

    EXPECT_EQ(imagetest::extractWithXorriso(pathOf(iso), pathOf(scratch(QStringLiteral("x")))), listedTree);
    EXPECT_EQ(imagetest::extractWith7z(pathOf(iso), "iso", pathOf(scratch(QStringLiteral("7")))), listedTree);
    const std::vector<std::string> joliet = imagetest::listWithIsoinfo(pathOf(iso), true);
    EXPECT_EQ(std::set<std::string>(joliet.begin(), joliet.end()),
              (std::set<std::string>{"/Photos/", "/Photos/a.jpg", "/Photos/deep/", "/Photos/deep/b.txt", "/Made/",
                                     "/Made/Notes/", "/Made/Notes/n.txt", "/Notes/", "/Notes/n.txt", "/readme.txt"}));
    EXPECT_EQ(QDir(scratch(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("disc")});
}

TEST_F(ImageBuildingTest, NamesThatDifferOnlyByLetterCaseAllReachTheDisc)
{
    writeFile(QStringLiteral("burn/photo.jpg"), "lower");
    writeFile(QStringLiteral("burn/Photo.jpg"), "upper");
    writeFile(QStringLiteral("burn/Album/x.txt"), "x");
    writeFile(QStringLiteral("burn/album/y.txt"), "y");
    QString folder = scratch(QStringLiteral("burn"));
    ASSERT_TRUE(LoadFolderContent(*list, folder, [] { Dec::SpaceUsedOnMedia = 0; }));
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 12);
    Dec::MediaType = 6;
    page.fileSystem = QStringLiteral("Joliet");
    ImageBuilder builder(page);
    const auto result = builder.PrepareImage(recorder);
    ASSERT_TRUE(result);
    const QString iso = scratch(QStringLiteral("case.iso"));
    ASSERT_TRUE(SaveIsoImage(page, *result, iso));
    const imagetest::Tree expected{{"Album/", ""},          {"Album/x.txt", "x"},       {"album/", ""},
                                   {"album/y.txt", "y"},    {"Photo.jpg", "upper"},     {"photo.jpg", "lower"}};
    EXPECT_EQ(imagetest::extractWithXorriso(pathOf(iso), pathOf(scratch(QStringLiteral("x")))), expected);
}

TEST_F(ImageBuildingTest, ReplacingAFileKeepsTheOldOneUntilTheNewImageIsCompleteAndAfterAFailure)
{
    const QString iso = writeFile(QStringLiteral("out/old.iso"), "the old image");
    const QString out = scratch(QStringLiteral("out"));
    // No: the dialog again; then Yes: the old file is still there.
    responder.answerFileDialog(QStringList{iso});
    responder.answerMessage(rt::vbNo, QStringLiteral("Ce fichier existe déjà."));
    responder.answerFileDialog(QStringList{iso});
    responder.answerMessage(rt::vbYes, QStringLiteral("Êtes-vous sur de vouloir le remplacer ? "));
    ASSERT_EQ(ChooseIsoFile(CommonDialog1, true), iso);
    EXPECT_EQ(responder.messages().back().title, QStringLiteral("Fichier déjà présent..."));
    EXPECT_EQ(responder.messages().back().style, rt::vbYesNo | rt::vbQuestion);
    auto oldContent = [&] {
        QFile f(iso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };
    EXPECT_EQ(oldContent(), QByteArray("the old image"));

    // A source that shrank after it was listed: the copy fails.
    const QString source = writeFile(QStringLiteral("src/data.bin"), QByteArray(100000, 'd'));
    list->addFileFromDisk(source);
    ImageBuilder builder(page);
    auto result = builder.PrepareImage(recorder);
    ASSERT_TRUE(result);
    ASSERT_TRUE(QFile::resize(source, 10));
    EXPECT_THROW(SaveIsoImage(page, *result, iso), rt::Error);
    EXPECT_EQ(oldContent(), QByteArray("the old image"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.iso")}) << "no partial file left";

    // A stop before the copy: nothing written, the old file as it was.
    result = builder.PrepareImage(recorder);
    Dec::CancelRequested = true;
    EXPECT_FALSE(SaveIsoImage(page, *result, iso));
    EXPECT_EQ(oldContent(), QByteArray("the old image"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.iso")});

    // Cancelled chooser: "".
    responder.answerFileDialog(std::nullopt);
    EXPECT_EQ(ChooseIsoFile(CommonDialog1, true), QString());
}

TEST_F(ImageBuildingTest, AnImageOverTwoGigabytesIsSaved)
{
    const QString big = scratch(QStringLiteral("src/big.bin"));
    QDir().mkpath(scratch(QStringLiteral("src")));
    constexpr int64_t BigSize = (int64_t(2) << 30) + 4096 * 3;
    const int fd = ::open(QFile::encodeName(big).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, BigSize), 0);
    ASSERT_EQ(::pwrite(fd, "tail", 4, BigSize - 4), 4);
    ::close(fd);
    list->addFileFromDisk(big);
    ImageBuilder builder(page);
    const auto result = builder.PrepareImage(recorder);
    ASSERT_TRUE(result);
    const QString iso = scratch(QStringLiteral("big.iso"));
    ASSERT_TRUE(SaveIsoImage(page, *result, iso));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(iso).constData(), &st), 0);
    EXPECT_GT(int64_t(st.st_size), int64_t(1) << 31);
    EXPECT_EQ(int64_t(st.st_size), result->totalBlocks64() * 2048);
    const imagetest::ToolRun listing =
        imagetest::run("xorriso", {"-indev", iso.toStdString(), "-find", "/big.bin", "-exec", "lsdl"});
    EXPECT_NE(listing.out.find(std::to_string(BigSize)), std::string::npos) << listing.out << listing.err;
}

TEST_F(ImageBuildingTest, TheProgressOfOneFileShowsItsBarAndDotsFromItsSecondEventOn)
{
    ImageBuilder builder(page);
    FileSystemImage image;
    struct Step {
        const char *file;
        int32_t copied, total;
        const char *status;
        bool barShown;
        int32_t bar;
    } steps[] = {
        {"/a.txt", 0, 4, "Lecture des fichiers : /a.txt", false, 0},
        {"/a.txt", 1, 4, "Lecture des fichiers : /a.txt.", true, 25},
        {"/a.txt", 3, 4, "Lecture des fichiers : /a.txt..", true, 75},
        {"/b.txt", 0, 0, "Lecture des fichiers : /b.txt", false, 75}, // no sectors: the bar keeps its value
        {"/b.txt", 0, 0, "Lecture des fichiers : /b.txt.", true, 75},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.status);
        builder.FSI1_Update(image, QString::fromLatin1(s.file), s.copied, s.total);
        EXPECT_EQ(page.status, QString::fromLatin1(s.status));
        EXPECT_EQ(page.fileBarVisible, s.barShown);
        EXPECT_EQ(page.fileBar, s.bar);
    }
    // Twenty dots at most, then one again.
    for (int i = 0; i < 19; ++i)
        builder.FSI1_Update(image, QStringLiteral("/b.txt"), 0, 0);
    EXPECT_TRUE(page.status.endsWith(QString(20, QLatin1Char('.'))));
    builder.FSI1_Update(image, QStringLiteral("/b.txt"), 0, 0);
    EXPECT_EQ(page.status, QStringLiteral("Lecture des fichiers : /b.txt."));
    // After a stop the status keeps its text.
    Dec::CancelRequested = true;
    builder.FSI1_Update(image, QStringLiteral("/c.txt"), 0, 1);
    EXPECT_EQ(page.status, QStringLiteral("Lecture des fichiers : /b.txt."));
}
