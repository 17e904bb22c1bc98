// The built cancel window on a real X server with a window manager, driven from
// outside as a user would: where it sits, its rounded shape, that it stays above,
// a click on its button that reaches the main program as "Undo", and a "POS" move.
// Pictures of the screen are taken by the test's own tool, never by the program.
#include "CancelProcess.h"
#include "XSession.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QMap>

using platform::dde::DdeClientLink;
using xsession::Geometry;
namespace cp = cancelprocess;

class CancelButtonXTest : public testsupport::TestEnvironment, public testing::WithParamInterface<const char *> {
protected:
    xsession::XSession screen;
    QProcess program;
    DdeClientLink main;
    QStringList received;
    QString window; // the X window of the cancel window

    void SetUp() override
    {
        if (const std::optional<QString> missing = screen.start())
            GTEST_SKIP() << missing->toStdString();
        main.setOnData([this](const QString &text) { received << text; });
        cp::start(program, QLatin1String(GetParam()), cp::asChild(), screen.environment());
        cp::link(main, QLatin1String(GetParam()), program.processId());
        const std::optional<QString> found =
            screen.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                   QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                   QString::number(program.processId())});
        ASSERT_TRUE(found) << "the cancel window never showed";
        window = found->split(QLatin1Char('\n'), Qt::SkipEmptyParts).last();
    }
    void TearDown() override { cp::stop(program); }

    std::optional<Geometry> geometry() const
    {
        const std::optional<QString> shell = screen.run(
            QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        if (!shell)
            return std::nullopt;
        QMap<QString, int> values; // lines "X=724" and so on
        for (const QString &line : shell->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            values[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
        return Geometry{values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                        values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT"))};
    }
    // Whether the window comes to `expected` within a few seconds.
    ::testing::AssertionResult comesTo(const Geometry &expected) const
    {
        std::optional<Geometry> last;
        if (ddetesting::pumpUntil([&] { return (last = geometry()) && *last == expected; }, 300))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "expected " << expected.x << ',' << expected.y << ' '
                                                     << expected.width << 'x' << expected.height;
        if (last)
            failure << ", is " << last->x << ',' << last->y << ' ' << last->width << 'x' << last->height;
        return failure;
    }
};

// 4440 x 4605 twips are 296 x 307 pixels at 96 dpi; openbox leaves the whole screen as the work area.
constexpr int WindowWidth = 296, WindowHeight = 307;
const Geometry Corner{xsession::XSession::Width - WindowWidth - 4, xsession::XSession::Height - WindowHeight - 4,
                      WindowWidth, WindowHeight};

TEST_P(CancelButtonXTest, TheWindowSitsRoundedInTheCornerAboveTheOthers)
{
    ASSERT_TRUE(comesTo(Corner));
    const std::optional<QString> state =
        screen.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")});
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << state->toStdString();

    const QString picture = scratch(QStringLiteral("screen.png"));
    ASSERT_TRUE(screen.run(QStringLiteral(GRAB_SCREEN_PATH), {picture}));
    const QImage shot(picture);
    ASSERT_FALSE(shot.isNull());
    const QRgb root = shot.pixel(10, 10);
    EXPECT_EQ(shot.pixel(Corner.x + 2, Corner.y + 2), root) << "the corners are cut off";
    EXPECT_EQ(shot.pixel(Corner.x + WindowWidth - 3, Corner.y + WindowHeight - 3), root);
    EXPECT_NE(shot.pixel(Corner.x + WindowWidth / 2, Corner.y + WindowHeight / 2), root);
    EXPECT_NE(shot.pixel(Corner.x + WindowWidth / 2, Corner.y + 2), root) << "the edges stay";
}

TEST_P(CancelButtonXTest, AClickOnTheButtonSendsUndoAndPosMovesTheWindow)
{
    ASSERT_TRUE(comesTo(Corner));
    ASSERT_TRUE(screen.run(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                            QString::number(Corner.x + WindowWidth / 2), QString::number(Corner.y + WindowHeight / 2),
                            QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(ddetesting::pumpUntil(main, [&] { return !received.isEmpty() && received.last() == "Undo"; }))
        << received.join(QLatin1Char('|')).toStdString();

    main.linkPoke(QStringLiteral("POS120|2400"));
    EXPECT_TRUE(comesTo({2400 / 15, 120 / 15, WindowWidth, WindowHeight}));

    main.linkPoke(QStringLiteral("Quit"));
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, CancelButtonXTest, testing::Values("Haltrix", "Revokel"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
