/*
 * Runs the built cancel button program as a separate process and talks to it over DDE, once for
 * each build in the list at the end. SetUp starts the program on Qt's offscreen platform, each
 * test opens the links it needs, and TearDown kills a program that is still running. Data from the
 * program arrives through the event loop, so the tests pump events until the expected text appears
 * instead of checking at once.
 */
#include "DdeTesting.h"
#include "platform/dde/FormLinks.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "tests/support/TestEnvironment.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

using platform::dde::DdeClientLink;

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
    DdeClientLink position, trial;
    QString positionText;

    void SetUp() override
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CANCELBUTTON_TEST_HOOKS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Has to precede start(), since the process gets its environment when it is launched.
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(CANCELBUTTON_DIR "/%1.sys").arg(QLatin1String(GetParam().name)), {});
        // Only tells that the process runs, not that it listens for DDE yet.
        ASSERT_TRUE(program.waitForStarted());
        position.setOnData([this](const QString &text) { positionText = text; });
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            // Waits for the end so that the QProcess is not destroyed with its process still
            // running.
            program.waitForFinished();
        }
    }

    void link(DdeClientLink &client, const QString &item)
    {
        // Topic and item are set while the link is closed; mode 1 then opens it with both in
        // place.
        client.setLinkMode(0);
        client.setLinkTopic(QLatin1String(GetParam().name) + QStringLiteral("|Undo"));
        client.setLinkItem(item);
        client.setLinkMode(1);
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
    // Text from before the link, which opening it must replace with the program's own, still
    // empty, item.
    DDETool.setText(QStringLiteral("Quit"));
    DDETool.setLinkMode(0);
    DDETool.setLinkTopic(QLatin1String(GetParam().name) + QStringLiteral("|Undo"));
    DDETool.setLinkItem(QStringLiteral("Commande"));
    DDETool.setLinkMode(1); // waits for the program to listen
    EXPECT_EQ(DDETool.text(), QString());
    DDETool.setText(QString());
    // Pokes an empty command, which must not disturb the conversation that follows.
    DDETool.linkPoke();
    link(position, QStringLiteral("Position"));

    link(trial, QStringLiteral("Essai"));
    // The click is poked on one link and its effect is awaited on the other: Undo has to turn up
    // in DDETool.
    trial.linkPoke(QStringLiteral("[Click]"));
    ASSERT_TRUE(ddetesting::pumpUntil([&] { return DDETool.text() == QLatin1String("Undo"); }));
    EXPECT_EQ(changes.last(), QStringLiteral("Undo"));

    // Top comes first, then left, both in twips; the Position item reports them in the same order.
    DDETool.setText(QStringLiteral("POS120|2400"));
    DDETool.linkPoke();
    ASSERT_TRUE(ddetesting::pumpUntil(position, [&] { return positionText == QLatin1String("120|2400"); }))
        << positionText.toStdString();

    DDETool.setText(QString::fromLatin1(GetParam().quit));
    DDETool.linkPoke();
    ASSERT_TRUE(program.waitForFinished(5000));
    // The exit status is checked besides the code, to tell a regular end from a crash.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_P(CancelButtonProcessTest, TheFirstActivationPutsTheWindowInTheCorner)
{
    link(position, QStringLiteral("Position"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry(); // the same offscreen screen
    const int width = 4440 / 15, height = 4605 / 15; // pixels at the offscreen screen's 96 dpi
    // QRect's bottom() and right() name the last pixel inside, hence the + 1. For a 1024 x 768
    // area at the origin the text is 6855|10860, from (768 - 307 - 4) * 15 and (1024 - 296 - 4) *
    // 15.
    const QString corner = QStringLiteral("%1|%2")
                               .arg((area.bottom() + 1 - height - 4) * 15)
                               .arg((area.right() + 1 - width - 4) * 15);
    ASSERT_TRUE(ddetesting::pumpUntil(position, [&] { return positionText == corner; })) << positionText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Builds, CancelButtonProcessTest,
                         testing::Values(Build{"Haltrix", "Quit"}, Build{"Revokel", "qUIT"}),
                         [](const testing::TestParamInfo<Build> &info) { return std::string(info.param.name); });
