// Saving the result image into a file: complete before it takes the name,
// flushed, the replaced file's mode and owner kept, links followed, sources
// rewritten during the copy refused, and nothing left behind by a killed save.
#include "tests/fsimage/ImageTools.h"

#include "platform/imaging/FileSystemImage.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

using namespace imagetest;
using namespace platform::imaging;
using platform::runtime::Error;

namespace {

QString q(const fs::path &p) { return QString::fromStdString(p.string()); }

std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Rewrites the head and the tail of a file in place, its size unchanged.
void rewriteInPlace(const fs::path &file, bool restoreModificationTime)
{
    struct stat before{};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "NEW HEAD", 8, 0), 8);
    ASSERT_EQ(::pwrite(fd, "NEW TAIL", 8, before.st_size - 8), 8);
    ::close(fd);
    if (restoreModificationTime) { // only the change time tells
        const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
}

} // namespace

class SaveTest : public testsupport::TestEnvironment {
protected:
    fs::path dir(const std::string &name) const { return fs::path(scratch().toStdString()) / name; }

    void SetUp() override
    {
        imagetest::writeFile(dir("src/small.txt"), "a small file");
        imagetest::writeFile(dir("src/large.bin"), std::string(3 << 20, 'L'));
        fs::create_directories(dir("out"));
    }

    std::shared_ptr<FileSystemImageResult> build(FileSystemImage &image)
    {
        image.setFileSystemsToCreate(FsiFileSystemISO9660 | FsiFileSystemJoliet);
        image.root()->addTree(q(dir("src")), false);
        return image.createResultImage();
    }

    // Saves a fresh image of src at target; returns its bytes as read from the stream.
    std::string save(const fs::path &target)
    {
        FileSystemImage image;
        const auto result = build(image);
        const int64_t size = int64_t(result->blockSize()) * result->totalBlocks64();
        std::string bytes(size_t(size), '\0');
        EXPECT_EQ(result->imageStream()->read(bytes.data(), size), size);
        const auto file = createStreamOnFile(q(target), StreamCreateWrite);
        EXPECT_EQ(result->imageStream()->copyTo(*file, size), size);
        file->commit();
        return bytes;
    }
};

TEST_F(SaveTest, TheNewFileTakesTheNameOnlyWhenCommittedAndNothingIsLeftBeside)
{
    FileSystemImage image;
    const auto result = build(image);
    const int64_t size = int64_t(result->blockSize()) * result->totalBlocks64();
    {
        const auto file = createStreamOnFile(q(dir("out/new.iso")), StreamCreateWrite);
        EXPECT_EQ(result->imageStream()->copyTo(*file, size), size);
        EXPECT_TRUE(namesIn(dir("out")).empty()) << "the file is written without a name";
        file->commit();
        EXPECT_EQ(namesIn(dir("out")), std::set<std::string>{"new.iso"});
        EXPECT_EQ(fs::file_size(dir("out/new.iso")), uint64_t(size));
    }
    EXPECT_EQ(namesIn(dir("out")), std::set<std::string>{"new.iso"});
    EXPECT_EQ(listWithIsoinfo(dir("out/new.iso"), true).size(), 2u);
    // a stream that is given up leaves nothing, the old file as it was
    {
        const auto file = createStreamOnFile(q(dir("out/new.iso")), StreamCreateWrite);
        result->imageStream()->copyTo(*file, size / 2);
        file->abandon();
        EXPECT_EQ(errorOf([&] { file->commit(); }).number(), int32_t(0x80004005));
    }
    EXPECT_EQ(namesIn(dir("out")), std::set<std::string>{"new.iso"});
    EXPECT_EQ(fs::file_size(dir("out/new.iso")), uint64_t(size));
}

