/*
 * Runs the waiting bar on the virtual clock and reads back its piece positions, timer state and
 * painted pixels. The fixture builds a bar 3000 twips wide, which is 200 pixels, and the tests
 * move time on by timer ticks. Enable starts the highlight and Pause holds it, while a bar that
 * isn't enabled drops its timer at the next tick. Positions are in twips, and the canvas is half
 * as wide as the control.
 */
#include "progressbars/Pieces.h"
#include "progressbars/Qorv7Bar.h"
#include "progressbars/Qorv7BarWait.h"

#include "tests/support/TestEnvironment.h"

#include <memory>

using namespace qorv7bar;
namespace colors = qorv7bar::pieces::colors;

class BarWaitTest : public testsupport::TestEnvironment {
protected:
    std::unique_ptr<Qorv7BarWait> bar = std::make_unique<Qorv7BarWait>();

    BarWaitTest()
    {
        bar->initNew();
        bar->setExtent(3000, 255);
    }
    void tick(int n = 1)
    {
        // One advance of 10 ms gives one tick, since a timer interval of 1 runs at 10 ms.
        for (int i = 0; i < n; ++i)
            clock.advance(0.01);
    }
    double highlight() const { return bar->imgCrystal().Left(); }
};

TEST_F(BarWaitTest, TheHostsSizeIsRaisedToTheMinimumAndTheHeightIsFixed)
{
    bar->setExtent(400, 500);
    EXPECT_DOUBLE_EQ(bar->Width(), 650);
    EXPECT_DOUBLE_EQ(bar->Height(), 255);
    EXPECT_DOUBLE_EQ(bar->imgBarBackMid().Width(), 75);
    // The right piece starts 335 twips before the end of the bar: 315 at the least width of 650,
    // 2665 at 3000.
    EXPECT_DOUBLE_EQ(bar->imgBarBackRight().Left(), 315);
    EXPECT_DOUBLE_EQ(bar->imgBase().Width(), 630);
    EXPECT_DOUBLE_EQ(bar->canvas().Width(), 325);
}

TEST_F(BarWaitTest, ANewBarStopsItsTimerAtTheFirstTickAndShowsTheWholeTrack)
{
    EXPECT_TRUE(bar->timer().enabled());
    tick();
    EXPECT_FALSE(bar->timer().enabled());
    EXPECT_TRUE(bar->imgBarBackRight().Visible());
    const QImage shown = bar->renderImage();
    EXPECT_EQ(shown.pixel(198, 5), colors::trackEdge); // the rounded right end, 2665 to 2980 twips
    EXPECT_EQ(shown.pixel(185, 5), colors::trackBody);
    EXPECT_EQ(shown.pixel(100, 6), colors::trackBody);
}

TEST_F(BarWaitTest, TheHighlightRunsFromMinus2000AndRestartsThereAfterEachSwitchOn)
{
    bar->setEnable(true);
    EXPECT_DOUBLE_EQ(highlight(), -2000);
    tick(10);
    EXPECT_DOUBLE_EQ(highlight(), -1700);
    EXPECT_FALSE(bar->imgBarBackRight().Visible());
    EXPECT_DOUBLE_EQ(bar->imgBase().Width(), 2950);
    EXPECT_DOUBLE_EQ(bar->imgBackRight().Left(), 2965);
    bar->setEnable(false);
    EXPECT_DOUBLE_EQ(highlight(), -2000);
    // Switching off resets the highlight at once, but the idle track and the stopped timer come
    // with the next tick.
    tick();
    EXPECT_TRUE(bar->imgBarBackRight().Visible());
    EXPECT_FALSE(bar->timer().enabled());
    bar->setEnable(true);
    tick(3);
    EXPECT_DOUBLE_EQ(highlight(), -1910);
}

TEST_F(BarWaitTest, TheHighlightWrapsAccordingToTheWidth)
{
    // The highlight moves 30 a tick from -2000 and wraps once it passes the limit.
    const struct {
        // Above 4000 twips the limit is the width less 3200, so 6000 gives 2800 and 4001 gives
        // 801; up to 4000 it is the width itself.
        double width;
        double limit;
        double lastBeforeWrap;
    } cases[] = {{6000, 2800, 2800}, {4001, 801, 790}, {4000, 4000, 4000}, {3000, 3000, 2980}};
    for (const auto &c : cases) {
        bar->setExtent(c.width, 255);
        bar->setEnable(true);
        // The cast drops the part step: for 801, 2801 / 30 gives 93 ticks, which reach 790, and
        // the next step to 820 passes the limit. Landing exactly on 2800 does not wrap.
        tick(int((c.limit + 2000) / 30));
        EXPECT_DOUBLE_EQ(highlight(), c.lastBeforeWrap) << c.width;
        tick();
        EXPECT_DOUBLE_EQ(highlight(), -1600) << c.width;
        EXPECT_EQ(bar->timer().interval(), 1);
        // Switching off puts the highlight back at -2000, the start that the next case's tick
        // count assumes.
        bar->setEnable(false);
    }
}

TEST_F(BarWaitTest, TheHighlightIsGreenOnTheTrack)
{
    bar->setEnable(true);
    // A tick paints first and moves afterwards, so 63 ticks leave the highlight at -110 while the
    // frame still shows it at -140.
    tick(63); // painted last at -140 twips: its middle near 48 pixels of the canvas
    const QImage &frame = bar->canvas().canvas();
    ASSERT_EQ(frame.width(), 100);
    const QColor middle = frame.pixelColor(48, 8);
    EXPECT_GT(middle.green(), middle.red() + 80);
    EXPECT_EQ(frame.pixel(48, 1), colors::trackTop); // the track's top edge, above the highlight
    const QImage shown = bar->renderImage();
    const QColor onScreen = shown.pixelColor(97, 9); // the canvas shown twice as wide
    EXPECT_GT(onScreen.green(), onScreen.red() + 80);
}

TEST_F(BarWaitTest, PauseFreezesTheHighlightAndResumesIt)
{
    bar->setEnable(true);
    tick(5);
    bar->setPause(true);
    tick(20);
    EXPECT_DOUBLE_EQ(highlight(), -1850);
    bar->setPause(false);
    tick(1);
    EXPECT_DOUBLE_EQ(highlight(), -1820);
}

TEST_F(BarWaitTest, AFormSavedWhileRunningStoresEnableOnlyAndRestoresRunning)
{
    bar->letProperty(dispidEnable, true);
    const QString text = bar->save().toText();
    EXPECT_EQ(text, QStringLiteral("Enable = True\n"));

    Qorv7BarWait restored;
    restored.setExtent(3000, 255);
    restored.load(platform::controls::PropertyBag::fromText(text));
    EXPECT_TRUE(restored.getProperty(dispidEnable).toBool());
    EXPECT_FALSE(restored.getProperty(dispidPause).toBool());
    // Both bars run on the fixture's clock. An idle bar would have stopped its timer at the first
    // of these ticks.
    tick(2);
    EXPECT_TRUE(restored.timer().enabled());
    EXPECT_FALSE(restored.imgBarBackRight().Visible());
}
