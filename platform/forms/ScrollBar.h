// The horizontal scroll bar: Min, Max (Min may exceed Max: the bar then runs the
// other way), Value, SmallChange, LargeChange. Change is raised when the value
// changes, by the user or by the program; Scroll while the user drags the thumb.
#pragma once

#include "Control.h"

class QScrollBar;

namespace platform::forms {

class HScrollBar : public Control {
public:
    HScrollBar();

    int min() const { return min_; }
    void setMin(int value);
    int max() const { return max_; }
    void setMax(int value);
    int value() const { return value_; }
    // Raises 380 for a value outside Min .. Max.
    void setValue(int value);
    int smallChange() const { return smallChange_; }
    void setSmallChange(int step);
    int largeChange() const { return largeChange_; }
    void setLargeChange(int step);

    std::function<void()> onChange;
    std::function<void()> onScroll;

protected:
    bool clickOnRelease() const override { return false; }

private:
    void showRange();
    void store(int value, bool byUser);

    QScrollBar *bar_;
    int min_ = 0;
    int max_ = 32767;
    int value_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
};

} // namespace platform::forms
