#include "DdeTesting.h"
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
