// The button QorvKnob. Its look is our own: a rounded face in the back colour,
// lit from above while active, flat and dim while grey (back colour 8421504,
// &H808080), and shown in BackOver while the pointer is over it. A grey button
// counts as disabled: it ignores clicks. Click carries the button's index in its
// control array (-1 outside an array); it hides the plain Click of other windows.
//
// BackColor is reached by DISPID -501 and BackOver by 0x68030017; the windows set
// both to the same value, so a grey button stays grey under the pointer. The
// window handle is DISPID -515.
#pragma once

#include "Dispatch.h"

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

namespace platform::forms {
class PaintedWidget;
}

namespace platform::outside {

using runtime::OleColor;

constexpr OleColor knobActiveColor = 12607552; // &HC06040
constexpr OleColor knobGreyColor = 8421504;    // &H808080

class QorvKnob : public forms::Control, public Dispatchable {
public:
    QorvKnob();

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    OleColor backOver() const { return backOver_; }
    void setBackOver(OleColor color);
    const forms::Picture &picture() const { return picture_; }
    void setPicture(const forms::Picture &picture);
    bool grey() const { return backColor() == knobGreyColor; }

    // Raises Click as a press of the button does (nothing while grey or disabled).
    void click();
    std::function<void(int index)> onClick;

    Variant dispatchGet(int32_t dispid) const override;
    void dispatchSet(int32_t dispid, const Variant &value) override;
    void dispatchCall(int32_t dispid) override;

protected:
    bool clickOnRelease() const override { return false; }
    bool widgetEvent(QEvent *event) override;
    void applyColors() override;

private:
    void paint(QPainter &painter) const;
    bool takesClicks() const { return enabled() && !grey(); }

    forms::PaintedWidget *face_;
    QString caption_;
    OleColor backOver_ = knobActiveColor;
    forms::Picture picture_;
    bool hovered_ = false;
    bool pressed_ = false;
};

} // namespace platform::outside
