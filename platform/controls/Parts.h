// The lightweight parts a user control composes its surface from.
//
// ImagePart is the runtime's image control: a picture shown at a place of the
// surface, at its own size or stretched to the part's size; hidden parts serve as
// stored pieces that the control paints elsewhere. PictureBox is a hidden canvas
// that keeps what is drawn on it (auto-redraw): pieces are painted on it, and its
// Image is then shown in an image part.
//
// Geometry is in twips and converted to whole screen pixels when painted. A
// negative width or height is refused with InvalidPropertyValue (380), as the
// runtime refuses it. Scaling never smooths, so a composed frame is the same
// pixels on every machine.
#pragma once

#include "platform/runtime/OleColor.h"
#include "platform/forms/Picture.h"

#include <QImage>

class QPainter;

namespace platform::controls {

class UserControl;

class ImagePart {
public:
    // Registers with its control; parts made later paint above.
    explicit ImagePart(UserControl &owner, bool visible = true);
    ~ImagePart();
    ImagePart(const ImagePart &) = delete;
    ImagePart &operator=(const ImagePart &) = delete;

    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);

    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    bool Stretch() const { return stretch_; }
    void setStretch(bool stretch);
    const forms::Picture &Picture() const { return picture_; }
    // Without Stretch the part takes the picture's size, as the image control does.
    void setPicture(const forms::Picture &picture);

    void paint(QPainter &painter) const;

private:
    void changed();

    UserControl *owner_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_;
    bool stretch_ = false;
    forms::Picture picture_;
};

class PictureBox {
public:
    PictureBox(double widthTwips, double heightTwips, runtime::OleColor backColor = runtime::vbButtonFace);

    double Width() const { return width_; }
    double Height() const { return height_; }
    // The drawing is kept where the new size still holds it.
    void setWidth(double twips);
    void setHeight(double twips);
    runtime::OleColor BackColor() const { return backColor_; }
    void setBackColor(runtime::OleColor color);

    void Cls();
    // At (x, y) twips, at the picture's own size or stretched to the size given.
    void PaintPicture(const forms::Picture &picture, double x, double y, double width = -1, double height = -1);
    // A copy of what is drawn, the canvas's size in pixels; Nothing when empty.
    forms::Picture Image() const;
    const QImage &canvas() const { return canvas_; }

private:
    void resizeCanvas();

    double width_, height_;
    runtime::OleColor backColor_;
    QImage canvas_;
};

} // namespace platform::controls
