#include "Timer.h"

#include "platform/runtime/Error.h"

namespace platform::forms {

Timer::Timer() : Control(runtime::vbButtonFace, runtime::vbButtonText)
{
    timer_.setOnTick([this] {
        if (onTimer)
            raiseFromEventLoop(onTimer);
    });
}

void Timer::setInterval(int milliseconds)
{
    if (milliseconds < 0 || milliseconds > 65535)
        runtime::raiseError(runtime::InvalidPropertyValue);
    interval_ = milliseconds;
    sync();
}

void Timer::applyEnabled() { sync(); }

void Timer::formLoadChanged(bool loaded)
{
    formLoaded_ = loaded;
    sync();
}

void Timer::sync()
{
    // Setting the interval or the enabled flag starts the count again.
    timer_.setEnabled(false);
    timer_.setInterval(interval_);
    timer_.setEnabled(enabled() && formLoaded_ && interval_ > 0);
}

} // namespace platform::forms
