// The result image's stream: laid out without reading, produced on demand,
// refusing sources that changed, and saved through file streams.
#include "ImageTools.h"

#include "platform/imaging/FileSystemImage.h"
#include "platform/fsimage/Reader.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace imagetest;
using namespace platform::imaging;
using platform::runtime::Error;

namespace {

QString q(const fs::path &p) { return QString::fromStdString(p.string()); }

} // namespace

class ImageStreamTest : public testsupport::TestEnvironment {
protected:
    fs::path dir(const std::string &name) const { return fs::path(scratch().toStdString()) / name; }

    // An image of src with ISO 9660, Joliet and UDF.
    std::shared_ptr<FileSystemImageResult> build(FileSystemImage &image)
    {
        image.setFileSystemsToCreate(7);
        image.root()->addTree(q(dir("src")), false);
        return image.createResultImage();
    }

    void SetUp() override
    {
        imagetest::writeFile(dir("src/one.txt"), "first file");
        imagetest::writeFile(dir("src/sub/two.bin"), std::string(5000, 'b'));
    }
};

TEST_F(ImageStreamTest, ASourceChangedAfterTheLayoutFailsTheCopyNamingItAndLeavesNoFile)
{
    struct Case {
        const char *label;
        void (*change)(const fs::path &);
    };
    const Case cases[] = {
        {"grown", [](const fs::path &f) { imagetest::writeFile(f, std::string(6000, 'c')); }},
        {"vanished", [](const fs::path &f) { fs::remove(f); }},
        {"rewritten, same size", [](const fs::path &f) {
             imagetest::writeFile(f, std::string(5000, 'z'));
             const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             ::utimensat(AT_FDCWD, f.c_str(), times, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        FileSystemImage image;
        const auto result = build(image);
        c.change(dir("src/sub/two.bin"));
        const fs::path target = dir("out.iso");
        const Error e = errorOf([&] {
            const auto file = createStreamOnFile(q(target), StreamCreateWrite);
            result->imageStream()->copyTo(*file, int64_t(result->blockSize()) * result->totalBlocks());
        });
        EXPECT_EQ(e.number(), ImagingError::DataStreamInconsistency);
        EXPECT_TRUE(e.description().contains(QStringLiteral("two.bin"))) << e.description().toStdString();
        EXPECT_FALSE(fs::exists(target));
        // nothing half-written is left beside it either
        for (const auto &entry : fs::directory_iterator(dir("")))
            EXPECT_EQ(entry.path().filename().string().find("partial"), std::string::npos);
    }
}

TEST_F(ImageStreamTest, ReadingTheStreamGivesTheSameBytesAsTheKernelCopy)
{
    FileSystemImage image;
    const auto result = build(image);
    const int64_t size = int64_t(result->blockSize()) * result->totalBlocks();
    std::string read(size_t(size), '\0');
    const auto stream = result->imageStream();
    int64_t done = 0;
    while (done < size) {
        const int64_t n = stream->read(read.data() + done, std::min<int64_t>(7777, size - done));
        ASSERT_GT(n, 0);
        done += n;
    }
    EXPECT_EQ(stream->read(read.data(), 1), 0);
    {
        const auto file = createStreamOnFile(q(dir("copy.iso")), StreamCreateWrite);
        EXPECT_EQ(result->imageStream()->copyTo(*file, size), size);
    }
    EXPECT_EQ(readTree(dir(""))["copy.iso"], read);
    // a second stream of the same result starts over
    const auto again = result->imageStream();
    std::string head(4096, '\0');
    EXPECT_EQ(again->read(head.data(), 4096), 4096);
    EXPECT_EQ(head, read.substr(0, 4096));
}

TEST_F(ImageStreamTest, AResultKeepsTheImageAsItWasLaidOutWhateverIsAddedOrSetAfterwards)
{
    FileSystemImage image;
    const auto result = build(image);
    auto bytesOf = [&] {
        const int64_t size = int64_t(result->blockSize()) * result->totalBlocks();
        std::string bytes(size_t(size), '\0');
        const auto stream = result->imageStream();
        for (int64_t done = 0; done < size;) {
            const int64_t n = stream->read(bytes.data() + done, size - done);
            if (n <= 0)
                break;
            done += n;
        }
        return bytes;
    };
    const std::string before = bytesOf();
    // the folder merged into gets another time and more content; the options change
    imagetest::writeFile(dir("more/sub/three.txt"), "third file");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ::utimensat(AT_FDCWD, dir("more/sub").c_str(), times, 0);
    image.root()->addTree(q(dir("more")), false);
    image.root()->addDirectory(QStringLiteral("new"));
    image.setVolumeName(QStringLiteral("AUTRE"));
    image.setIso9660InterchangeLevel(1);
    EXPECT_EQ(bytesOf(), before);
    // the later result has them
    const auto later = image.createResultImage();
    EXPECT_NE(later->totalBlocks(), result->totalBlocks());
}

TEST_F(ImageStreamTest, SavingOverAnExistingFileReplacesItOnlyWhenComplete)
{
    imagetest::writeFile(dir("old.iso"), "the previous image");
    FileSystemImage image;
    const auto result = build(image);
    fs::remove(dir("src/one.txt"));
    EXPECT_EQ(errorOf([&] {
                  const auto file = createStreamOnFile(q(dir("old.iso")), StreamCreateWrite);
                  result->imageStream()->copyTo(*file, int64_t(2048) * result->totalBlocks());
              }).number(),
              ImagingError::DataStreamInconsistency);
    EXPECT_EQ(readTree(dir(""))["old.iso"], "the previous image");
}

TEST_F(ImageStreamTest, FileStreamOpenFailuresRaise)
{
    EXPECT_EQ(errorOf([&] { createStreamOnFile(q(dir("missing.txt")), StreamRead); }).number(), int32_t(0x80070002));
    EXPECT_EQ(errorOf([&] { createStreamOnFile(q(dir("no/such/folder/x.iso")), StreamCreateWrite); }).number(),
              int32_t(0x80070002));
    FileSystemImage image;
    EXPECT_EQ(errorOf([&] { image.root()->addFile(QStringLiteral("x"), nullptr); }).number(), ImagingError::InvalidParam);
}

TEST_F(ImageStreamTest, UpdateRunsTwiceForEachFileAdded)
{
    FileSystemImage image;
    std::vector<std::tuple<QString, int32_t, int32_t>> events;
    image.setUpdateHandler([&](FileSystemImage &object, const QString &file, int32_t copied, int32_t total) {
        EXPECT_EQ(&object, &image);
        events.emplace_back(QFileInfo(file).fileName(), copied, total);
    });
    image.root()->addTree(q(dir("src")), true);
    image.root()->addFile(QStringLiteral("src/again.txt"), createStreamOnFile(q(dir("src/one.txt")), StreamRead));
    const std::vector<std::tuple<QString, int32_t, int32_t>> expected{
        {QStringLiteral("one.txt"), 0, 1}, {QStringLiteral("one.txt"), 1, 1},
        {QStringLiteral("two.bin"), 0, 3}, {QStringLiteral("two.bin"), 3, 3},
        {QStringLiteral("one.txt"), 0, 1}, {QStringLiteral("one.txt"), 1, 1}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(image.root()->directory(QStringLiteral("src"))->itemNames(),
              (std::vector<QString>{QStringLiteral("one.txt"), QStringLiteral("sub"), QStringLiteral("again.txt")}));
}

TEST_F(ImageStreamTest, AnImageLargerThanTheFreeBlocksIsRefused)
{
    FileSystemImage image;
    image.chooseImageDefaultsForMediaType(2);
    EXPECT_EQ(image.freeMediaBlocks(), 359844);
    image.setFreeMediaBlocks(20);
    image.setFileSystemsToCreate(1);
    image.root()->addTree(q(dir("src")), false);
    EXPECT_EQ(errorOf([&] { image.createResultImage(); }).number(), ImagingError::ImageTooBig);
    image.setFreeMediaBlocks(0);
    EXPECT_GT(image.createResultImage()->totalBlocks(), 20);
}

TEST_F(ImageStreamTest, ImportedSessionJoinsTheNextSessionsTree)
{
    const fs::path first = dir("first.iso");
    buildImage(dir("src"), first, 3);
    const uint32_t firstBlocks = uint32_t(fs::file_size(first) / 2048);
    const uint32_t next = firstBlocks + 150; // a gap, as between sessions on a disc
    const fsimage::BlockReader medium = fsimage::imageFileReader(first);

    FileSystemImage image;
    image.chooseImageDefaultsForMediaType(2);
    EXPECT_EQ(errorOf([&] { image.importFileSystem(); }).number(), ImagingError::MultisessionNotSet);
    image.setMultisessionInterfaces({0, next, 300000, [&](uint32_t lba, uint32_t count) {
                                         const auto bytes = medium(lba, count);
                                         return std::vector<char>(bytes.begin(), bytes.end());
                                     }});
    EXPECT_EQ(image.freeMediaBlocks(), 300000);
    EXPECT_EQ(image.importFileSystem(), FsiFileSystemISO9660 | FsiFileSystemJoliet);
    EXPECT_EQ(image.root()->item(QStringLiteral("sub/two.bin"))->dataSize(), 5000);
    imagetest::writeFile(dir("new.txt"), "second session");
    image.setFileSystemsToCreate(3);
    image.root()->addFile(QStringLiteral("sub/new.txt"), createStreamOnFile(q(dir("new.txt")), StreamRead));
    const auto result = image.createResultImage();

    // the medium: the first session, then the new one at its address
    const fs::path disc = dir("disc.bin");
    fs::copy_file(first, disc);
    {
        const int fd = ::open(disc.c_str(), O_WRONLY);
        const auto stream = result->imageStream();
        std::vector<char> buffer(1 << 20);
        off_t at = off_t(next) * 2048;
        for (int64_t n; (n = stream->read(buffer.data(), int64_t(buffer.size()))) > 0; at += n)
            ASSERT_EQ(::pwrite(fd, buffer.data(), size_t(n), at), n);
        ::close(fd);
    }
    const fsimage::ReadTree read = fsimage::readFileSystem(fsimage::imageFileReader(disc), next, fs::file_size(disc) / 2048);
    const fsimage::Node *sub = read.root->child("sub");
    ASSERT_TRUE(sub);
    ASSERT_TRUE(sub->child("new.txt"));
    ASSERT_TRUE(sub->child("two.bin"));
    EXPECT_LT(sub->child("two.bin")->mediumExtents.at(0).lba, firstBlocks); // still the first session's data
    EXPECT_GE(sub->child("new.txt")->mediumExtents.at(0).lba, next);
    // xorriso reads the new session's tree at its start
    const ToolRun listing = run("xorriso", {"-indev", disc.string(), "-load", "sbsector", std::to_string(next),
                                             "-osirrox", "on", "-extract", "/sub", dir("x").string()});
    EXPECT_EQ(listing.exitCode, 0) << listing.err;
    const Tree x = readTree(dir("x"));
    EXPECT_EQ(x.at("two.bin"), std::string(5000, 'b'));
    EXPECT_EQ(x.at("new.txt"), "second session");
    for (auto &entry : fs::recursive_directory_iterator(dir("x")))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
}

TEST_F(ImageStreamTest, AddTreeSkipsALinkBackToAFolderItIsInside)
{
    fs::create_directory_symlink("..", dir("src/sub/up"));
    fs::create_symlink(dir("src/one.txt"), dir("src/sub/link.txt"));
    FileSystemImage image;
    image.root()->addTree(q(dir("src")), false);
    EXPECT_EQ(image.root()->directory(QStringLiteral("sub"))->itemNames(),
              (std::vector<QString>{QStringLiteral("link.txt"), QStringLiteral("two.bin")}));
    EXPECT_EQ(image.root()->item(QStringLiteral("sub/link.txt"))->dataSize(), 10);
}

TEST_F(ImageStreamTest, FileDataIsReadWhenTheStreamIsReadNotWhenTheImageIsLaidOut)
{
    FileSystemImage image;
    image.setFileSystemsToCreate(1);
    image.root()->addTree(q(dir("src")), false);
    struct stat before{};
    ASSERT_EQ(::stat(dir("src/one.txt").c_str(), &before), 0);
    const auto result = image.createResultImage();
    // same size, same time, other bytes: only a lazy stream can show them
    imagetest::writeFile(dir("src/one.txt"), "later file");
    const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir("src/one.txt").c_str(), times, 0), 0);
    {
        const auto file = createStreamOnFile(q(dir("lazy.iso")), StreamCreateWrite);
        result->imageStream()->copyTo(*file, int64_t(2048) * result->totalBlocks());
    }
    const ToolRun one = run("isoinfo", {"-i", dir("lazy.iso").string(), "-x", "/one.txt;1"});
    EXPECT_EQ(one.out, "later file");
}
