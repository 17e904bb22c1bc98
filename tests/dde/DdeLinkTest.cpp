#include "DdeTesting.h"
#include "platform/dde/DdeChannel.h"
#include "platform/dde/DdeSource.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform::dde;
using platform::runtime::DdeMethodFailed;
using platform::runtime::Error;

namespace {

// A source window with one text item, as a form offers a text box.
struct TextItem {
    QString text;
    QStringList pokes;
};

std::unique_ptr<DdeSource> offer(const QString &application, const QString &topic, TextItem &item,
                                 const QString &name = QStringLiteral("Commande"))
{
    auto source = std::make_unique<DdeSource>(application, topic);
    source->setItem(name, {[&item] { return item.text; },
                           [&item](const QString &text) {
                               item.text = text;
                               item.pokes << text;
                           }});
    return source;
}

int errorNumberOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Error &error) {
        return error.number();
    }
    return 0;
}

} // namespace

class DdeLinkTest : public testsupport::TestEnvironment {
protected:
    DdeClientLink client;
    QStringList received;

    void SetUp() override
    {
        client.setOnData([this](const QString &text) { received << text; });
    }

    void link(const QString &topic, const QString &item = QStringLiteral("Commande"))
    {
        client.setLinkProcess(QCoreApplication::applicationPid());
        client.setLinkTopic(topic);
        client.setLinkItem(item);
        client.setLinkMode(DdeClientLink::vbLinkAutomatic);
    }
};

TEST_F(DdeLinkTest, AnAutomaticLinkReceivesTheTextThenEveryChange)
{
    TextItem item{QStringLiteral("prêt"), {}};
    auto source = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), item);
    link(QStringLiteral("haltrix|UNDO"), QStringLiteral("commande"));
    EXPECT_EQ(client.linkMode(), 1);
    EXPECT_EQ(received, QStringList{QStringLiteral("prêt")});

    item.text = QStringLiteral("Undo");
    source->itemChanged(QStringLiteral("Commande"));
    item.text = QStringLiteral("encore");
    source->itemChanged(QStringLiteral("COMMANDE"));
    source->itemChanged(QStringLiteral("Autre")); // not offered: nothing goes out
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return received.size() == 3; }));
    EXPECT_EQ(received, (QStringList{QStringLiteral("prêt"), QStringLiteral("Undo"), QStringLiteral("encore")}));
}

TEST_F(DdeLinkTest, PokesAndCommandsArriveInOrder)
{
    TextItem item;
    QStringList commands;
    auto source = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), item);
    source->setOnExecute([&](const QString &command) { commands << command; });
    link(QStringLiteral("Haltrix|Undo"));

    client.linkPoke(QString());
    client.linkExecute(QStringLiteral("[Ouvrir]"));
    client.linkPoke(QStringLiteral("POS120|2400"));
    client.linkPoke(QStringLiteral("Quit"));
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return item.pokes.size() == 3; }));
    EXPECT_EQ(item.pokes, (QStringList{QString(), QStringLiteral("POS120|2400"), QStringLiteral("Quit")}));
    EXPECT_EQ(commands, QStringList{QStringLiteral("[Ouvrir]")});
}

TEST_F(DdeLinkTest, AFinderOffersItemsThatCameLater)
{
    TextItem item{QStringLiteral("trouvé"), {}};
    DdeSource source(QStringLiteral("Haltrix"), QStringLiteral("Undo"));
    QStringList asked;
    source.setItemFinder([&](const QString &name) -> std::optional<DdeSource::Item> {
        asked << name;
        if (name.compare(QLatin1String("Commande"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return DdeSource::Item{[&] { return item.text; }, [&](const QString &text) { item.pokes << text; }};
    });
    link(QStringLiteral("Haltrix|Undo"), QStringLiteral("COMMANDE"));
    EXPECT_EQ(received, QStringList{QStringLiteral("trouvé")});
    client.linkPoke(QStringLiteral("Quit"));
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return item.pokes.size() == 1; }));
    item.text = QStringLiteral("Undo");
    source.itemChanged(QStringLiteral("Commande"));
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return received.size() == 2; }));
    EXPECT_EQ(received.last(), QStringLiteral("Undo"));

    DdeClientLink other;
    other.setLinkProcess(QCoreApplication::applicationPid());
    other.setLinkTopic(QStringLiteral("Haltrix|Undo"));
    other.setLinkItem(QStringLiteral("Autre"));
    EXPECT_EQ(errorNumberOf([&] { other.setLinkMode(1); }), DdeMethodFailed);
    EXPECT_TRUE(asked.contains(QStringLiteral("Autre")));
}

