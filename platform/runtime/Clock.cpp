#include "Clock.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>
#include <set>

namespace platform::runtime {

namespace {

SystemClock &systemClock()
{
    static SystemClock instance;
    return instance;
}

Clock *currentClock = nullptr;

std::set<IntervalTimer *> &runningTimers()
{
    static std::set<IntervalTimer *> timers;
    return timers;
}

} // namespace

double Clock::timer() const
{
    const QTime time = now().time();
    return time.msecsSinceStartOfDay() / 1000.0;
}

// --- system clock --------------------------------------------------------

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

void SystemClock::rest(double seconds)
{
    // Short enough that the window answers at once, long enough to idle.
    constexpr double longestRest = 0.01;
    if (seconds > 0)
        QThread::usleep((unsigned long)(std::min(seconds, longestRest) * 1e6));
}

void SystemClock::startTimer(IntervalTimer &timer)
{
    auto *qtimer = new QTimer;
    qtimer->setTimerType(Qt::PreciseTimer);
    qtimer->setInterval(timer.effectiveInterval());
    QObject::connect(qtimer, &QTimer::timeout, [&timer] { timer.tick(); });
    qtimer->start();
    timer.clockData = qtimer;
}

void SystemClock::stopTimer(IntervalTimer &timer)
{
    auto *qtimer = static_cast<QTimer *>(timer.clockData);
    timer.clockData = nullptr;
    if (qtimer) {
        qtimer->stop();
        qtimer->deleteLater();
    }
}

// --- virtual clock -------------------------------------------------------

struct VirtualClock::State {
    QDateTime start;
    double elapsedMs = 0;
    std::multimap<double, IntervalTimer *> deadlines;

    void schedule(IntervalTimer &timer, double at)
    {
        deadlines.emplace(at, &timer);
    }

    void unschedule(IntervalTimer &timer)
    {
        for (auto it = deadlines.begin(); it != deadlines.end();) {
            if (it->second == &timer)
                it = deadlines.erase(it);
            else
                ++it;
        }
    }
};

VirtualClock::VirtualClock(QDateTime start) : state_(std::make_unique<State>())
{
    state_->start = std::move(start);
}

VirtualClock::~VirtualClock()
{
    if (currentClock == this)
        setClock(nullptr);
}

QDateTime VirtualClock::now() const
{
    return state_->start.addMSecs(qint64(state_->elapsedMs));
}

void VirtualClock::idle() { advance(idleStep_); }

void VirtualClock::advance(double seconds)
{
    const double target = state_->elapsedMs + seconds * 1000.0;
    while (!state_->deadlines.empty() && state_->deadlines.begin()->first <= target) {
        auto first = state_->deadlines.begin();
        const double at = first->first;
        IntervalTimer *timer = first->second;
        state_->deadlines.erase(first);
        state_->elapsedMs = at;
        state_->schedule(*timer, at + timer->effectiveInterval());
        timer->tick(); // may stop, restart or delete itself; the schedule is current
    }
    state_->elapsedMs = target;
}

void VirtualClock::startTimer(IntervalTimer &timer)
{
    state_->schedule(timer, state_->elapsedMs + timer.effectiveInterval());
}

void VirtualClock::stopTimer(IntervalTimer &timer) { state_->unschedule(timer); }

// --- process clock -------------------------------------------------------

Clock &clock() { return currentClock ? *currentClock : systemClock(); }

void setClock(Clock *next)
{
    Clock &previous = clock();
    Clock &target = next ? *next : systemClock();
    if (&previous == &target)
        return;
    for (IntervalTimer *timer : runningTimers())
        previous.stopTimer(*timer);
    currentClock = next;
    for (IntervalTimer *timer : runningTimers()) {
        timer->runningOn_ = &target;
        target.startTimer(*timer);
    }
}

// --- interval timer ------------------------------------------------------

IntervalTimer::IntervalTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {}

IntervalTimer::~IntervalTimer()
{
    enabled_ = false;
    restart();
}

void IntervalTimer::setInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    restart();
}

void IntervalTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    restart();
}

void IntervalTimer::restart()
{
    if (runningOn_) {
        runningOn_->stopTimer(*this);
        runningOn_ = nullptr;
        runningTimers().erase(this);
    }
    if (running()) {
        runningOn_ = &clock();
        runningTimers().insert(this);
        runningOn_->startTimer(*this);
    }
}

void IntervalTimer::tick()
{
    if (inTick_ || !running() || !onTick_)
        return;
    inTick_ = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{inTick_};
    onTick_();
}

} // namespace platform::runtime
