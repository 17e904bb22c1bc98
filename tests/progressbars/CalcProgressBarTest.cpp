/*
 * Follows the gauge as the value it shows glides tick by tick towards a target. A new value
 * normally becomes the target and picks green or red at once by comparison with the limit; the
 * virtual clock then moves the shown value until it rests. Value gives what is shown and
 * TargetValue where it is going. The fixture leaves a new gauge with its first glide, to 50, still
 * to run, so tests that need a settled start call rest first.
 */
#include "progressbars/Pieces.h"
#include "progressbars/Qorv7Bar.h"
#include "progressbars/Qorv7CalcProgressBar.h"

#include "tests/support/TestEnvironment.h"

#include <memory>
#include <vector>

using namespace qorv7bar;
namespace colors = qorv7bar::pieces::colors;

class CalcProgressBarTest : public testsupport::TestEnvironment {
protected:
    std::unique_ptr<Qorv7CalcProgressBar> gauge = std::make_unique<Qorv7CalcProgressBar>();

    CalcProgressBarTest()
    {
        gauge->setExtent(3000, 225);
        gauge->initNew();
    }
    // The values shown tick by tick until the glide rests.
    std::vector<int> glide()
    {
        std::vector<int> shown;
        // The cap of 1000 ticks ends the loop even if a glide does not come to rest. A gauge
        // already at rest gives an empty list, so callers that use front or back must set a new
        // target first.
        for (int i = 0; i < 1000 && gauge->gliding(); ++i) {
            clock.advance(0.01);
            shown.push_back(gauge->Value());
        }
        return shown;
    }
    void rest() { glide(); }
};

TEST_F(CalcProgressBarTest, ANewGaugeGlidesTo50InGreenWithASteepStepAndOneTickPastTheTarget)
{
    EXPECT_EQ(gauge->Limit(), 80);
    // The step is the target divided by 20, here 2.5 taken up to 3. Seventeen steps reach 51, and
    // the tick after that settles on 50.
    const std::vector<int> expected{3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 48, 51, 50};
    EXPECT_EQ(glide(), expected);
    EXPECT_FALSE(gauge->RedMode());
    EXPECT_DOUBLE_EQ(gauge->barmainGr().Width(), 1500);
    const QImage shown = gauge->renderImage();
    EXPECT_EQ(shown.pixel(50, 10), colors::gaugeGreen);
    EXPECT_EQ(shown.pixel(50, 3), colors::gaugeLight);
    EXPECT_EQ(shown.pixel(150, 10), colors::gaugeEmpty);
    EXPECT_EQ(shown.pixel(150, 14), colors::gaugeBottom);
    EXPECT_EQ(shown.pixel(199, 10), colors::gaugeOff);
    EXPECT_EQ(shown.pixel(0, 10), colors::gaugeEnd);
}

TEST_F(CalcProgressBarTest, TheLimitTurnsTheGaugeRedAtOnceAndBackToGreen)
{
    gauge->setLimit(91);
    rest();
    gauge->setValue(90);
    EXPECT_FALSE(gauge->RedMode());
    // The step depends on the target, not on the distance: going from 50 to 90 moves by 5,
    // although only 40 are left.
    EXPECT_EQ(glide().front(), 55); // 90 / 20 rounds to 5
    gauge->setValue(91);
    EXPECT_TRUE(gauge->RedMode()); // before the first step
    EXPECT_EQ(gauge->barmainGr().Picture(), pieces::gaugeRedFill());
    EXPECT_EQ(glide(), (std::vector<int>{95, 91}));
    EXPECT_EQ(gauge->renderImage().pixel(100, 10), colors::gaugeRed);
    EXPECT_EQ(gauge->renderImage().pixel(0, 10), colors::gaugeRedEnd);

    gauge->setValue(50);
    // The colour follows the target, so the gauge is green again while it still shows 91.
    EXPECT_FALSE(gauge->RedMode());
    const std::vector<int> down = glide();
    EXPECT_EQ(down.front(), 88); // down by 3
    EXPECT_EQ(down.back(), 50);
    EXPECT_EQ(gauge->renderImage().pixel(50, 10), colors::gaugeGreen);
}