TEST_F(DdeLinkTest, TwoClientsOfOneSourceEachGetTheChange)
{
    TextItem item;
    auto source = offer(QStringLiteral("Revokel"), QStringLiteral("Undo"), item);
    link(QStringLiteral("Revokel|Undo"));
    DdeClientLink second;
    QStringList secondReceived;
    second.setOnData([&](const QString &text) { secondReceived << text; });
    second.setLinkProcess(QCoreApplication::applicationPid());
    second.setLinkTopic(QStringLiteral("Revokel|Undo"));
    second.setLinkItem(QStringLiteral("Commande"));
    second.setLinkMode(1);
    EXPECT_EQ(source->conversationCount(), 2);

    item.text = QStringLiteral("Undo");
    source->itemChanged(QStringLiteral("Commande"));
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return received.size() == 2 && secondReceived.size() == 2; }));
    EXPECT_EQ(received.last(), QStringLiteral("Undo"));
    EXPECT_EQ(secondReceived.last(), QStringLiteral("Undo"));

    second.setLinkMode(0);
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return source->conversationCount() == 1; }));
}

TEST_F(DdeLinkTest, OpeningWaitsOnTheRuntimeClockForASourceStartedLate)
{
    TextItem item{QStringLiteral("là"), {}};
    std::unique_ptr<DdeSource> source;
    platform::runtime::IntervalTimer starter([&] {
        if (!source)
            source = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), item);
    });
    clock.setIdleStep(0.1);
    starter.setInterval(2000);
    starter.setEnabled(true);
    const QDateTime before = clock.now();
    link(QStringLiteral("Haltrix|Undo"));
    EXPECT_GE(before.msecsTo(clock.now()), 2000);
    EXPECT_LT(before.msecsTo(clock.now()), client.linkTimeout() * 100);
    EXPECT_EQ(received, QStringList{QStringLiteral("là")});
}

TEST_F(DdeLinkTest, NoSourceWithinTheBoundFailsWithTheDdeError)
{
    clock.setIdleStep(1.0); // five rounds make the bound
    EXPECT_EQ(client.linkTimeout(), 50);
    const QDateTime before = clock.now();
    client.setLinkProcess(QCoreApplication::applicationPid());
    client.setLinkTopic(QStringLiteral("Haltrix|Undo"));
    client.setLinkItem(QStringLiteral("Commande"));
    EXPECT_EQ(errorNumberOf([&] { client.setLinkMode(1); }), DdeMethodFailed);
    EXPECT_GE(before.msecsTo(clock.now()), client.linkTimeout() * 100);
    EXPECT_EQ(client.linkMode(), 0);
    EXPECT_EQ(errorNumberOf([&] { client.linkPoke(QStringLiteral("Quit")); }), DdeMethodFailed);

    client.setLinkTimeout(20);
    const QDateTime second = clock.now();
    EXPECT_EQ(errorNumberOf([&] { client.setLinkMode(1); }), DdeMethodFailed);
    EXPECT_EQ(second.msecsTo(clock.now()), 2000);
}

TEST_F(DdeLinkTest, BadTopicsAndItemsNotOfferedAreRefusedAtOnce)
{
    TextItem item;
    auto source = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), item);
    const struct {
        const char *topic, *item;
    } cases[] = {{"Haltrix", "Commande"}, {"|Undo", "Commande"}, {"Haltrix|", "Commande"},
                 {"Haltrix|Undo", ""}, {"Haltrix|Undo", "Autre"}};
    for (const auto &test : cases) {
        const QDateTime before = clock.now();
        EXPECT_EQ(errorNumberOf([&] { link(QString::fromUtf8(test.topic), QString::fromUtf8(test.item)); }),
                  DdeMethodFailed)
            << test.topic << " / " << test.item;
        EXPECT_EQ(client.linkMode(), 0);
        EXPECT_LT(before.msecsTo(clock.now()), 1000) << test.topic << " / " << test.item;
    }
    EXPECT_EQ(errorNumberOf([&] { client.setLinkMode(2); }), platform::runtime::InvalidPropertyValue);
}