TEST_F(SaveTest, AReplacedFileKeepsItsModeAndOwner)
{
    const bool root = ::geteuid() == 0;
    for (const mode_t mode : {mode_t(0444), mode_t(0640), mode_t(0755), mode_t(0600)}) {
        SCOPED_TRACE(mode);
        const fs::path target = dir("out/old.iso");
        imagetest::writeFile(target, "the previous image");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        if (root) {
            ASSERT_EQ(::chown(target.c_str(), 4321, 8765), 0);
        }
        const std::string bytes = save(target);
        EXPECT_EQ(readTree(dir("out"))["old.iso"], bytes);
        struct stat st{};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (root) {
            EXPECT_EQ(st.st_uid, 4321u);
            EXPECT_EQ(st.st_gid, 8765u);
        }
        EXPECT_EQ(namesIn(dir("out")), std::set<std::string>{"old.iso"});
        ::chmod(target.c_str(), 0644);
        fs::remove(target);
    }
    // the longest name the folder allows is replaced as well
    const fs::path longest = dir("out/" + std::string(251, 'n') + ".iso");
    imagetest::writeFile(longest, "the previous image");
    EXPECT_EQ(readTree(dir("out"))[longest.filename().string()], save(longest));
    EXPECT_EQ(namesIn(dir("out")), std::set<std::string>{longest.filename().string()});
    fs::remove(longest);
    // a new file takes the usual mode
    const mode_t mask = ::umask(022);
    save(dir("out/fresh.iso"));
    ::umask(mask);
    struct stat st{};
    ASSERT_EQ(::stat(dir("out/fresh.iso").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
}

TEST_F(SaveTest, ASymbolicLinkIsFollowedAndTheFileItLeadsToReplaced)
{
    fs::create_directories(dir("elsewhere"));
    imagetest::writeFile(dir("elsewhere/real.iso"), "the previous image");
    ASSERT_EQ(::chmod(dir("elsewhere/real.iso").c_str(), 0444), 0);
    struct Case {
        const char *label;
        fs::path link;
        fs::path to;
    };
    const Case cases[] = {
        {"absolute", dir("out/abs.iso"), dir("elsewhere/real.iso")},
        {"relative", dir("out/rel.iso"), "../elsewhere/real.iso"},
        {"through another link", dir("out/chain.iso"), "abs.iso"},
    };
    for (const Case &c : cases)
        fs::create_symlink(c.to, c.link);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = save(c.link);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), c.to);
        EXPECT_EQ(readTree(dir("elsewhere"))["real.iso"], bytes);
        EXPECT_EQ(fs::status(dir("elsewhere/real.iso")).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(namesIn(dir("elsewhere")), std::set<std::string>{"real.iso"});
        EXPECT_EQ(namesIn(dir("out")), (std::set<std::string>{"abs.iso", "chain.iso", "rel.iso"}));
    }
    // a link to a file not there yet makes the file where it leads
    fs::create_symlink("made.iso", dir("out/dangling.iso"));
    const std::string bytes = save(dir("out/dangling.iso"));
    EXPECT_TRUE(fs::is_symlink(dir("out/dangling.iso")));
    EXPECT_EQ(readTree(dir("out"))["made.iso"], bytes);
}

TEST_F(SaveTest, ASourceRewrittenInPlaceDuringTheCopyFailsTheSaveNamingIt)
{
    // small files go through the producer's reads, large ones through the
    // kernel's transfer: the copy stops inside the file, which is then rewritten
    struct Case {
        const char *file;
        bool restoreModificationTime;
    };
    for (const Case &c : {Case{"small.txt", false}, Case{"small.txt", true}, Case{"large.bin", false},
                          Case{"large.bin", true}}) {
        SCOPED_TRACE(std::string(c.file) + (c.restoreModificationTime ? ", time restored" : ""));
        imagetest::writeFile(dir("src/small.txt"), std::string(20000, 's'));
        imagetest::writeFile(dir("src/large.bin"), std::string(3 << 20, 'L'));
        imagetest::writeFile(dir("out/old.iso"), "the previous image");
        FileSystemImage image;
        const auto result = build(image);
        const int64_t size = int64_t(result->blockSize()) * result->totalBlocks64();
        // where the file's data lies in the image
        std::string whole(size_t(size), '\0');
        result->imageStream()->read(whole.data(), size);
        const std::string marker = c.file == std::string("small.txt") ? std::string(20000, 's') : std::string(3 << 20, 'L');
        const size_t at = whole.find(marker);
        ASSERT_NE(at, std::string::npos);

        const Error e = errorOf([&] {
            const auto file = createStreamOnFile(q(dir("out/old.iso")), StreamCreateWrite);
            const auto stream = result->imageStream();
            // for the large file the first part ends inside its run, so the rest
            // still goes by the kernel; the small one is read piece by piece
            const int64_t first = int64_t(at) + (c.file == std::string("small.txt") ? 4096 : 0);
            ASSERT_EQ(stream->copyTo(*file, first), first);
            if (c.file == std::string("large.bin")) {
                // one MiB of the file is copied, the rest still to come
                ASSERT_EQ(stream->copyTo(*file, 1 << 20), 1 << 20);
            }
            rewriteInPlace(dir("src") / c.file, c.restoreModificationTime);
            stream->copyTo(*file, size - stream->position());
            file->commit();
        });
        EXPECT_EQ(e.number(), ImagingError::DataStreamInconsistency);
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.file))) << e.description().toStdString();
        EXPECT_EQ(readTree(dir("out"))["old.iso"], "the previous image");
        EXPECT_EQ(namesIn(dir("out")), std::set<std::string>{"old.iso"});
    }
}

