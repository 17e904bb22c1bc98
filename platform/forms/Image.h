// The image control: shows a picture, stretched to the control when Stretch is
// on, else at its own size (the control then takes the picture's size). Click and
// the mouse events come from the control itself; it has no window of its own on
// the original platform but has one here, which changes nothing for the program.
#pragma once

#include "Control.h"
#include "Picture.h"

namespace platform::forms {

class PaintedWidget;

class Image : public Control {
public:
    Image();

    const Picture &picture() const { return picture_; }
    void setPicture(const Picture &picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    // 0 none, 1 fixed single.
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

private:
    void paint(QPainter &painter) const;
    void fitToPicture();

    PaintedWidget *surface_;
    Picture picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

} // namespace platform::forms
