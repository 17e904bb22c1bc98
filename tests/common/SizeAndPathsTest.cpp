#include "common/Dec.h"
#include "common/Drives.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <QElapsedTimer>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace common;
using platform::runtime::Error;
using platform::runtime::Variant;
namespace rt = platform::runtime;

namespace {

int32_t errorNumberOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class SizeAndPathsTest : public testsupport::TestEnvironment {};

TEST(SizeText, DecimalUnits)
{
    const std::pair<Variant, const char *> cases[] = {
        {Variant(0.0), "1 Ko"},           {Variant(1999.0), "1 Ko"},        {Variant(2000.0), "2 Ko"},
        {Variant(999999.0), "999 Ko"},    {Variant(1000000.0), "1 Mo"},     {Variant(999999999.0), "999 Mo"},
        {Variant(1e9), "1,00 Go"},        {Variant(4.7e9), "4,70 Go"},      {Variant(25 * 1073741824.0), "26,84 Go"},
        {Variant::null(), "0 Ko"},        {Variant(), "1 Ko"},              {Variant(int32_t(5000)), "5 Ko"},
        {Variant(QStringLiteral("12000")), "12 Ko"},
    };
    for (const auto &[size, text] : cases)
        EXPECT_EQ(SizeText(size), QString::fromUtf8(text)) << text;
}

TEST(SizeText, MegabytesAndGigabytes)
{
    const std::pair<Variant, const char *> cases[] = {
        {Variant(700000000.0), "700 Mo"}, {Variant(4.7e9), "4,70 Go"}, {Variant::null(), "0 Mo"},
        {Variant(0.0), "0 Mo"},           {Variant(999999.0), "0 Mo"}, {Variant(999999999.0), "999 Mo"},
        {Variant(1e9), "1,00 Go"},        {Variant(123456789012345.0), "123456,79 Go"},
    };
    for (const auto &[size, text] : cases)
        EXPECT_EQ(SizeTextMoGo(size), QString::fromUtf8(text)) << text;
}

TEST(DriveSpace, FiguresInUnitsOfTheBinaryGigabyte)
{
    const double gib = 1073741824.0;
    EXPECT_EQ(DriveSpaceFigures(50 * gib, 100 * gib), QStringLiteral("   50,00 Go libres (100,00 Go Taille totale) "));
    EXPECT_EQ(DriveSpaceFigures(0, 0), QStringLiteral("    0,00 Go libres (0,00 Go Taille totale) "));
    // A figure wider than its field is shown whole.
    EXPECT_EQ(DriveSpaceFigures(123456 * gib, 200000 * gib),
              QStringLiteral("123456,00 Go libres (200000,00 Go Taille totale) "));
}

TEST(DriveSpace, UnsignedPairToDouble)
{
    EXPECT_EQ(UnsignedPairToDouble(0, 0), 0);
    EXPECT_EQ(UnsignedPairToDouble(-1, 0), 4294967295.0);
    EXPECT_EQ(UnsignedPairToDouble(0, 1), 4294967296.0);
    EXPECT_EQ(UnsignedPairToDouble(5, 2), 2 * 4294967296.0 + 5);
    EXPECT_EQ(UnsignedPairToDouble(-1, -1), 18446744073709551615.0);
    EXPECT_EQ(UnsignedPairToDouble(int32_t(0x80000000), 0), 2147483648.0);
}

TEST_F(SizeAndPathsTest, DriveSpaceTextShortensThePathToItsDriveRoot)
{
    QString path = scratch(QStringLiteral("not/yet/made"));
    const QString expectedRoot = mountRootOf(scratch(), currentMounts());
    const QString text = DriveSpaceText(path);
    EXPECT_EQ(path, expectedRoot);
    EXPECT_TRUE(path.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ *\\d+,\\d\\d Go libres \\(\\d+,\\d\\d Go Taille totale\\) $"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_NE(text, DriveSpaceFigures(0, 0)); // the folder's drive has a size

    const QString kept = scratch();
    DriveSpaceText(kept);
    EXPECT_EQ(kept, scratch());
    QString root = QStringLiteral("/");
    DriveSpaceText(root);
    EXPECT_EQ(root, QStringLiteral("/"));
}

TEST_F(SizeAndPathsTest, ListFixedDrivesRefillsTheDriveList)
{
    Dec::FixedDrives = QStringList{QStringLiteral("stale|item")};
    ListFixedDrives();
    const QStringList roots = fixedDriveRoots(currentMounts());
    ASSERT_EQ(Dec::FixedDrives.size(), roots.size());
    for (qsizetype i = 0; i < roots.size(); ++i) {
        EXPECT_TRUE(Dec::FixedDrives[i].startsWith(roots[i] + QLatin1Char('|')));
        EXPECT_TRUE(Dec::FixedDrives[i].endsWith(QStringLiteral(" Go Taille totale) ")));
    }
    ListFixedDrives();
    EXPECT_EQ(Dec::FixedDrives.size(), roots.size());
    Dec::FixedDrives.clear();
}

TEST_F(SizeAndPathsTest, GetTempDirEndsWithTheSeparator)
{
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(scratch()));
    const Variant dir = GetTempDir();
    saved.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved);
    EXPECT_EQ(dir.type(), Variant::Type::String);
    EXPECT_EQ(dir.toString(), QDir(scratch()).canonicalPath() + QLatin1Char('/'));
}