TEST_F(DdeLinkTest, TheSourceEndingClosesTheLink)
{
    TextItem item;
    auto source = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), item);
    bool closed = false;
    client.setOnClose([&] { closed = true; });
    link(QStringLiteral("Haltrix|Undo"));
    source.reset();
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return closed; }));
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(errorNumberOf([&] { client.linkPoke(QStringLiteral("Quit")); }), DdeMethodFailed);
}

TEST_F(DdeLinkTest, APokeHandlerMayEndTheSource)
{
    TextItem item;
    std::unique_ptr<DdeSource> source = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), item);
    source->setItem(QStringLiteral("Commande"), {[] { return QString(); },
                                                 [&](const QString &text) {
                                                     if (text == QLatin1String("Quit"))
                                                         source.reset();
                                                 }});
    bool closed = false;
    client.setOnClose([&] { closed = true; });
    link(QStringLiteral("Haltrix|Undo"));
    client.linkPoke(QStringLiteral("Quit"));
    client.linkPoke(QStringLiteral("after"));
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return closed; }));
    EXPECT_FALSE(source);
}

TEST_F(DdeLinkTest, ANewerSourceTakesTheNameOver)
{
    TextItem first{QStringLiteral("ancien"), {}}, second{QStringLiteral("nouveau"), {}};
    auto older = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), first);
    auto newer = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), second);
    link(QStringLiteral("Haltrix|Undo"));
    EXPECT_EQ(received, QStringList{QStringLiteral("nouveau")});

    // The older one ending leaves the name to the newer one.
    older.reset();
    DdeClientLink later;
    later.setLinkProcess(QCoreApplication::applicationPid());
    later.setLinkTopic(QStringLiteral("Haltrix|Undo"));
    later.setLinkItem(QStringLiteral("Commande"));
    clock.setIdleStep(1.0);
    later.setLinkMode(1);
    EXPECT_TRUE(later.isConnected());
}

// Sources killed without closing leave their names; the next source of the kind
// removes those of ended processes and nothing else.
TEST_F(DdeLinkTest, ANewSourceRemovesTheNamesKilledSourcesLeft)
{
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedProcess = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(5000));
    const auto leaveName = [](const QString &path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0) << path.toStdString();
        ::close(fd);
        return path;
    };
    const QString killed = leaveName(sourcePath(QStringLiteral("Haltrix"), QStringLiteral("Undo"), endedProcess));
    const QString living = leaveName(sourcePath(QStringLiteral("Haltrix"), QStringLiteral("Undo"), ::getppid()));
    const QString otherKind = leaveName(sourcePath(QStringLiteral("Revokel"), QStringLiteral("Undo"), endedProcess));

    TextItem item;
    auto source = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), item);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(living));
    EXPECT_TRUE(QFileInfo::exists(otherKind));
    link(QStringLiteral("Haltrix|Undo"));
    EXPECT_TRUE(client.isConnected());
}

// A process of another user reaching the socket is turned away by the source.
TEST_F(DdeLinkTest, OnlyTheSameUserMayConnect)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    TextItem item{QStringLiteral("secret"), {}};
    auto source = offer(QStringLiteral("Haltrix"), QStringLiteral("Undo"), item);
    const QString path = sourcePath(QStringLiteral("Haltrix"), QStringLiteral("Undo"), QCoreApplication::applicationPid());
    // Open the way for the other user; only the credential check is left.
    for (const QString &folder : {scratch(), scratch(QStringLiteral(".run")), QFileInfo(path).absolutePath()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);

    const QByteArray socketPath = QFile::encodeName(path);
    const QByteArray advise = encodeFrame({Operation::Advise, QStringLiteral("Commande"), {}});
    const pid_t child = ::fork();
    if (child == 0) {
        // Exit codes: 0 turned away, 1 answered, 2 no connection, 3 no change of user.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(2);
        if (::write(fd, advise.constData(), size_t(advise.size())) < 0)
            ::_exit(0);
        char byte;
        ::_exit(::read(fd, &byte, 1) > 0 ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    pid_t ended = 0;
    for (int round = 0; round < 500 && ended == 0; ++round) {
        platform::runtime::DoEvents();
        ::usleep(2000);
        ended = ::waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the other user's connection was neither answered nor closed";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(source->conversationCount(), 0);

    link(QStringLiteral("Haltrix|Undo")); // the owner still gets in
    EXPECT_EQ(received, QStringList{QStringLiteral("secret")});
}
