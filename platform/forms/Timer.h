// The timer control: raises Timer every Interval milliseconds (below 10 ms it runs
// at 10 ms; 0 stops it) while it is enabled and its form is loaded. It runs on the
// process clock, so a test's virtual clock drives it.
#pragma once

#include "Control.h"

#include "platform/runtime/Clock.h"

namespace platform::forms {

class Timer : public Control {
public:
    Timer();

    int interval() const { return interval_; }
    void setInterval(int milliseconds);

    std::function<void()> onTimer;

protected:
    void applyEnabled() override;
    void formLoadChanged(bool loaded) override;

private:
    void sync();

    runtime::IntervalTimer timer_;
    int interval_ = 0;
    bool formLoaded_ = false;
};

} // namespace platform::forms
