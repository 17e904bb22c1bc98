/*
 * Draws a gauge whose fill creeps to a new value instead of jumping. setValue clamps the request,
 * picks the colour and starts one of two timers; each tick of glide moves value_ towards
 * targetValue_ and has RedrawGauge turn it into picture widths and end caps. setMax and setMin
 * keep 0 <= min_ < max_, on which the clamping and the divisions by max_ rest, and then pull a
 * running glide back into range.
 */
#include "Qorv7CalcProgressBar.h"

#include "Pieces.h"
#include "Qorv7Bar.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

#include <algorithm>
#include <cmath>

namespace qorv7bar {

using platform::runtime::ignoreFailure;

Qorv7CalcProgressBar::Qorv7CalcProgressBar()
    : UserControl(&calcProgressBarClass()), Barback(*this), BarmainGr(*this), BarLeft(*this), Barright(*this)
{
    setBackColor(RGB(255, 255, 255));
    for (ImagePart *part : {&Barback, &BarmainGr, &BarLeft, &Barright})
        part->setStretch(true);
    Barback.setPicture(pieces::gaugeTrack());
    Barback.Move(15, 0, 4785, 225);
    BarmainGr.setPicture(pieces::gaugeGreenFill());
    BarmainGr.Move(0, 0, 15, 225);
    BarLeft.setPicture(pieces::gaugeLeft());
    BarLeft.Move(0, 0, 30, 225);
    Barright.setPicture(pieces::gaugeRightOff());
    Barright.Move(4770, 0, 30, 225);

    TmrAnimatePlus.setOnTick([this] { glide(+1); });
    TmrAnimateMinus.setOnTick([this] { glide(-1); });
    TmrAnimatePlus.setInterval(1);
    TmrAnimateMinus.setInterval(1);
    addMembers();
}

void Qorv7CalcProgressBar::addMembers()
{
    // read and assign are captured by value, since the stored closures run after addMembers has
    // returned.
    const auto property = [this](DispId id, const char *name, int32_t (Qorv7CalcProgressBar::*read)() const,
                                 void (Qorv7CalcProgressBar::*assign)(int32_t)) {
        dispatch().add({.id = id, .name = QString::fromLatin1(name),
                        .get = [this, read](Arguments &) { return platform::controls::Value((this->*read)()); },
                        .let = [this, assign](Arguments &, const platform::controls::Value &v) {
                            (this->*assign)(v.toLong());
                        }});
    };
    // In the order of the default interface.
    property(dispidCalcValue, "Value", &Qorv7CalcProgressBar::Value, &Qorv7CalcProgressBar::setValue);
    property(dispidCalcLimit, "Limit", &Qorv7CalcProgressBar::Limit, &Qorv7CalcProgressBar::setLimit);
    property(dispidCalcMax, "Max", &Qorv7CalcProgressBar::Max, &Qorv7CalcProgressBar::setMax);
    property(dispidCalcMin, "Min", &Qorv7CalcProgressBar::Min, &Qorv7CalcProgressBar::setMin);
}

// The share is taken of max_ alone, not of the span from Min: with Min 20 and Max 100, value 20 is
// 20 percent, not 0.
double Qorv7CalcProgressBar::percent(int32_t value) const
{
    return platform::runtime::vbRound(double(value) / max_ * 100);
}

void Qorv7CalcProgressBar::setValue(int32_t value)
{
    value = std::clamp(value, min_, max_);
    const double next = percent(value);
    const double previous = percent(value_);
    // Values that round to the same percent are taken at once, without a glide: with Max 1000,
    // going from 500 to 501 is 50 percent both times.
    if (next == previous) {
        value_ = value;
        RedrawGauge();
        PropertyChanged(QStringLiteral("Value"));
        return;
    }
    targetValue_ = value;
    if (next < limit_) {
        redMode_ = false;
        BarmainGr.setPicture(pieces::gaugeGreenFill());
    } else {
        redMode_ = true;
        BarmainGr.setPicture(pieces::gaugeRedFill());
        Barright.setPicture(pieces::gaugeRedRight());
        BarLeft.setPicture(pieces::gaugeRedLeft());
    }
    // The percents differ here, so exactly one timer runs; a glide in the other direction is
    // stopped by the same two lines.
    TmrAnimatePlus.setEnabled(next > previous);
    TmrAnimateMinus.setEnabled(next < previous);
}

void Qorv7CalcProgressBar::glide(int direction)
{
    // About a twentieth of the target per tick, at least 1. For target 50 the step is 3, so from 0
    // the fill passes 48 and 51, and the next tick's arrival test sets it to 50.
    const int32_t step = targetValue_ >= 20 ? int32_t(std::round(targetValue_ / 20.0)) : 1;
    platform::runtime::IntervalTimer &timer = direction > 0 ? TmrAnimatePlus : TmrAnimateMinus;
    const bool arrived = direction > 0 ? value_ >= targetValue_ : targetValue_ >= value_;
    if (arrived) {
        timer.setEnabled(false);
        value_ = targetValue_;
    } else {
        value_ += direction * step;
    }
    RedrawGauge();
    PropertyChanged(QStringLiteral("Value"));
}

void Qorv7CalcProgressBar::RedrawGauge()
{
    const double ratio = double(value_) * 100 / max_;
    const double fill = Width() * ratio / 100;
    if (value_ == 0) {
        BarmainGr.setWidth(15);
        Barright.setPicture(pieces::gaugeRightOff());
        BarLeft.setPicture(pieces::gaugeLeft());
    }
    if (value_ >= 1) {
        BarLeft.setPicture(redMode_ ? pieces::gaugeRedLeft() : pieces::gaugeLeft());
        BarmainGr.setWidth(fill);
    }
    if (value_ == max_)
        Barright.setPicture(pieces::gaugeRedRight());
    else if (value_ < max_)
        Barright.setPicture(pieces::gaugeRightOff());
}

void Qorv7CalcProgressBar::keepTargetInRange()
{
    if (!gliding() || (targetValue_ >= min_ && targetValue_ <= max_))
        return;
    // Must be clamped before the call: when both percents are equal, setValue leaves targetValue_
    // and the running timer alone, and the next tick then ends on this value.
    targetValue_ = std::clamp(targetValue_, min_, max_);
    setValue(targetValue_);
}

void Qorv7CalcProgressBar::setLimit(int32_t value)
{
    // Between 1 and 99, so a glide to 0 percent is green and one to 100 percent is red.
    limit_ = std::clamp(value, 1, 99);
    PropertyChanged(QStringLiteral("Limit"));
}

void Qorv7CalcProgressBar::setMax(int32_t value)
{
    if (value <= 0)
        value = 1;
    // With Min 20, a Max of 10 becomes 21.
    max_ = value > min_ ? value : min_ + 1;
    if (value_ > max_)
        setValue(max_);
    keepTargetInRange();
    RedrawGauge();
    PropertyChanged(QStringLiteral("Max"));
}

void Qorv7CalcProgressBar::setMin(int32_t value)
{
    // With Max 100, a Min of 150 becomes 99.
    if (value >= max_)
        value = max_ - 1;
    if (value < 0)
        value = 0;
    min_ = value;
    if (value_ < min_)
        setValue(min_);
    keepTargetInRange();
    RedrawGauge();
    PropertyChanged(QStringLiteral("Min"));
}

void Qorv7CalcProgressBar::InitProperties()
{
    setMax(100);
    setMin(0);
    setLimit(80);
    setValue(50);
}

void Qorv7CalcProgressBar::ReadProperties(const PropertyBag &bag)
{
    // Max goes first because setMin clamps against it: a stored Min of 500 with Max 1000 would
    // otherwise be cut to 99 by the initial Max of 100. Value comes last, as it needs the range
    // and Limit.
    setMax(bag.ReadProperty(QStringLiteral("Max"), int32_t(100)).toLong());
    setMin(bag.ReadProperty(QStringLiteral("Min"), int32_t(0)).toLong());
    setLimit(bag.ReadProperty(QStringLiteral("Limit"), int32_t(80)).toLong());
    setValue(bag.ReadProperty(QStringLiteral("Value"), int32_t(50)).toLong());
}

void Qorv7CalcProgressBar::WriteProperties(PropertyBag &bag)
{
    bag.WriteProperty(QStringLiteral("Max"), max_, int32_t(100));
    bag.WriteProperty(QStringLiteral("Min"), min_, int32_t(0));
    bag.WriteProperty(QStringLiteral("Limit"), limit_, int32_t(80));
    bag.WriteProperty(QStringLiteral("Value"), value_, int32_t(50));
}

void Qorv7CalcProgressBar::Resize()
{
    // The pictures are 225 high, so the width alone is free.
    setHeight(225);
    ignoreFailure([this] {
        Barright.setLeft(ScaleWidth() - Barright.Width());
        Barback.setWidth(ScaleWidth());
        RedrawGauge();
    });
}

} // namespace qorv7bar
