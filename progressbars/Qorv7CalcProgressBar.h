// Qorv7CalcProgressBar, the space gauge: a flat bar whose fill glides to each new
// Value, green below Limit percent and red from it on. It moves and re-colours
// its pictures directly, with one timer gliding up and one gliding down.
//
// When Min or Max changes while a glide runs, the glide's target is brought back
// into the new range, so the gauge never comes to rest outside it.
#pragma once

#include "platform/controls/Parts.h"
#include "platform/controls/UserControl.h"
#include "platform/runtime/Clock.h"

namespace qorv7bar {

using namespace platform::controls;
using platform::forms::Picture;
using platform::runtime::OleColor;
using platform::runtime::RGB;

class Qorv7CalcProgressBar : public UserControl {
public:
    Qorv7CalcProgressBar();

    int32_t Value() const { return value_; }
    void setValue(int32_t value);
    int32_t Limit() const { return limit_; }
    void setLimit(int32_t value);
    int32_t Max() const { return max_; }
    void setMax(int32_t value);
    int32_t Min() const { return min_; }
    void setMin(int32_t value);

    int32_t TargetValue() const { return targetValue_; }
    bool RedMode() const { return redMode_; }
    bool gliding() const { return TmrAnimatePlus.enabled() || TmrAnimateMinus.enabled(); }

    // The parts, for a host that inspects the control.
    const ImagePart &barmainGr() const { return BarmainGr; }
    const ImagePart &barLeft() const { return BarLeft; }
    const ImagePart &barright() const { return Barright; }
    const platform::runtime::IntervalTimer &timerPlus() const { return TmrAnimatePlus; }
    const platform::runtime::IntervalTimer &timerMinus() const { return TmrAnimateMinus; }

protected:
    void InitProperties() override;
    void ReadProperties(const PropertyBag &bag) override;
    void WriteProperties(PropertyBag &bag) override;
    void Resize() override;

private:
    void addMembers();
    double percent(int32_t value) const;
    void RedrawGauge();
    void glide(int direction);
    void keepTargetInRange();

    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t value_ = 0;
    int32_t limit_ = 80;
    int32_t targetValue_ = 0;
    bool redMode_ = false;

    ImagePart Barback, BarmainGr, BarLeft, Barright;
    platform::runtime::IntervalTimer TmrAnimatePlus, TmrAnimateMinus;
};

} // namespace qorv7bar
