/*
 * Checks the virtual clock that the tests use in place of real time, and the interval timers that
 * run on it. Time moves when a test calls advance or DoEvents, and the timers that fall due tick
 * within advance, in deadline order.
 */
#include "platform/runtime/App.h"
#include "platform/runtime/Clock.h"
#include "tests/support/TestEnvironment.h"

#include <vector>

using namespace platform::runtime;

class ClockTest : public testsupport::TestEnvironment {};

TEST_F(ClockTest, TimerIsSecondsSinceMidnightOfTheVirtualClock)
{
    EXPECT_DOUBLE_EQ(clock.timer(), 10 * 3600.0);
    clock.advance(1.25);
    // The global clock gives the same time as the fixture's, so code that reads it follows the
    // test.
    EXPECT_DOUBLE_EQ(platform::runtime::clock().timer(), 10 * 3600.0 + 1.25);
}

TEST_F(ClockTest, DoEventsMovesTheVirtualClockByOneIdleStep)
{
    clock.setIdleStep(0.5);
    const double before = clock.timer();
    DoEvents();
    DoEvents();
    EXPECT_DOUBLE_EQ(clock.timer() - before, 1.0);
}

TEST_F(ClockTest, TimersTickInDeadlineOrderAndShortIntervalsRunAtTenMilliseconds)
{
    std::vector<char> ticks;
    IntervalTimer fast([&] { ticks.push_back('f'); });
    IntervalTimer slow([&] { ticks.push_back('s'); });
    fast.setInterval(1);
    slow.setInterval(25);
    fast.setEnabled(true);
    slow.setEnabled(true);
    EXPECT_EQ(fast.effectiveInterval(), 10);
    clock.advance(0.05);
    EXPECT_EQ(std::string(ticks.begin(), ticks.end()), "ffsffsf"); // 10 20 25 30 40 50(s) 50(f)
}

TEST_F(ClockTest, DisabledOrZeroIntervalTimersDoNotTick)
{
    int count = 0;
    IntervalTimer timer([&] { ++count; });
    timer.setEnabled(true); // interval 0
    clock.advance(1);
    // The timer is given a working interval but disabled before time moves, so the second quiet
    // second is due to the disabling alone.
    timer.setInterval(100);
    timer.setEnabled(false);
    clock.advance(1);
    EXPECT_EQ(count, 0);
    timer.setEnabled(true);
    clock.advance(0.35);
    // 350 ms cover the deadlines at 100, 200 and 300 ms, counted from the moment the timer is
    // enabled.
    EXPECT_EQ(count, 3);
}

TEST_F(ClockTest, ATimerStoppedInsideItsTickDoesNotTickAgain)
{
    int count = 0;
    IntervalTimer timer;
    timer.setOnTick([&] {
        ++count;
        timer.setEnabled(false);
    });
    timer.setInterval(10);
    timer.setEnabled(true);
    // One second has room for 100 ticks at this interval, so a count of 1 shows that the stop
    // takes effect at once.
    clock.advance(1);
    EXPECT_EQ(count, 1);
}
