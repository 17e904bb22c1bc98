// The controls of the SorlXpBasics library as the windows use them: a captioned
// frame, an option button and a command button; and the FrameXP container Frame3D.
//
// SorlOptionButton holds Value 1 (chosen) or 0 under DISPID 0x68030041 and its
// enabled flag under 0x68030042. Options are exclusive within their control array
// (an option outside an array: among the others outside arrays in its container).
// Choosing one, by the user or by the program, clears the others and raises Click
// with its index; choosing the chosen one again raises nothing. A disabled option
// ignores the user.
#pragma once

#include "Dispatch.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/Containers.h"

namespace platform::forms {
class PaintedWidget;
}

namespace platform::outside {

// A control of the forms layer with its caption and common members by DISPID.
template <class Base>
class CaptionedDispatch : public Base, public Dispatchable {
public:
    Variant dispatchGet(int32_t dispid) const override { return captionedGet(*this, dispid); }
    void dispatchSet(int32_t dispid, const Variant &value) override { captionedSet(*this, dispid, value); }
    void dispatchCall(int32_t dispid) override { commonCall(*this, dispid); }
};

class SorlFrame : public CaptionedDispatch<forms::Frame> {};

class SorlCommand : public CaptionedDispatch<forms::CommandButton> {};

class Frame3D : public CaptionedDispatch<forms::Frame> {
public:
    Frame3D();

protected:
    void applyColors() override;
};

class SorlOptionButton : public forms::Control, public Dispatchable {
public:
    SorlOptionButton();

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    // 1 chosen, 0 not.
    int value() const { return value_ ? 1 : 0; }
    void setValue(int value);

    std::function<void(int index)> onClick;

    Variant dispatchGet(int32_t dispid) const override;
    void dispatchSet(int32_t dispid, const Variant &value) override;
    void dispatchCall(int32_t dispid) override;

protected:
    bool clickOnRelease() const override { return false; }
    bool widgetEvent(QEvent *event) override;
    void applyColors() override;

private:
    bool sameGroup(const SorlOptionButton &other) const;
    void paint(QPainter &painter) const;

    forms::PaintedWidget *face_;
    QString caption_;
    bool value_ = false;
    bool pressed_ = false;
};

} // namespace platform::outside