TEST_F(CalcProgressBarTest, FullShowsTheRedRightEndAndEmptyAStubWithTheEmptyEnds)
{
    rest();
    gauge->setValue(100);
    rest();
    EXPECT_EQ(gauge->barright().Picture(), pieces::gaugeRedRight());
    EXPECT_EQ(gauge->renderImage().pixel(199, 10), colors::gaugeRedEnd);
    gauge->setValue(0);
    rest();
    // An empty gauge keeps a fill of 15 twips, one pixel, instead of a width of zero.
    EXPECT_DOUBLE_EQ(gauge->barmainGr().Width(), 15);
    EXPECT_EQ(gauge->barright().Picture(), pieces::gaugeRightOff());
    EXPECT_EQ(gauge->barLeft().Picture(), pieces::gaugeLeft());
}

TEST_F(CalcProgressBarTest, LimitsAndRangeAreClamped)
{
    const struct {
        DispId id;
        int32_t assigned;
        DispId readBack;
        int32_t stored;
    } cases[] = {
        {dispidCalcLimit, 0, dispidCalcLimit, 1},
        {dispidCalcLimit, 150, dispidCalcLimit, 99},
        {dispidCalcMax, 0, dispidCalcMax, 1},
        {dispidCalcMin, 1, dispidCalcMin, 0},   // Min may not reach Max
        {dispidCalcMax, 200, dispidCalcMax, 200},
        {dispidCalcMin, 30, dispidCalcMin, 30},
        {dispidCalcMax, 10, dispidCalcMax, 31}, // Max stays above Min
        {dispidCalcMin, 40, dispidCalcMin, 30},
        {dispidCalcMin, -5, dispidCalcMin, 0},
    };
    // The rows share one gauge and must run in this order. Max 10 becomes 31 because an earlier
    // row stored Min 30, and the Min 40 that follows is held to 30, one below that Max.
    for (const auto &c : cases) {
        gauge->letProperty(c.id, c.assigned);
        EXPECT_EQ(gauge->getProperty(c.readBack).toLong(), c.stored) << c.assigned;
    }
}

TEST_F(CalcProgressBarTest, TheSamePercentageChangesNothingVisibleAndLeavesTheGlideAlone)
{
    rest();
    gauge->setMax(1000);
    gauge->setValue(500);
    rest();
    ASSERT_EQ(gauge->Value(), 500);
    gauge->setValue(800);
    clock.advance(0.01);
    const int32_t during = gauge->Value();
    // With Max at 1000 one percent is 10 units. If 540 were shown, 542 would still be 54 percent,
    // so the shown value jumps there while the glide keeps its target of 800.
    gauge->setValue(during + 2); // rounds to the same percent
    EXPECT_EQ(gauge->Value(), during + 2);
    EXPECT_EQ(gauge->TargetValue(), 800);
    rest();
    EXPECT_EQ(gauge->Value(), 800);
}

TEST_F(CalcProgressBarTest, AGlideNeverComesToRestOutsideANewRange)
{
    rest();
    gauge->setValue(90);
    clock.advance(0.01);
    // One tick took the gauge from 50 to 55, so a Max of 60 falls between the shown value and the
    // target of 90, and both must end at 60.
    gauge->setMax(60); // the value shown is below, the target above
    rest();
    EXPECT_EQ(gauge->Value(), 60);
    EXPECT_EQ(gauge->TargetValue(), 60);

    gauge->setValue(0);
    clock.advance(0.01);
    gauge->setMin(20);
    rest();
    EXPECT_EQ(gauge->Value(), 20);
}

TEST_F(CalcProgressBarTest, PropertiesSaveInTheirOrderAndARestoredGaugeGlidesFromZero)
{
    gauge->letProperty(dispidCalcLimit, int32_t(91));
    gauge->letProperty(dispidCalcMin, int32_t(10));
    gauge->letProperty(dispidCalcMax, int32_t(500));
    rest();
    gauge->letProperty(dispidCalcValue, int32_t(400));
    rest();
    const QString text = gauge->save().toText();
    EXPECT_EQ(text, QStringLiteral("Max = 500\nMin = 10\nLimit = 91\nValue = 400\n"));

    Qorv7CalcProgressBar restored;
    restored.setExtent(3000, 225);
    restored.load(platform::controls::PropertyBag::fromText(text));
    // The shown value starts at 0, below the restored Min of 10; the saved 400 becomes the target.
    EXPECT_EQ(restored.Value(), 0);
    EXPECT_EQ(restored.TargetValue(), 400);
    EXPECT_TRUE(restored.gliding());
    // The glide helper watches the fixture's gauge, so the restored one needs its own loop.
    for (int i = 0; i < 100 && restored.gliding(); ++i)
        clock.advance(0.01);
    EXPECT_EQ(restored.Value(), 400);
    EXPECT_EQ(restored.Limit(), 91);
}