TEST_F(SizeAndPathsTest, MakeStagingFolderMakesTheFolderOnceAndLeavesNothingElse)
{
    const QString folder = scratch(QStringLiteral("Temp/"));
    EXPECT_EQ(MakeStagingFolder(folder), QString());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    writeFile(QStringLiteral("Temp/kept.txt"), "kept");
    EXPECT_EQ(MakeStagingFolder(folder), QString()); // there already: fine, its content untouched
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kept.txt")});

    writeFile(QStringLiteral("file/Temp"), "a file, not a folder");
    EXPECT_EQ(MakeStagingFolder(scratch(QStringLiteral("file/Temp/"))), QStringLiteral("un fichier porte déjà ce nom"));
    EXPECT_EQ(MakeStagingFolder(scratch(QStringLiteral("missing/Temp/"))),
              QStringLiteral("le dossier qui doit le contenir n'existe pas"));
}

// A file system mounted read-only, in a mount namespace of a child process of
// its own so that nothing outside the test sees it. Root may write anywhere
// else, so only a real read-only mount shows that the folder is proved by use.
TEST_F(SizeAndPathsTest, MakeStagingFolderRefusesAReadOnlyMount)
{
    const QString mountPoint = scratch(QStringLiteral("readonly"));
    QDir().mkpath(mountPoint);
    const QByteArray point = QFile::encodeName(mountPoint);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", point.constData(), "tmpfs", MS_RDONLY, nullptr) != 0)
            ::_exit(2);
        const bool refused = MakeStagingFolder(mountPoint + QStringLiteral("/Temp/")) ==
                             QStringLiteral("le disque est en lecture seule");
        // The mount's own root exists already: proved by a file that cannot be made.
        const bool rootRefused = MakeStagingFolder(mountPoint) == QStringLiteral("le disque est en lecture seule");
        ::_exit(refused && rootRefused ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Paths, AddBackslash)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/a  ", "/a/"}, {"/a/", "/a/"}, {"", "/"}, {"a\\b", "a\\b/"}, {" x", " x/"},
    };
    for (const auto &[in, out] : cases) {
        QString path = QString::fromUtf8(in);
        EXPECT_EQ(AddBackslash(path), QString::fromUtf8(out)) << in;
        EXPECT_EQ(path, QString::fromUtf8(out)) << in;
    }
}

