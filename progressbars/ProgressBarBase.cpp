/*
 * Runs a timer-driven bar whose fill width is derived from Width, Max and Value. applyWidthRule()
 * gives the canvas and the shown image their widths, and the property accessors, loading, saving
 * and resizing all go through it. A non-zero setValue() starts the timer; each tick() then paints
 * the pieces onto the canvas, moves the gloss and hands the picture to ImgBase. The gloss position
 * lives in ImgCrystal's Left, and the first tick that finds a value of 0 stops the timer.
 */
#include "ProgressBarBase.h"

#include "Pieces.h"
#include "Qorv7Bar.h"

#include "platform/runtime/Error.h"

namespace qorv7bar {

using platform::runtime::ignoreFailure;

namespace {

constexpr int32_t DivisionByZero = 11;

// W / Max x Value, in single precision as the bar computes it.
float fillWidth(double width, int32_t max, int32_t value)
{
    // The test has to be explicit, because a floating-point division by zero would yield infinity
    // or NaN instead of an error. For example, 5400 / 100 × 25 gives a fill of 1350.
    if (max == 0)
        platform::runtime::raiseError(DivisionByZero, QStringLiteral("Division par zéro"));
    return float(width) / float(max) * float(value);
}

} // namespace

ProgressBarBase::ProgressBarBase(const ControlClass &controlClass, const Style &style)
    : UserControl(&controlClass), style_(style), picTemp(5415, 375, style.canvasBackColor), ImgBack(*this),
      ImgBackLeft(*this), ImgBackRight(*this), ImgBase(*this), ImgMid(*this, false), ImgBarLeft(*this, false),
      ImgBarRight(*this, false), ImgCrystal(*this, false), ImgLine(*this, false)
{
    setBackColor(RGB(255, 255, 255));
    ImgBack.setStretch(true);
    ImgBack.setPicture(style.track);
    ImgBack.Move(0, 0, 5400, style.trackHeight);
    ImgBackLeft.setPicture(style.trackLeft);
    ImgBackLeft.Move(0, 0, style.endWidth, style.trackHeight);
    ImgBackRight.setStretch(true);
    ImgBackRight.setPicture(style.trackRight);
    // Only a starting position: Resize() fits the track to the control and moves this end to
    // follow it.
    ImgBackRight.Move(5400, 0, style.endWidth, style.trackHeight);
    ImgBase.setStretch(true);
    ImgBase.Move(style.baseLeft, style.baseTop, 5400, style.baseHeight);
    ImgMid.setPicture(style.middle);
    ImgBarLeft.setPicture(style.capLeft);
    ImgBarRight.setPicture(style.capRight);
    ImgCrystal.setPicture(style.gloss);
    ImgCrystal.setLeft(600);
    ImgLine.setPicture(pieces::bottomLine());

    // The callback holds a bare `this`. TmrAnimate is declared as the last member and so is
    // destroyed first, before the parts that tick() uses.
    TmrAnimate.setOnTick([this] { tick(); });
    TmrAnimate.setInterval(1);
    TmrAnimate.setEnabled(true);
    addMembers();
}

void ProgressBarBase::addMembers()
{
    dispatch().add({.id = dispidValue, .name = QStringLiteral("Value"),
                    .get = [this](Arguments &) { return platform::controls::Value(Value()); },
                    .let = [this](Arguments &, const platform::controls::Value &v) { setValue(v.toLong()); }});
    dispatch().add({.id = dispidMax, .name = QStringLiteral("Max"),
                    .get = [this](Arguments &) { return platform::controls::Value(Max()); },
                    .let = [this](Arguments &, const platform::controls::Value &v) { setMax(v.toLong()); }});
}

void ProgressBarBase::applyWidthRule()
{
    // The two widths are guarded separately, so a failure in one does not skip the other. With Max
    // 0 both calculations raise and both widths stay as they were. A fill of 1350 gives an image
    // of 1335 and a canvas of 1350.
    ignoreFailure([this] { ImgBase.setWidth(fillWidth(Width(), max_, value_) - 15); });
    ignoreFailure([this] { picTemp.setWidth(fillWidth(Width(), max_, value_)); });
}

int32_t ProgressBarBase::Value()
{
    // Reading the property also refreshes the widths, so the getter has side effects and cannot be
    // const.
    applyWidthRule();
    return value_;
}

void ProgressBarBase::setValue(int32_t value)
{
    value_ = value;
    PropertyChanged(QStringLiteral("Value"));
    applyWidthRule();
    if (value == 0) {
        if (style_.zeroStopsTimer)
            TmrAnimate.setEnabled(false);
        ImgBase.setVisible(false);
        return;
    }
    if (value > max_)
        value_ = max_;
    // Restarts a timer stopped by a value of 0. The fill itself reappears only with the next
    // frame, when tick() makes ImgBase visible.
    TmrAnimate.setEnabled(true);
}

int32_t ProgressBarBase::Max()
{
    applyWidthRule();
    return max_;
}

void ProgressBarBase::setMax(int32_t value)
{
    max_ = value;
    PropertyChanged(QStringLiteral("Max"));
    applyWidthRule();
}

void ProgressBarBase::InitProperties()
{
    max_ = 100;
    value_ = 0;
    applyWidthRule();
}

void ProgressBarBase::ReadProperties(const PropertyBag &bag)
{
    // Each read has its own guard, so an unreadable Max keeps its current value and Value is still
    // loaded. Writing the fields directly sends no PropertyChanged.
    ignoreFailure([&] { max_ = bag.ReadProperty(QStringLiteral("Max"), int32_t(100)).toLong(); });
    ignoreFailure([&] { value_ = bag.ReadProperty(QStringLiteral("Value"), int32_t(0)).toLong(); });
    applyWidthRule();
}

void ProgressBarBase::WriteProperties(PropertyBag &bag)
{
    // The defaults 100 and 0 also stand in InitProperties() and ReadProperties(); keep the three
    // in step.
    bag.WriteProperty(QStringLiteral("Max"), max_, int32_t(100));
    bag.WriteProperty(QStringLiteral("Value"), value_, int32_t(0));
    applyWidthRule();
}

void ProgressBarBase::Resize()
{
    ignoreFailure([this] { ImgBack.setWidth(Width() - style_.endWidth); });
    // Placed from the width ImgBack really has, so the end still meets the track if setting that
    // width failed.
    ImgBackRight.setLeft(ImgBack.Left() + ImgBack.Width());
    applyWidthRule();
    setHeight(style_.height);
}

void ProgressBarBase::tick()
{
    if (value_ == 0) {
        TmrAnimate.setEnabled(false);
        return;
    }
    // Leaves the timer running, so frames resume by themselves once Max is positive.
    if (max_ <= 0)
        return;
    const double width = Width();
    // Ends the longer interval of 500 that the previous tick sets when the gloss has left the bar.
    TmrAnimate.setInterval(1);
    picTemp.Cls();
    picTemp.PaintPicture(ImgMid.Picture(), 10, 10, ImgBack.Left() + ImgBack.Width());
    picTemp.PaintPicture(ImgBarLeft.Picture(), 0, 10);
    // Puts the cap's right edge at the end of the fill: a fill of 2700 with a cap 285 wide starts
    // it at 2415. Painted after the middle piece, the caps cover its ends.
    picTemp.PaintPicture(ImgBarRight.Picture(), fillWidth(width, max_, value_) - ImgBarRight.Width(), 10);
    picTemp.PaintPicture(ImgCrystal.Picture(), ImgCrystal.Left(), 10);
    if (style_.drawsLine)
        picTemp.PaintPicture(ImgLine.Picture(), 0, 200, width);
    ImgCrystal.setLeft(ImgCrystal.Left() + style_.glossStep);
    if (ImgCrystal.Left() > width) {
        TmrAnimate.setInterval(500);
        // Three widths to the left leaves the gloss two full widths short of the bar, which adds
        // to the pause between sweeps.
        ImgCrystal.setLeft(-3 * ImgCrystal.Width());
    }
    if (style_.drawsLine)
        picTemp.PaintPicture(ImgLine.Picture(), 10, 200, width);
    // The new picture goes in before the image is shown, so a fill that was hidden does not
    // reappear with an old frame.
    ImgBase.setPicture(picTemp.Image());
    ImgBase.setVisible(true);
}

} // namespace qorv7bar
