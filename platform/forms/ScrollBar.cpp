/*
 * Keeps range and value in its own fields and mirrors them into a Qt scroll bar. User movements
 * arrive through valueChanged, program changes through the setters; both pass their value to
 * store, which raises Change, and the setters then refresh the bar through showRange.
 */
#include "ScrollBar.h"

#include "platform/runtime/Error.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace platform::forms {

HScrollBar::HScrollBar() : Control(runtime::vbScrollBars, runtime::vbWindowText), bar_(new QScrollBar(Qt::Horizontal))
{
    QObject::connect(bar_, &QScrollBar::valueChanged, bar_, [this](int shown) {
        // With min 10 and max 0, a bar at 3 means 10 + 0 - 3 = 7.
        store(min_ > max_ ? min_ + max_ - shown : shown, true);
    });
    QObject::connect(bar_, &QScrollBar::sliderMoved, bar_, [this] {
        if (onScroll)
            raiseFromEventLoop(onScroll);
    });
    setWidget(bar_);
    showRange();
    move(0, 0, 1215, 255);
}

// Qt's bar always runs from low to high; a reversed range is shown mirrored.
void HScrollBar::showRange()
{
    // Without the block, setRange and setValue could emit valueChanged and be taken for user
    // input.
    const QSignalBlocker block(bar_);
    bar_->setRange(std::min(min_, max_), std::max(min_, max_));
    bar_->setInvertedAppearance(min_ > max_);
    bar_->setSingleStep(smallChange_);
    bar_->setPageStep(largeChange_);
    bar_->setValue(min_ > max_ ? min_ + max_ - value_ : value_);
}

void HScrollBar::setMin(int value)
{
    min_ = value;
    store(std::clamp(value_, std::min(min_, max_), std::max(min_, max_)), false);
    showRange();
}

void HScrollBar::setMax(int value)
{
    max_ = value;
    // A value outside the new range moves to its nearest end and raises Change: with min 0, a
    // value of 50 becomes 20 when max drops to 20.
    store(std::clamp(value_, std::min(min_, max_), std::max(min_, max_)), false);
    showRange();
}

void HScrollBar::setValue(int value)
{
    if (value < std::min(min_, max_) || value > std::max(min_, max_))
        runtime::raiseError(runtime::InvalidPropertyValue);
    store(value, false);
    showRange();
}

void HScrollBar::store(int value, bool byUser)
{
    if (value == value_)
        return;
    // Stored before the handler runs, which can thus read the new value.
    value_ = value;
    if (!onChange)
        return;
    if (byUser)
        raiseFromEventLoop(onChange);
    else
        onChange();
}

void HScrollBar::setSmallChange(int step)
{
    smallChange_ = std::max(1, step);
    showRange();
}

void HScrollBar::setLargeChange(int step)
{
    largeChange_ = std::max(1, step);
    showRange();
}

} // namespace platform::forms
