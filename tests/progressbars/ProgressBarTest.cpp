/*
 * Exercises the two progress bars on the virtual clock, from property values through piece widths
 * to painted pixels. Value over Max sets the width of the canvas that holds the fill, and a timer
 * tick repaints it and moves the gloss to the right. When the gloss has passed the end, the timer
 * waits half a second before the gloss comes in again from the left. One fixture template serves
 * both controls, which differ in piece sizes, gloss step and how value zero stops the timer.
 */
#include "progressbars/Pieces.h"
#include "progressbars/Qorv7Bar.h"
#include "progressbars/Qorv7ProgressBar.h"
#include "progressbars/Qorv7ProgressLarge.h"

#include "tests/support/TestEnvironment.h"

#include <memory>

using namespace qorv7bar;
namespace colors = qorv7bar::pieces::colors;

namespace {

// Advances the clock by n ticks of a 1 ms timer (which runs at 10 ms).
template <class Env>
void ticks(Env &env, int n)
{
    // Steps of 10 ms make n steps equal n ticks while the interval is 1. During the 500 ms pause
    // of the gloss this no longer holds.
    for (int i = 0; i < n; ++i)
        env.advance(0.01);
}

} // namespace

template <class Bar>
class BarFixture : public testsupport::TestEnvironment {
protected:
    std::unique_ptr<Bar> bar = std::make_unique<Bar>();

    BarFixture()
    {
        bar->initNew();
        bar->setExtent(3000, 230);
    }
    void tick(int n = 1) { ticks(clock, n); }
};

using ProgressBarTest = BarFixture<Qorv7ProgressBar>;
using ProgressLargeTest = BarFixture<Qorv7ProgressLarge>;

TEST_F(ProgressBarTest, HalfwayTheFillIsHalfTheWidthAndItsRightCapEndsWhereTheFillEnds)
{
    bar->setValue(50);
    EXPECT_DOUBLE_EQ(bar->canvas().Width(), 1500);
    EXPECT_DOUBLE_EQ(bar->imgBase().Width(), 1485);
    // Let the gloss run off and pause, so the next frame shows the caps alone.
    tick(33);
    // The gloss starts at 600 and moves 75 a tick, so tick 32 brings it to 3000 and tick 33 takes
    // it past the end and back to -3330.
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), -3330);
    clock.advance(0.5);
    const QImage &frame = bar->canvas().canvas();
    ASSERT_EQ(frame.width(), 100);
    EXPECT_EQ(frame.pixel(99, 8), colors::fillEdge); // the cap's outer column, 1500 less its 285
    EXPECT_EQ(frame.pixel(98, 8), colors::fill);
    EXPECT_EQ(frame.pixel(0, 8), colors::fillEdge);  // the left cap
    EXPECT_EQ(frame.pixel(50, 3), colors::fillBand);
    EXPECT_EQ(frame.pixel(50, 13), colors::line);

    const QImage shown = bar->renderImage();
    ASSERT_EQ(shown.size(), QSize(200, 15));
    EXPECT_EQ(shown.pixel(25, 9), colors::fill);       // the fill over the track
    EXPECT_EQ(shown.pixel(150, 5), colors::trackBody); // the empty track beyond it
    EXPECT_EQ(shown.pixel(150, 0), colors::trackTop);
    EXPECT_EQ(shown.pixel(199, 5), colors::trackEdge); // its right end
}

TEST_F(ProgressBarTest, ValueZeroShowsTheEmptyTrackAndStopsTheAnimation)
{
    bar->setValue(40);
    tick(3);
    bar->setValue(0);
    EXPECT_FALSE(bar->timer().enabled());
    EXPECT_FALSE(bar->imgBase().Visible());
    const QImage shown = bar->renderImage();
    for (int x = 2; x < 199; x += 7)
        EXPECT_EQ(shown.pixel(x, 5), colors::trackBody) << x;
}

TEST_F(ProgressBarTest, AValueAboveMaxStoresMaxAndKeepsTheWidthsItWasGivenUntilTheNextUpdate)
{
    bar->setValue(150);
    EXPECT_TRUE(bar->timer().enabled());
    // 150 of 100 gives one and a half times 3000. The widths must be checked before getProperty,
    // because reading Value sets them again from the stored 100.
    EXPECT_DOUBLE_EQ(bar->canvas().Width(), 4500);
    EXPECT_DOUBLE_EQ(bar->imgBase().Width(), 4485);
    EXPECT_EQ(bar->getProperty(dispidValue).toLong(), 100); // reading is a width update
    EXPECT_DOUBLE_EQ(bar->canvas().Width(), 3000);
}

TEST_F(ProgressBarTest, TheGlossAdvancesAndAfterPassingTheEndPausesHalfASecondAndComesBackFromTheLeft)
{
    bar->setValue(70);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), 600);
    tick(1);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), 675);
    tick(31);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), 3000);
    EXPECT_EQ(bar->timer().interval(), 1);
    tick(1);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), -3330);
    EXPECT_EQ(bar->timer().interval(), 500);
    // 0.49 s ends just short of the 500 ms deadline. The last 10 ms bring the tick, which moves
    // the gloss by 75 and returns the interval to 1.
    clock.advance(0.49);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), -3330);
    clock.advance(0.01);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), -3255);
    EXPECT_EQ(bar->timer().interval(), 1);
}

