// A source under a flood of connections from the same user: a cap on the
// conversations, a time limit on every frame begun, and a pause instead of a busy
// loop when no file descriptor is left. The time is the runtime's virtual clock.
#include "DdeTesting.h"
#include "platform/dde/DdeChannel.h"
#include "platform/dde/DdeSource.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform::dde;

namespace {

// A raw connection of the flood, closed with the test.
class Connection {
public:
    explicit Connection(const QByteArray &path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~Connection() { ::close(fd_); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Begins a frame that announces a megabyte and sends a few bytes of it.
    void beginFrame()
    {
        char begun[32] = {};
        qToBigEndian<quint32>(quint32(MaxFrameSize), begun);
        begun[4] = char(Operation::Poke);
        EXPECT_EQ(::write(fd_, begun, sizeof begun), qsizetype(sizeof begun));
    }
    // Whether the source closed this connection.
    bool closedByTheSource() const
    {
        char byte;
        const ssize_t read = ::recv(fd_, &byte, 1, MSG_DONTWAIT);
        return read == 0 || (read < 0 && errno == ECONNRESET); // reset: what it had been sent was unread
    }

private:
    int fd_;
};

} // namespace

class DdeFloodTest : public testsupport::TestEnvironment {
protected:
    DdeFloodTest() : source(QStringLiteral("Haltrix"), QStringLiteral("Undo"))
    {
        source.setItem(QStringLiteral("Commande"), {[this] { return text; },
                                                    [this](const QString &poked) {
                                                        text = poked;
                                                        source.itemChanged(QStringLiteral("Commande"));
                                                    }});
        main.setOnData([this](const QString &received) { this->received << received; });
    }

    QByteArray path() const
    {
        return QFile::encodeName(sourcePath(QStringLiteral("Haltrix"), QStringLiteral("Undo"),
                                            QCoreApplication::applicationPid()));
    }
    void linkMain()
    {
        main.setLinkTopic(QStringLiteral("Haltrix|Undo"));
        main.setLinkItem(QStringLiteral("Commande"));
        main.setLinkProcess(QCoreApplication::applicationPid());
        main.setLinkMode(DdeClientLink::vbLinkAutomatic);
    }
    bool answered(const QString &poked)
    {
        main.linkPoke(poked);
        return ddetesting::pumpUntil(main, [&] { return !received.isEmpty() && received.last() == poked; });
    }
    void letArrive() { ddetesting::pumpUntil([] { return false; }, 10); }

    DdeSource source;
    QString text;
    DdeClientLink main;
    QStringList received;
};

TEST_F(DdeFloodTest, ConversationsBeyondTheCapAreClosedAndHalfFramesTimeOut)
{
    clock.setIdleStep(0); // the time moves only when the test says
    linkMain();
    std::vector<std::unique_ptr<Connection>> flood;
    for (int i = 0; i < 3 * DdeSource::MaxConversations; ++i) {
        flood.push_back(std::make_unique<Connection>(path()));
        if (i % 2 == 0)
            flood.back()->beginFrame(); // the others say nothing at all
    }
    letArrive();
    EXPECT_EQ(source.conversationCount(), DdeSource::MaxConversations);
    const auto closed = [&] {
        return std::count_if(flood.begin(), flood.end(), [](const auto &c) { return c->closedByTheSource(); });
    };
    EXPECT_EQ(closed(), qsizetype(flood.size()) - (DdeSource::MaxConversations - 1));
    EXPECT_TRUE(answered(QStringLiteral("POS120|2400")));

    clock.advance(FrameTimeoutMs / 1000.0 - 0.5);
    letArrive();
    EXPECT_EQ(source.conversationCount(), DdeSource::MaxConversations) << "dropped before their time";
    clock.advance(1.0);
    letArrive();
    EXPECT_EQ(source.conversationCount(), 1) << "only the main program's link stays";
    EXPECT_EQ(closed(), qsizetype(flood.size()));
    EXPECT_TRUE(answered(QStringLiteral("Undo")));
}

TEST_F(DdeFloodTest, AClientArrivingWhileTheFloodHoldsEveryPlaceGetsInOnceTheHalfFramesTimeOut)
{
    std::vector<std::unique_ptr<Connection>> flood;
    for (int i = 0; i < DdeSource::MaxConversations; ++i) {
        flood.push_back(std::make_unique<Connection>(path()));
        flood.back()->beginFrame();
    }
    letArrive();
    ASSERT_EQ(source.conversationCount(), DdeSource::MaxConversations);
    clock.setIdleStep(0.1); // the link's wait moves the clock past the frames' limit
    const QDateTime before = clock.now();
    linkMain();
    EXPECT_GE(before.msecsTo(clock.now()), FrameTimeoutMs - 500);
    EXPECT_EQ(received, QStringList{QString()});
    EXPECT_TRUE(answered(QStringLiteral("POS0|0")));
}

TEST_F(DdeFloodTest, WithoutAFileDescriptorLeftTheSourcePausesThenTakesTheWaitingOnes)
{
    clock.setIdleStep(0);
    Connection waiting(path());
    // No descriptor left above the lowest free one: the accept fails.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    letArrive();
    const bool paused = !source.accepting();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(paused) << "the source tried again at once";
    letArrive();
    EXPECT_EQ(source.conversationCount(), 0);

    clock.advance(DdeSource::AcceptPauseMs / 1000.0);
    EXPECT_TRUE(source.accepting());
    letArrive();
    EXPECT_EQ(source.conversationCount(), 1);
}
