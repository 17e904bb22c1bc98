#include "DdeTesting.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>

using namespace platform::dde;

class DdeProcessTest : public testsupport::TestEnvironment {};

TEST_F(DdeProcessTest, AClientTalksToASourceInAnotherProcess)
{
    QProcess peer;
    peer.start(QStringLiteral(DDE_PEER_PATH), {QStringLiteral("Pair"), QStringLiteral("Essai")});
    ASSERT_TRUE(peer.waitForStarted());

    // The peer is still starting: opening the link waits for it.
    DdeClientLink client;
    QStringList received;
    client.setOnData([&](const QString &text) { received << text; });
    client.setLinkProcess(peer.processId());
    client.setLinkTopic(QStringLiteral("Pair|Essai"));
    client.setLinkItem(QStringLiteral("Echo"));
    client.setLinkMode(DdeClientLink::vbLinkAutomatic);
    EXPECT_EQ(received, QStringList{QStringLiteral("ready")});

    client.linkPoke(QStringLiteral("é|1"));
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return received.size() == 2; }));
    EXPECT_EQ(received.last(), QStringLiteral("echo:é|1"));

    bool closed = false;
    client.setOnClose([&] { closed = true; });
    client.linkExecute(QStringLiteral("quit"));
    ASSERT_TRUE(peer.waitForFinished(5000));
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0);
    ASSERT_TRUE(ddetesting::pumpUntil(client, [&] { return closed; }));
}

// A link waits for a source that is still starting, not for one whose process ended.
TEST_F(DdeProcessTest, ALinkToAProcessThatEndedFailsAtOnce)
{
    QProcess peer;
    peer.start(QStringLiteral(DDE_PEER_PATH), {}); // ends at once without its arguments
    ASSERT_TRUE(peer.waitForStarted());
    const qint64 process = peer.processId();
    ASSERT_TRUE(peer.waitForFinished(5000));

    DdeClientLink client;
    client.setLinkProcess(process);
    client.setLinkTopic(QStringLiteral("Pair|Essai"));
    client.setLinkItem(QStringLiteral("Echo"));
    clock.setIdleStep(1.0);
    const QDateTime before = clock.now();
    try {
        client.setLinkMode(DdeClientLink::vbLinkAutomatic);
        ADD_FAILURE() << "a link to an ended process opened";
    } catch (const platform::runtime::Error &error) {
        EXPECT_EQ(error.number(), platform::runtime::DdeMethodFailed);
        EXPECT_TRUE(error.description().contains(QStringLiteral("s'est arrêtée"))) << error.description().toStdString();
    }
    EXPECT_LT(before.msecsTo(clock.now()), client.linkTimeout() * 100);
}