TEST(Paths, LastParentAndStrip)
{
    struct Case {
        const char *path, *last, *parent, *stripped;
    };
    const Case cases[] = {
        {"/a/b", "b", "/a", "/a/b"},  {"/a/b/", "b/", "/a/b", "/a/b"}, {"/", "/", "", ""},
        {"abc", "abc", "", "abc"},     {"", "", "", ""},               {"/a/", "a/", "/a", "/a"},
        {"/a\\b/c\\d", "c\\d", "/a\\b", "/a\\b/c\\d"},
    };
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(LastPathPart(path), QString::fromUtf8(c.last)) << c.path;
        EXPECT_EQ(ParentPath(path), QString::fromUtf8(c.parent)) << c.path;
        EXPECT_EQ(StripBackslash(path), QString::fromUtf8(c.stripped)) << c.path;
    }
}

TEST_F(SizeAndPathsTest, FileExistsForFilesOnly)
{
    const QString odd = writeFile(QStringLiteral("odd \\ name\nwith line"), "x");
    EXPECT_TRUE(FileExists(odd));
    EXPECT_TRUE(FileExists(writeFile(QStringLiteral("empty"), {})));
    EXPECT_FALSE(FileExists(scratch()));
    EXPECT_FALSE(FileExists(scratch(QStringLiteral("missing"))));
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(SizeAndPathsTest, PumpMessagesRunsThemCountPlusOneTimes)
{
    clock.setIdleStep(1);
    const std::pair<int16_t, double> cases[] = {{20, 21}, {0, 1}, {-1, 0}, {-30000, 0}};
    for (const auto &[count, runs] : cases) {
        const double before = clock.timer();
        PumpMessages(count);
        EXPECT_DOUBLE_EQ(clock.timer() - before, runs) << count;
    }
}

TEST_F(SizeAndPathsTest, WaitSecondsWaitsOnTheVirtualClockAndLetsTimersRun)
{
    int ticks = 0;
    rt::IntervalTimer timer([&] { ++ticks; });
    timer.setInterval(1000);
    timer.setEnabled(true);
    const QDateTime start = clock.now();
    QElapsedTimer real;
    real.start();
    WaitSeconds(Variant(int16_t(30)));
    EXPECT_LT(real.elapsed(), 3000);
    const qint64 waited = start.msecsTo(clock.now());
    EXPECT_GE(waited, 30000);
    EXPECT_LT(waited, 30000 + 20);
    EXPECT_EQ(ticks, 30);
}

TEST_F(SizeAndPathsTest, WaitSecondsEndsAcrossMidnight)
{
    rt::VirtualClock late(QDateTime(QDate(2026, 1, 15), QTime(23, 59, 58)));
    late.setIdleStep(0.5);
    rt::setClock(&late);
    WaitSeconds(Variant(5.0));
    EXPECT_EQ(late.now(), QDateTime(QDate(2026, 1, 16), QTime(0, 0, 3)));
    rt::setClock(&clock);
    WaitSeconds(Variant(0.0));
    WaitSeconds(Variant(-3.0));
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
}

TEST_F(SizeAndPathsTest, FileSizeAndItsFailures)
{
    EXPECT_EQ(FileSize(writeFile(QStringLiteral("f.bin"), QByteArray(1234, 'x'))), 1234);
    EXPECT_EQ(errorNumberOf([&] { FileSize(scratch(QStringLiteral("missing"))); }), rt::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { FileSize(scratch()); }), rt::FileNotFound);
}

TEST_F(SizeAndPathsTest, FolderSizeCountsEveryFileBelowTheFolder)
{
    writeFile(QStringLiteral("t/a"), QByteArray(100, 'a'));
    writeFile(QStringLiteral("t/sub/b"), QByteArray(20, 'b'));
    writeFile(QStringLiteral("t/sub/deeper/c"), QByteArray(3, 'c'));
    QDir().mkpath(scratch(QStringLiteral("t/empty")));
    EXPECT_EQ(FolderSize(scratch(QStringLiteral("t"))), 123);
    EXPECT_EQ(FolderSize(scratch(QStringLiteral("t/"))), 123);
    EXPECT_EQ(rt::Screen::mousePointer(), rt::Screen::Arrow);
}

