// The one clock of the process. Waits and timers read it instead of the system
// clock, so a test installs a VirtualClock and thirty seconds pass in no time.
//
// Timer semantics follow the form runtime: an interval below 10 ms runs at 10 ms,
// an interval of 0 or a disabled timer does not tick, and a tick never reenters
// the same timer's handler.
#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace platform::runtime {

class IntervalTimer;

class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since midnight, with fractions (the runtime's Timer function).
    double timer() const;
    virtual QDateTime now() const = 0;

    // Called by DoEvents after the window messages ran: a virtual clock moves on here.
    virtual void idle() {}

    // Lets up to `seconds` of real time pass between the polls of a wait, so that
    // a wait does not keep a processor busy. The system clock sleeps; a virtual
    // clock does nothing, its DoEvents steps move it.
    virtual void rest(double seconds) { (void)seconds; }

protected:
    friend class IntervalTimer;
    friend void setClock(Clock *clock);
    virtual void startTimer(IntervalTimer &timer) = 0;
    virtual void stopTimer(IntervalTimer &timer) = 0;
};

// The real clock; timers tick from the Qt event loop.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    void rest(double seconds) override;

protected:
    void startTimer(IntervalTimer &timer) override;
    void stopTimer(IntervalTimer &timer) override;
};

// A clock that moves only when told: advance() fires every timer that falls due,
// in order of their deadlines. Each idle() (one DoEvents) moves it by idleStep.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    ~VirtualClock() override;

    QDateTime now() const override;
    void idle() override;

    void advance(double seconds);
    void setIdleStep(double seconds) { idleStep_ = seconds; }
    double idleStep() const { return idleStep_; }

protected:
    void startTimer(IntervalTimer &timer) override;
    void stopTimer(IntervalTimer &timer) override;

private:
    struct State;
    std::unique_ptr<State> state_;
    double idleStep_ = 0.01;
};

Clock &clock();
// Installs a clock for the whole process (nullptr restores the system clock).
// Timers running at that moment move to the new clock.
void setClock(Clock *clock);

// A repeating timer on the process clock.
class IntervalTimer {
public:
    explicit IntervalTimer(std::function<void()> onTick = {});
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer &) = delete;
    IntervalTimer &operator=(const IntervalTimer &) = delete;

    void setOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }
    // Milliseconds as given; the effective interval is at least 10 ms.
    void setInterval(int milliseconds);
    int interval() const { return interval_; }
    int effectiveInterval() const { return interval_ < 10 ? 10 : interval_; }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    bool running() const { return enabled_ && interval_ > 0; }

    // Called by the clock.
    void tick();
    void *clockData = nullptr;

private:
    void restart();

    std::function<void()> onTick_;
    int interval_ = 0;
    bool enabled_ = false;
    bool inTick_ = false;
    Clock *runningOn_ = nullptr;

    friend void setClock(Clock *);
};

} // namespace platform::runtime
