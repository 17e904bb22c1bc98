// Qorv7BarWait, the busy bar: a grey rounded track across which a green highlight
// sweeps again and again while Enable is True. The canvas is half the control's
// width and shown stretched to about its whole width.
#pragma once

#include "platform/controls/Parts.h"
#include "platform/controls/UserControl.h"
#include "platform/runtime/Clock.h"

namespace qorv7bar {

using namespace platform::controls;
using platform::forms::Picture;
using platform::runtime::OleColor;
using platform::runtime::RGB;

class Qorv7BarWait : public UserControl {
public:
    Qorv7BarWait();

    bool Enable() const { return enable_; }
    void setEnable(bool value);
    bool Pause() const { return pause_; }
    void setPause(bool value);

    // The parts, for a host that inspects the control.
    const PictureBox &canvas() const { return picTemp; }
    const ImagePart &imgBase() const { return ImgBase; }
    const ImagePart &imgBarBackMid() const { return ImgBarBackMid; }
    const ImagePart &imgBarBackRight() const { return ImgBarBackRight; }
    const ImagePart &imgBackRight() const { return ImgBackRight; }
    const ImagePart &imgCrystal() const { return ImgCrystal; }
    const platform::runtime::IntervalTimer &timer() const { return TmrAnimate; }

protected:
    void InitProperties() override;
    void ReadProperties(const PropertyBag &bag) override;
    void WriteProperties(PropertyBag &bag) override;
    void Resize() override;

private:
    void addMembers();
    void setShownWidths();
    void paintTrack();
    void tick();

    bool enable_ = false;
    bool pause_ = false;

    PictureBox picTemp;
    ImagePart ImgBarBackLeft, ImgBarBackMid, ImgBase, ImgBarBackRight, ImgBackRight;
    ImagePart Image4, ImgBar, ImgCrystal;
    platform::runtime::IntervalTimer TmrAnimate;
};

} // namespace qorv7bar
