#include "platform/dde/DdeChannel.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <QtEndian>

#include <sys/stat.h>

using namespace platform::dde;

namespace {

QByteArray rawFrame(quint8 operation, const QByteArray &item, const QByteArray &text)
{
    QByteArray payload(1, char(operation));
    for (const QByteArray &part : {item, text}) {
        char length[4];
        qToBigEndian<quint32>(quint32(part.size()), length);
        payload.append(length, 4).append(part);
    }
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    return QByteArray(length, 4) + payload;
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

} // namespace

class DdeChannelTest : public testsupport::TestEnvironment {};

TEST_F(DdeChannelTest, FramesRoundTripWholeAndInPieces)
{
    const std::vector<Frame> sent = {
        {Operation::Advise, QStringLiteral("Commande"), {}},
        {Operation::Poke, QStringLiteral("Commande"), QStringLiteral("POS120|2400")},
        {Operation::Data, QStringLiteral("Élément"), QStringLiteral("Gravure annulée ✓")},
        {Operation::Execute, {}, QString(70000, QLatin1Char('x'))},
    };
    QByteArray stream;
    for (const Frame &frame : sent)
        stream += encodeFrame(frame);

    // Byte by byte: nothing is taken before a frame is complete.
    QByteArray buffer;
    std::vector<Frame> received;
    for (char byte : stream) {
        buffer.append(byte);
        ASSERT_TRUE(takeFrames(buffer, received));
    }
    EXPECT_TRUE(buffer.isEmpty());
    ASSERT_EQ(received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(received[i].operation, sent[i].operation);
        EXPECT_EQ(received[i].item, sent[i].item);
        EXPECT_EQ(received[i].text, sent[i].text);
    }
}

TEST_F(DdeChannelTest, MalformedFramesEndTheConversation)
{
    QByteArray huge(4, 0);
    qToBigEndian<quint32>(quint32(MaxFrameSize + 1), huge.data());
    QByteArray overrun = rawFrame(3, "ab", "cd");
    overrun[8] = 9; // the item claims more bytes than the frame holds
    QByteArray trailing = rawFrame(3, "ab", "cd");
    trailing.append('!');
    qToBigEndian<quint32>(quint32(trailing.size() - 4), trailing.data());

    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"length beyond the limit", huge},
        {"unknown operation", rawFrame(0, "a", "b")},
        {"operation out of range", rawFrame(7, "a", "b")},
        {"field overruns the frame", overrun},
        {"bytes left after the fields", trailing},
        {"frame shorter than its header", QByteArray("\0\0\0\2ab", 6)},
    };
    for (const auto &test : cases) {
        QByteArray buffer = test.bytes;
        std::vector<Frame> frames;
        EXPECT_FALSE(takeFrames(buffer, frames)) << test.name;
        EXPECT_TRUE(frames.empty()) << test.name;
    }
}

TEST_F(DdeChannelTest, SourcesLiveInAPrivateFolderOfTheRuntimeDirectoryUnderTheirProcessId)
{
    const QString path = sourcePath(QStringLiteral("Haltrix"), QStringLiteral("Undo"), 4242);
    EXPECT_EQ(path, scratch(QStringLiteral(".run/discwriter-dde/haltrix|undo|4242")));
    EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), mode_t(0700));
    EXPECT_EQ(sourcePath(QStringLiteral("HALTRIX"), QStringLiteral("undo"), 4242), path);
    EXPECT_NE(sourcePath(QStringLiteral("Haltrix"), QStringLiteral("Undo"), 4243), path);
    EXPECT_EQ(QFileInfo(sourcePath(QStringLiteral("a/../b"), QStringLiteral("x|y"), 7)).fileName(),
              QStringLiteral("a%2F..%2Fb|x%7Cy|7"));
}