TEST_F(SaveTest, AKilledSaveLeavesNothingBesideTheOldTarget)
{
    imagetest::writeFile(dir("src/more.bin"), std::string(16 << 20, 'm'));
    for (const char *point : {"opened", "running", "half", "copied"}) {
        SCOPED_TRACE(point);
        imagetest::writeFile(dir("out/old.iso"), "the previous image");
        QProcess helper;
        helper.start(QStringLiteral(IMAGING_SAVE_HELPER),
                     {q(dir("src")), q(dir("out/old.iso")), QString::fromLatin1(point)});
        ASSERT_TRUE(helper.waitForStarted());
        while (!helper.canReadLine() && helper.state() == QProcess::Running)
            helper.waitForReadyRead(-1);
        EXPECT_EQ(helper.readLine().trimmed().toStdString(), point) << helper.readAllStandardError().toStdString();
        helper.kill(); // SIGKILL
        ASSERT_TRUE(helper.waitForFinished());
        EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(namesIn(dir("out")), std::set<std::string>{"old.iso"});
        EXPECT_EQ(readTree(dir("out"))["old.iso"], "the previous image");
    }
    // left to its end, the same helper replaces the file
    QProcess helper;
    helper.start(QStringLiteral(IMAGING_SAVE_HELPER), {q(dir("src")), q(dir("out/old.iso")), QStringLiteral("none")});
    ASSERT_TRUE(helper.waitForFinished());
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(namesIn(dir("out")), std::set<std::string>{"old.iso"});
    EXPECT_GT(fs::file_size(dir("out/old.iso")), uint64_t(16 << 20));
}

TEST_F(SaveTest, EveryPairOfFileSystemsGivesTheSameBytes)
{
    // the kernel copies within one file system and transfers between two;
    // a memory file system is used where the machine has one
    std::vector<fs::path> places{dir("")};
    if (fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0)
        places.push_back(fs::path("/dev/shm") / ("imaging-save-" + std::to_string(::getpid())));
    for (const fs::path &from : places) {
        for (const fs::path &to : places) {
            SCOPED_TRACE(from.string() + " -> " + to.string());
            const fs::path src = from / "pair-src";
            imagetest::writeFile(src / "big.bin", std::string((5 << 20) + 123, 'b'));
            imagetest::writeFile(src / "small.txt", "small");
            fs::create_directories(to / "pair-out");
            FileSystemImage image;
            image.setFileSystemsToCreate(FsiFileSystemISO9660 | FsiFileSystemJoliet);
            image.root()->addTree(q(src), false);
            const auto result = image.createResultImage();
            const int64_t size = int64_t(result->blockSize()) * result->totalBlocks64();
            std::string bytes(size_t(size), '\0');
            ASSERT_EQ(result->imageStream()->read(bytes.data(), size), size);
            {
                const auto file = createStreamOnFile(q(to / "pair-out/image.iso"), StreamCreateWrite);
                EXPECT_EQ(result->imageStream()->copyTo(*file, size), size);
                file->commit();
            }
            EXPECT_EQ(readTree(to / "pair-out")["image.iso"], bytes);
            fs::remove_all(to / "pair-out");
            fs::remove_all(src);
        }
    }
    if (places.size() > 1)
        fs::remove_all(places.back());
}
