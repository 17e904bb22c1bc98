// The built cancel-button programs in processes of their own, talked to over DDE
// as the main program does: the conversation, the link that reaches one window
// and no other, the end with the main program, the private folder, and floods.
#include "CancelProcess.h"
#include "platform/dde/DdeChannel.h"
#include "platform/dde/FormLinks.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::dde::DdeClientLink;
namespace cp = cancelprocess;

// The name serves three times: as the program's file name, as the first half of the DDE topic and
// as the suffix of the test's name.
struct Build {
    const char *name;
    const char *quit; // the word as this run pokes it
};

// Found by GoogleTest through the argument's type; failure messages then show the build's name
// instead of raw bytes.
void PrintTo(const Build &build, std::ostream *out) { *out << build.name; }

class CancelButtonProcessTest : public testsupport::TestEnvironment, public testing::WithParamInterface<Build> {
protected:
    QProcess program;
    DdeClientLink main;
    QStringList received;

    void SetUp() override { main.setOnData([this](const QString &text) { received << text; }); }
    void TearDown() override { cp::stop(program); }

    QString build() const { return QLatin1String(GetParam().name); }
    void startAsChild(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        cp::start(program, build(), cp::asChild(), environment);
    }
    void linkMain() { cp::link(main, build(), program.processId()); }
    // Pokes `text` and returns whether it came back over the link, as every new text does.
    bool answered(const QString &text)
    {
        main.linkPoke(text);
        return ddetesting::pumpUntil(main, [&] { return !received.isEmpty() && received.last() == text; });
    }
    void quitEndsTheProgram()
    {
        main.linkPoke(QString::fromLatin1(GetParam().quit));
        ASSERT_TRUE(program.waitForFinished(5000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
};

TEST_P(CancelButtonProcessTest, TheMainProgramsConversation)
{
    // The main program's side, as it opens the link right after starting the program.
    platform::dde::FormLinks links;
    platform::forms::Form FrmMain;
    auto &DDETool = FrmMain.add<platform::forms::TextBox>(QStringLiteral("DDETool"));
    QStringList changes;
    DDETool.onChange = [&] { changes << DDETool.text(); };
    startAsChild();
    DDETool.setText(QStringLiteral("Quit"));
    DDETool.setLinkMode(0);
    DDETool.setLinkTopic(build() + QStringLiteral("|Undo"));
    DDETool.setLinkItem(QStringLiteral("Commande"));
    DDETool.setLinkProcess(program.processId());
    DDETool.setLinkMode(1); // waits for the program to listen
    EXPECT_EQ(DDETool.text(), QString());
    DDETool.setText(QString());
    DDETool.linkPoke();

    DDETool.setText(QStringLiteral("POS120|2400"));
    DDETool.linkPoke();
    ASSERT_TRUE(ddetesting::pumpUntil([&] { return changes.size() >= 3 && changes.last() == "POS120|2400"; }));

    DDETool.setText(QString::fromLatin1(GetParam().quit));
    DDETool.linkPoke();
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Two windows of one name: each link reaches the one it names, and "Quit" ends only it.
TEST_P(CancelButtonProcessTest, ALinkReachesTheWindowOfItsProcessAndNoOther)
{
    QProcess stray;
    cp::start(stray, build(), {}); // started by hand, as a user may
    DdeClientLink strayLink;
    QStringList strayReceived;
    strayLink.setOnData([&](const QString &text) { strayReceived << text; });
    cp::link(strayLink, build(), stray.processId());

    startAsChild();
    linkMain();
    quitEndsTheProgram();
    ddetesting::pumpUntil(strayLink, [] { return false; }, 20);
    EXPECT_EQ(stray.state(), QProcess::Running);
    EXPECT_EQ(strayReceived, QStringList{QString()}) << strayReceived.join(QLatin1Char('|')).toStdString();
    strayLink.linkPoke(QStringLiteral("Quit"));
    EXPECT_TRUE(stray.waitForFinished(5000));
}

namespace {

// Whether the process has ended (gone, or a zombie waiting for whoever took it in).
bool hasEnded(pid_t process)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = status.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name < 0 || line.mid(name + 2, 1) == "Z";
}

} // namespace

// The main program killed without its "Quit": the window ends by itself. A window
// that names a main program other than its parent ends at once.
TEST_P(CancelButtonProcessTest, TheWindowEndsWhenItsMainProgramIsGone)
{
    QProcess mainProgram;
    mainProgram.setProcessEnvironment([] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }());
    // A stand-in main program: starts the window as its child, tells its id, waits.
    mainProgram.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                                 QStringLiteral("\"$0\" --main-program $$ & echo $!; exec sleep 600"),
                                                 cp::programPath(build())});
    ASSERT_TRUE(mainProgram.waitForReadyRead(5000));
    const pid_t window = pid_t(mainProgram.readLine().trimmed().toLongLong());
    ASSERT_GT(window, 0);
    cp::link(main, build(), window);
    EXPECT_EQ(received, QStringList{QString()});

