#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

#include "platform/runtime/Error.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class TimerTest : public testsupport::TestEnvironment {
protected:
    TimerTest()
    {
        timer.onTimer = [this] { ++ticks; };
    }

    Form form;
    Timer &timer = form.add<Timer>(QStringLiteral("Timer1"));
    int ticks = 0;
};

} // namespace

TEST_F(TimerTest, TicksOnTheVirtualClockOnlyWhileTheFormIsLoaded)
{
    timer.setInterval(100);
    clock.advance(1);
    EXPECT_EQ(ticks, 0); // not loaded yet
    form.load();
    clock.advance(1);
    EXPECT_EQ(ticks, 10);
    timer.setEnabled(false);
    clock.advance(1);
    EXPECT_EQ(ticks, 10);
    timer.setEnabled(true);
    clock.advance(0.25);
    EXPECT_EQ(ticks, 12);
    form.unload();
    clock.advance(1);
    EXPECT_EQ(ticks, 12);
}

TEST_F(TimerTest, ShortIntervalsRunAtTenMillisecondsAndZeroStops)
{
    form.load();
    struct Case {
        int interval;
        int ticksInOneSecond;
    };
    for (const Case &c : {Case{1, 100}, Case{9, 100}, Case{10, 100}, Case{250, 4}, Case{0, 0}}) {
        ticks = 0;
        timer.setInterval(c.interval);
        clock.advance(1);
        EXPECT_EQ(ticks, c.ticksInOneSecond) << c.interval;
    }
    EXPECT_THROW(timer.setInterval(-1), platform::runtime::Error);
    form.unload();
}