TEST_F(DdeChannelTest, AnOpenFolderIsClosedAndAMissingRuntimeDirectoryFallsBackToTemp)
{
    const QString folder = scratch(QStringLiteral(".run/discwriter-dde"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_EQ(conversationDirectory(), folder);
    EXPECT_EQ(modeOf(folder), mode_t(0700));

    qputenv("TMPDIR", QFile::encodeName(scratch(QStringLiteral("tmp"))));
    QDir().mkpath(scratch(QStringLiteral("tmp")));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = conversationDirectory();
    qunsetenv("TMPDIR");
    EXPECT_EQ(fallback, scratch(QStringLiteral("tmp/discwriter-dde-%1").arg(::getuid())));
    EXPECT_EQ(modeOf(fallback), mode_t(0700));
}

// Without a runtime directory, a shared folder of the predictable name that is not
// ours alone is passed over for the user's cache folder and left as it is.
TEST_F(DdeChannelTest, AnotherUsersFolderInTheTemporaryFolderIsPassedOver)
{
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(scratch(QStringLiteral("tmp"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch(QStringLiteral("cache"))));
    const QString taken = scratch(QStringLiteral("tmp/discwriter-dde-%1").arg(::getuid()));
    const QByteArray takenPath = QFile::encodeName(taken);
    const struct {
        const char *name;
        std::function<void()> make;
    } cases[] = {
        {"another user's folder",
         [&] {
             QDir().mkpath(taken);
             ASSERT_EQ(::chmod(takenPath.constData(), 0700), 0);
             ASSERT_EQ(::chown(takenPath.constData(), 65534, 65534), 0);
         }},
        {"a folder open to all", [&] {
             QDir().mkpath(taken);
             ASSERT_EQ(::chmod(takenPath.constData(), 0777), 0);
         }},
        {"a file", [&] { writeFile(QStringLiteral("tmp/discwriter-dde-%1").arg(::getuid()), "x"); }},
    };
    for (const auto &test : cases) {
        if (std::string(test.name) == "another user's folder" && ::geteuid() != 0)
            continue; // only root can make a folder of another user's
        QDir(scratch(QStringLiteral("tmp"))).removeRecursively();
        QDir().mkpath(scratch(QStringLiteral("tmp")));
        // Shared as the temporary folder is: anyone may make names in it.
        ASSERT_EQ(::chmod(QFile::encodeName(scratch(QStringLiteral("tmp"))).constData(), 01777), 0);
        test.make();
        struct stat before {};
        ASSERT_EQ(::lstat(takenPath.constData(), &before), 0);

        EXPECT_EQ(conversationDirectory(), scratch(QStringLiteral("cache/discwriter-dde"))) << test.name;
        EXPECT_EQ(modeOf(scratch(QStringLiteral("cache/discwriter-dde"))), mode_t(0700)) << test.name;
        struct stat after {};
        ASSERT_EQ(::lstat(takenPath.constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << test.name;
        EXPECT_EQ(after.st_uid, before.st_uid) << test.name;
        EXPECT_EQ(sourcePath(QStringLiteral("Haltrix"), QStringLiteral("Undo"), 12),
                  scratch(QStringLiteral("cache/discwriter-dde/haltrix|undo|12")));
    }
    qunsetenv("TMPDIR");
    qunsetenv("XDG_CACHE_HOME");
}

TEST_F(DdeChannelTest, ALinkInPlaceOfTheFolderIsRefused)
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch(QStringLiteral("elsewhere"))));
    QDir().mkpath(scratch(QStringLiteral("elsewhere")));
    QDir().mkpath(scratch(QStringLiteral("target")));
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("target")), scratch(QStringLiteral("elsewhere/discwriter-dde"))));
    qputenv("TMPDIR", QFile::encodeName(scratch(QStringLiteral("tmp"))));
    QDir().mkpath(scratch(QStringLiteral("tmp")));
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("target")),
                            scratch(QStringLiteral("tmp/discwriter-dde-%1").arg(::getuid()))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch(QStringLiteral("cache"))));
    QDir().mkpath(scratch(QStringLiteral("cache")));
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("target")), scratch(QStringLiteral("cache/discwriter-dde"))));
    try {
        conversationDirectory();
        ADD_FAILURE() << "a linked folder was taken";
    } catch (const platform::runtime::Error &error) {
        EXPECT_EQ(error.number(), platform::runtime::DdeMethodFailed);
        EXPECT_TRUE(error.description().contains(scratch(QStringLiteral("cache/discwriter-dde"))))
            << error.description().toStdString();
    }
    qunsetenv("TMPDIR");
    qunsetenv("XDG_CACHE_HOME");
}