TEST_F(SizeAndPathsTest, FolderSizeEntersEachLinkedFolderOnce)
{
    writeFile(QStringLiteral("t/a"), QByteArray(100, 'a'));
    writeFile(QStringLiteral("t/sub/b"), QByteArray(20, 'b'));
    writeFile(QStringLiteral("outside/o"), QByteArray(7, 'o'));
    const QByteArray t = QFile::encodeName(scratch(QStringLiteral("t")));
    ASSERT_EQ(::symlink(t.constData(), (t + "/sub/loop").constData()), 0);              // back to the top
    ASSERT_EQ(::symlink("..", (t + "/sub/up").constData()), 0);                          // a relative loop
    ASSERT_EQ(::symlink("../outside", (t + "/out1").constData()), 0);                    // out of the tree
    ASSERT_EQ(::symlink("../outside", (t + "/sub/out2").constData()), 0);                // the same, again
    ASSERT_EQ(::symlink("a", (t + "/alias").constData()), 0);                            // a linked file
    ASSERT_EQ(::symlink("nowhere", (t + "/dangling").constData()), 0);
    EXPECT_EQ(FolderSize(scratch(QStringLiteral("t"))), 100 + 20 + 7 + 100);
}

TEST_F(SizeAndPathsTest, FolderSizeLeavesOutUnreadableSubFolders)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: permissions do not keep root from reading a folder";
    writeFile(QStringLiteral("t/a"), QByteArray(100, 'a'));
    writeFile(QStringLiteral("t/locked/secret"), QByteArray(50, 's'));
    writeFile(QStringLiteral("t/open/b"), QByteArray(20, 'b'));
    const QString locked = scratch(QStringLiteral("t/locked"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const double size = FolderSize(scratch(QStringLiteral("t")));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(size, 120);

    const QString top = scratch(QStringLiteral("t"));
    ASSERT_TRUE(QFile::setPermissions(top, QFileDevice::Permissions()));
    const int32_t number = errorNumberOf([&] { FolderSize(top + QStringLiteral("/open")); });
    const int32_t topNumber = errorNumberOf([&] { FolderSize(top); });
    QFile::setPermissions(top, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(number, rt::PermissionDenied);
    EXPECT_EQ(topNumber, rt::PermissionDenied);
    EXPECT_EQ(rt::Screen::mousePointer(), rt::Screen::Arrow);
}

TEST_F(SizeAndPathsTest, FolderSizeOfAMissingFolderOrAFileRaisesPathNotFound)
{
    EXPECT_EQ(errorNumberOf([&] { FolderSize(scratch(QStringLiteral("missing"))); }), rt::PathNotFound);
    EXPECT_EQ(errorNumberOf([&] { FolderSize(writeFile(QStringLiteral("f"), "x")); }), rt::PathNotFound);
    EXPECT_EQ(rt::Screen::mousePointer(), rt::Screen::Arrow);
}

// A clock that moves one step per round of messages and counts the rests between rounds.
class RestCountingClock final : public platform::runtime::Clock {
public:
    QDateTime now() const override { return start_.addMSecs(elapsedMs_); }
    void idle() override { elapsedMs_ += 100; }
    void rest(double seconds) override { rests.push_back(seconds); }
    std::vector<double> rests;

protected:
    void startTimer(platform::runtime::IntervalTimer &) override {}
    void stopTimer(platform::runtime::IntervalTimer &) override {}

private:
    QDateTime start_ = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    qint64 elapsedMs_ = 0;
};

TEST(WaitSeconds, RestsBetweenRoundsOfMessagesForWhatIsLeftOfTheWait)
{
    RestCountingClock clock;
    platform::runtime::setClock(&clock);
    WaitSeconds(Variant(0.5));
    platform::runtime::setClock(nullptr);
    ASSERT_EQ(clock.rests.size(), 5u);
    EXPECT_DOUBLE_EQ(clock.rests.front(), 0.5);
    EXPECT_NEAR(clock.rests.back(), 0.1, 1e-9);
}