    mainProgram.kill();
    ASSERT_TRUE(mainProgram.waitForFinished(5000));
    const bool ended = ddetesting::pumpUntil([&] { return hasEnded(window); });
    if (!ended)
        ::kill(window, SIGKILL);
    EXPECT_TRUE(ended) << "the window outlived its main program";

    // Named as the main program, a process that did not start it: it ends at once.
    cp::start(program, build(), {QStringLiteral("--main-program"), QString::number(::getppid())});
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_P(CancelButtonProcessTest, WithoutAPrivateFolderOrWithStrangeArgumentsTheWindowSaysWhyAndEnds)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), scratch(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), scratch(QStringLiteral("cache")));
    QDir().mkpath(scratch(QStringLiteral("tmp")));
    QDir().mkpath(scratch(QStringLiteral("cache")));
    QDir().mkpath(scratch(QStringLiteral("elsewhere")));
    for (const QString &taken : {QStringLiteral("tmp/discwriter-dde-%1").arg(::getuid()),
                                 QStringLiteral("cache/discwriter-dde")})
        ASSERT_TRUE(QFile::link(scratch(QStringLiteral("elsewhere")), scratch(taken)));

    const struct {
        const char *name;
        QStringList arguments;
        QProcessEnvironment environment;
        const char *said;
    } cases[] = {
        {"no private folder", cp::asChild(), environment, "Aucun dossier privé"},
        {"unknown argument", {QStringLiteral("--autre")}, QProcessEnvironment::systemEnvironment(), "--autre"},
        {"no process id", {QStringLiteral("--main-program"), QStringLiteral("x")},
         QProcessEnvironment::systemEnvironment(), "--main-program"},
    };
    for (const auto &test : cases) {
        QProcess window;
        cp::start(window, build(), test.arguments, test.environment);
        ASSERT_TRUE(window.waitForFinished(5000)) << test.name;
        EXPECT_EQ(window.exitCode(), 1) << test.name;
        const QString said = QString::fromLocal8Bit(window.readAllStandardError());
        EXPECT_TRUE(said.contains(QString::fromUtf8(test.said))) << test.name << ": " << said.toStdString();
    }
}

// Without a runtime directory, another user's folder of the predictable name in the
// shared temporary folder (or one open to all) does not keep the window from its
// main program.
TEST_P(CancelButtonProcessTest, AnotherUsersFolderDoesNotSilenceTheWindow)
{
    const ddetesting::SharedFolderTaken taken(scratch()); // for both ends
    startAsChild();
    linkMain();
    EXPECT_TRUE(answered(QStringLiteral("POS0|0")));
    quitEndsTheProgram();
    EXPECT_TRUE(QFileInfo::exists(scratch(QStringLiteral("cache/discwriter-dde"))));
    EXPECT_TRUE(taken.untouched());
}

namespace {

// A connection to `path` that began a frame and never finishes it.
int halfFrame(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    char begun[64] = {};
    qToBigEndian<quint32>(quint32(platform::dde::MaxFrameSize), begun); // a megabyte announced
    begun[4] = char(platform::dde::Operation::Poke);
    (void)!::write(fd, begun, sizeof begun);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

int openDescriptors(qint64 process)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(process)).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

} // namespace

// Hundreds of connections that each begin a frame, far beyond the window's places
// and its file descriptors: the window keeps answering its main program.
TEST_P(CancelButtonProcessTest, UnderAFloodOfHalfFramesTheWindowKeepsAnsweringItsMainProgram)
{
    startAsChild();
    linkMain();
    // A few descriptors left for the flood, so that the window runs out of them.
    const rlimit few{rlim_t(openDescriptors(program.processId()) + 4), rlim_t(openDescriptors(program.processId()) + 4)};
    ASSERT_EQ(::prlimit(pid_t(program.processId()), RLIMIT_NOFILE, &few, nullptr), 0);

    const QByteArray path = QFile::encodeName(
        platform::dde::sourcePath(build(), QStringLiteral("Undo"), program.processId()));
    std::vector<int> flood;
    for (int i = 0; i < 300; ++i)
        if (const int fd = halfFrame(path); fd >= 0)
            flood.push_back(fd);
    EXPECT_GT(flood.size(), 100u);

    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(answered(QStringLiteral("POS%1|0").arg(round * 15))) << round;

    for (const int fd : flood)
        ::close(fd);
    quitEndsTheProgram();
}

INSTANTIATE_TEST_SUITE_P(Builds, CancelButtonProcessTest,
                         testing::Values(Build{"Haltrix", "Quit"}, Build{"Revokel", "qUIT"}),
                         [](const testing::TestParamInfo<Build> &info) { return std::string(info.param.name); });