TEST_F(ProgressBarTest, TheControlKeepsItsOwnHeight)
{
    bar->setExtent(4000, 500);
    EXPECT_DOUBLE_EQ(bar->Height(), 230);
    // The back piece leaves 15 twips, one pixel, for the right end: 4000 less 15 is 3985.
    EXPECT_DOUBLE_EQ(bar->imgBack().Width(), 3985);
    EXPECT_DOUBLE_EQ(bar->imgBackRight().Left(), 3985);
}

TEST_F(ProgressBarTest, ATickWithMaxZeroOrBelowDrawsNothingAndRaisesNothing)
{
    for (const int32_t max : {0, -100}) {
        // A new bar per case starts with an empty picture, so a frame drawn in spite of the bad
        // Max would show. Its timer runs on the fixture's clock, which is why tick reaches it.
        auto fresh = std::make_unique<Qorv7ProgressBar>();
        fresh->initNew();
        fresh->setExtent(3000, 230);
        fresh->setValue(50);
        fresh->setMax(max); // the width rule fails quietly
        EXPECT_NO_THROW(tick(5)) << max;
        EXPECT_TRUE(fresh->imgBase().Picture().isNothing()) << max;
    }
}

TEST_F(ProgressBarTest, OneHundredthOfMaxAnimatesLikeAnyOtherValue)
{
    bar->setMax(200);
    // 2 of 200 is one percent, and the gloss still moves by a full step, from 600 to 675.
    bar->setValue(2);
    EXPECT_TRUE(bar->timer().enabled());
    tick(1);
    EXPECT_TRUE(bar->imgBase().Visible());
    EXPECT_FALSE(bar->imgBase().Picture().isNothing());
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), 675);
}

TEST_F(ProgressBarTest, PropertiesByDispatchIdentifierAndThroughTheTextForm)
{
    QStringList changed;
    bar->setPropertyChangedHandler([&](const QString &name) { changed.append(name); });
    bar->letProperty(dispidMax, int32_t(400));
    bar->letProperty(dispidValue, QStringLiteral("100")); // converted as the runtime converts
    EXPECT_EQ(changed, (QStringList{QStringLiteral("Max"), QStringLiteral("Value")}));
    EXPECT_DOUBLE_EQ(bar->canvas().Width(), 750);

    const QString text = bar->save().toText();
    EXPECT_EQ(text, QStringLiteral("Max = 400\nValue = 100\n"));
    Qorv7ProgressBar restored;
    // The saved text has no extent, so the restored bar is sized by hand; 100 of 400 then gives
    // 750, a quarter of 3000.
    restored.setExtent(3000, 230);
    restored.load(platform::controls::PropertyBag::fromText(text));
    EXPECT_EQ(restored.getProperty(dispidMax).toLong(), 400);
    EXPECT_EQ(restored.getProperty(dispidValue).toLong(), 100);
    EXPECT_DOUBLE_EQ(restored.canvas().Width(), 750);
    EXPECT_TRUE(restored.timer().enabled()); // restored values animate from the first tick

    // Back at the defaults, Max 100 and Value 0, neither property is written, so the saved bag is
    // empty.
    bar->letProperty(dispidMax, int32_t(100));
    bar->letProperty(dispidValue, int32_t(0));
    EXPECT_TRUE(bar->save().isEmpty());
}

TEST_F(ProgressLargeTest, ValueZeroHidesTheFillAndTheNextTickStopsTheTimer)
{
    EXPECT_DOUBLE_EQ(bar->Height(), 375);
    bar->setValue(30);
    tick(2);
    bar->setValue(0);
    EXPECT_FALSE(bar->imgBase().Visible());
    // The smaller bar stops its timer inside setValue; this one leaves the stop to the next tick.
    EXPECT_TRUE(bar->timer().enabled());
    tick(1);
    EXPECT_FALSE(bar->timer().enabled());
}

TEST_F(ProgressLargeTest, LargerPiecesAndALongerGlossStep)
{
    bar->setExtent(3000, 900);
    EXPECT_DOUBLE_EQ(bar->Height(), 375);
    EXPECT_DOUBLE_EQ(bar->imgBack().Width(), 2970);
    EXPECT_DOUBLE_EQ(bar->imgBackRight().Left(), 2970);
    EXPECT_DOUBLE_EQ(bar->imgBarRight().Width(), 405);
    bar->setValue(50);
    tick(1);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), 700);
    // The step is 100 a tick: 24 ticks take the gloss from 600 to 3000, which is not yet past the
    // end, and the 25th sends it to -4140.
    tick(23);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), 3000);
    tick(1);
    EXPECT_DOUBLE_EQ(bar->imgCrystal().Left(), -4140);
    EXPECT_EQ(bar->timer().interval(), 500);
    const QImage &frame = bar->canvas().canvas();
    EXPECT_EQ(frame.pixel(99, 12), colors::fillEdge); // the 27-pixel right cap ends at 1500 twips
}
