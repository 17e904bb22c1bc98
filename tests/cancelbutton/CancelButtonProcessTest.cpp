#include "DdeTesting.h"
#include "cancelbutton/frmUndo.h"
#include "tests/support/TestEnvironment.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

using platform::dde::DdeClientLink;

struct Build {
    const char *name;
    const char *quit; // the word as this run pokes it
};

void PrintTo(const Build &build, std::ostream *out) { *out << build.name; }

class CancelButtonProcessTest : public testsupport::TestEnvironment, public testing::WithParamInterface<Build> {
protected:
    QProcess program;
    DdeClientLink DDETool, position;
    QString positionText;

    void SetUp() override
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CANCELBUTTON_TEST_HOOKS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(CANCELBUTTON_DIR "/%1.sys").arg(QLatin1String(GetParam().name)), {});
        ASSERT_TRUE(program.waitForStarted());
        position.setOnData([this](const QString &text) { positionText = text; });
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void link(DdeClientLink &client, const QString &item)
    {
        client.setLinkMode(0);
        client.setLinkTopic(QLatin1String(GetParam().name) + QStringLiteral("|Undo"));
        client.setLinkItem(item);
        client.setLinkMode(1);
    }
};

TEST_P(CancelButtonProcessTest, TheMainProgramsConversation)
{
    QString received = QStringLiteral("not yet");
    DDETool.setOnData([&](const QString &text) { received = text; });
    link(DDETool, QStringLiteral("Commande")); // waits for the program to listen
    EXPECT_EQ(received, QString());
    DDETool.linkPoke(QString());
    link(position, QStringLiteral("Position"));

    DDETool.linkExecute(QStringLiteral("[Click]"));
    ASSERT_TRUE(ddetesting::pumpUntil(DDETool, [&] { return received == QLatin1String("Undo"); }));

    DDETool.linkPoke(QStringLiteral("POS120|2400"));
    ASSERT_TRUE(ddetesting::pumpUntil(position, [&] { return positionText == QLatin1String("120|2400"); }))
        << positionText.toStdString();

    DDETool.linkPoke(QString::fromLatin1(GetParam().quit));
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_P(CancelButtonProcessTest, TheFirstActivationPutsTheWindowInTheCorner)
{
    link(position, QStringLiteral("Position"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry(); // the same offscreen screen
    const int width = 4440 / 15, height = 4605 / 15; // pixels at the offscreen screen's 96 dpi
    const QString corner = QStringLiteral("%1|%2")
                               .arg((area.bottom() + 1 - height - 4) * 15)
                               .arg((area.right() + 1 - width - 4) * 15);
    ASSERT_TRUE(ddetesting::pumpUntil(position, [&] { return positionText == corner; })) << positionText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Builds, CancelButtonProcessTest,
                         testing::Values(Build{"Haltrix", "Quit"}, Build{"Revokel", "qUIT"}),
                         [](const testing::TestParamInfo<Build> &info) { return std::string(info.param.name); });
