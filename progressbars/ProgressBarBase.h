// What Qorv7ProgressBar and Qorv7ProgressLarge share: a grey track, and over it
// a green fill as wide as Value is of Max, with a gloss sweeping across it.
//
// Each frame is composed on the hidden canvas picTemp and shown in the stretched
// image ImgBase. The two bars differ only in their pieces and measures (Style).
//
// A tick while Max is 0 or less draws nothing and raises nothing: a failure in a
// timer has no caller to go to. Every Value but 0 animates, the value of one
// hundredth of Max included.
#pragma once

#include "platform/controls/Parts.h"
#include "platform/controls/UserControl.h"
#include "platform/runtime/Clock.h"

namespace qorv7bar {

using namespace platform::controls;
using platform::forms::Picture;
using platform::runtime::OleColor;
using platform::runtime::RGB;

class ProgressBarBase : public UserControl {
public:
    int32_t Value();
    void setValue(int32_t value);
    int32_t Max();
    void setMax(int32_t value);

    // The parts, for a host that inspects the control.
    const PictureBox &canvas() const { return picTemp; }
    const ImagePart &imgBase() const { return ImgBase; }
    const ImagePart &imgBack() const { return ImgBack; }
    const ImagePart &imgBackRight() const { return ImgBackRight; }
    const ImagePart &imgCrystal() const { return ImgCrystal; }
    const ImagePart &imgBarRight() const { return ImgBarRight; }
    const platform::runtime::IntervalTimer &timer() const { return TmrAnimate; }

protected:
    struct Style {
        double height;          // the control's own height
        double trackHeight;     // ImgBack and its ends
        double endWidth;        // ImgBackLeft and ImgBackRight
        double baseLeft, baseTop, baseHeight;
        OleColor canvasBackColor;
        double glossStep;       // twips a tick
        bool drawsLine;         // the thin line across the bottom of the frame
        bool zeroStopsTimer;    // else Value 0 hides the fill and the next tick stops
        Picture track, trackLeft, trackRight, middle, capLeft, capRight, gloss;
    };

    ProgressBarBase(const ControlClass &controlClass, const Style &style);

    void InitProperties() override;
    void ReadProperties(const PropertyBag &bag) override;
    void WriteProperties(PropertyBag &bag) override;
    void Resize() override;

private:
    void addMembers();
    void applyWidthRule();
    void tick();

    const Style style_;
    int32_t max_ = 100;
    int32_t value_ = 0;

    PictureBox picTemp;
    ImagePart ImgBack, ImgBackLeft, ImgBackRight, ImgBase;
    ImagePart ImgMid, ImgBarLeft, ImgBarRight, ImgCrystal, ImgLine;
    platform::runtime::IntervalTimer TmrAnimate;
};

} // namespace qorv7bar
