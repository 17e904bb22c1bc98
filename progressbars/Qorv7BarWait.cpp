/*
 * Runs a highlight across a grey track again and again, with no value to show. Each tick()
 * repaints the track on picTemp, paints the highlight at ImgCrystal's Left, advances that Left and
 * hands the picture to ImgBase. setEnable() starts a run or paints the bare track, while
 * setPause() touches only the timer, so a paused bar keeps its last frame. The canvas is about
 * half as wide as the control and is stretched by ImgBase.
 */
#include "Qorv7BarWait.h"

#include "Pieces.h"
#include "Qorv7Bar.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace qorv7bar {

using platform::runtime::ignoreFailure;

Qorv7BarWait::Qorv7BarWait()
    : UserControl(&barWaitClass()), picTemp(4500, 375, RGB(255, 255, 255)), ImgBarBackLeft(*this),
      ImgBarBackMid(*this), ImgBase(*this), ImgBarBackRight(*this), ImgBackRight(*this), Image4(*this, false),
      ImgBar(*this, false), ImgCrystal(*this, false)
{
    setBackColor(0x00C0C0FF);
    ImgBarBackLeft.setPicture(pieces::waitTrackLeft());
    ImgBarBackLeft.Move(0, 10);
    ImgBarBackMid.setStretch(true);
    ImgBarBackMid.setPicture(pieces::track());
    ImgBarBackMid.Move(240, 15, 3435, 225);
    ImgBase.setStretch(true);
    ImgBase.Move(15, 0, 4500, 315);
    ImgBarBackRight.setPicture(pieces::waitTrackRight());
    ImgBarBackRight.Move(3600, 10);
    ImgBackRight.setPicture(pieces::waitEdge());
    ImgBackRight.Move(3600, 10);
    Image4.setPicture(pieces::waitRunLeft());
    ImgBar.setPicture(pieces::track());
    ImgCrystal.setPicture(pieces::waitHighlight());

    TmrAnimate.setOnTick([this] { tick(); });
    TmrAnimate.setInterval(1);
    // Starts at once; if enable_ is false, the first tick stops it again.
    TmrAnimate.setEnabled(true);
    addMembers();
}

void Qorv7BarWait::addMembers()
{
    dispatch().add({.id = dispidEnable, .name = QStringLiteral("Enable"),
                    .get = [this](Arguments &) { return Value(Enable()); },
                    .let = [this](Arguments &, const Value &v) { setEnable(v.toBool()); }});
    dispatch().add({.id = dispidPause, .name = QStringLiteral("Pause"),
                    .get = [this](Arguments &) { return Value(Pause()); },
                    .let = [this](Arguments &, const Value &v) { setPause(v.toBool()); }});
}

// The track as the canvas shows it: the running bar's left end, then the grey track.
void Qorv7BarWait::paintTrack()
{
    picTemp.PaintPicture(Image4.Picture(), 0, 10, 30);
    // Relies on the canvas width set by setShownWidths(): a control 4000 wide has a canvas of
    // 2000, and the track is painted 4000 - 2050 = 1950 wide.
    picTemp.PaintPicture(ImgBar.Picture(), 1, 10, Width() - (picTemp.Width() + 50));
}

void Qorv7BarWait::setEnable(bool value)
{
    enable_ = value;
    PropertyChanged(QStringLiteral("Enable"));
    if (value) {
        // Starts the highlight out of sight. Its 115 pixels are 1725 twips at 15 twips a pixel, so
        // at 30 a tick it takes ten ticks to reach the left edge.
        ImgCrystal.setLeft(-2000);
        TmrAnimate.setEnabled(true);
        return;
    }
    // Repaints without the highlight, which would otherwise stay frozen on the track. The timer is
    // left to tick(), which stops it and brings back the idle right end.
    picTemp.Cls();
    paintTrack();
    ImgBase.setPicture(picTemp.Image());
    ImgCrystal.setLeft(-2000);
}

void Qorv7BarWait::setPause(bool value)
{
    pause_ = value;
    PropertyChanged(QStringLiteral("Pause"));
    // Ending a pause starts the timer even on a disabled bar; the next tick then stops it.
    TmrAnimate.setEnabled(!value);
}

void Qorv7BarWait::tick()
{
    if (!enable_) {
        ImgBarBackRight.setVisible(true);
        TmrAnimate.setEnabled(false);
        return;
    }
    const double width = Width();
    // Shortens the run on wide bars: at width 5000 the highlight turns back past 1800, at width
    // 4000 only past 4000.
    const double a = width > 4000 ? 3200 : 0;
    ImgBarBackRight.setVisible(false);
    TmrAnimate.setInterval(1);
    picTemp.Cls();
    ImgBase.setWidth(width - 50);
    // Follows the width just given to ImgBase, so the order matters: width 5000 gives 4950, and
    // the end goes to 4965.
    ImgBackRight.Move(ImgBase.Width() + 15, 10);
    paintTrack();
    picTemp.PaintPicture(ImgCrystal.Picture(), ImgCrystal.Left(), 25);
    ImgCrystal.setLeft(ImgCrystal.Left() + 30);
    if (ImgCrystal.Left() > width - a)
        ImgCrystal.setLeft(-1600);
    ImgBase.setPicture(picTemp.Image());
}

void Qorv7BarWait::setShownWidths()
{
    // For a width of 5000 the image becomes 4980 and the canvas 2500, so painted shapes appear
    // about twice as wide. A running bar narrows the image to 4950 on its next tick.
    ignoreFailure([this] { ImgBase.setWidth(Width() - 20); });
    ignoreFailure([this] { picTemp.setWidth(Width() / 100 * 50); });
}

void Qorv7BarWait::InitProperties()
{
    if (Width() < 350)
        setWidth(350);
    enable_ = false;
    pause_ = false;
    ignoreFailure([this] { ImgBase.setWidth(Width()); });
    ignoreFailure([this] { picTemp.setWidth(Width() / 100 * 50); });
}

void Qorv7BarWait::ReadProperties(const PropertyBag &bag)
{
    // Sets the fields, not the properties, so loading neither sends PropertyChanged nor moves the
    // highlight. A failed read keeps the current value.
    ignoreFailure([&] { pause_ = bag.ReadProperty(QStringLiteral("Pause"), false).toBool(); });
    ignoreFailure([&] { enable_ = bag.ReadProperty(QStringLiteral("Enable"), false).toBool(); });
    setShownWidths();
}

void Qorv7BarWait::WriteProperties(PropertyBag &bag)
{
    bag.WriteProperty(QStringLiteral("Pause"), pause_, false);
    bag.WriteProperty(QStringLiteral("Enable"), enable_, false);
    setShownWidths();
}

void Qorv7BarWait::Resize()
{
    // The minimum keeps the track's width positive in the next step: 650 gives 575 - 500 = 75,
    // while 500 would give -75.
    if (Width() < 650)
        setWidth(650);
    ignoreFailure([this] { ImgBarBackMid.setWidth(platform::runtime::vbRound(Width() - 75) - 500); });
    ImgBarBackRight.setLeft(ImgBarBackLeft.Width() + ImgBarBackMid.Width() - 75);
    setShownWidths();
    // The height is fixed, so a host can change only the width.
    setHeight(255);
}

} // namespace qorv7bar
