// The line and shape controls: drawn figures without input of their own (mouse
// events pass to what lies below them). A line is placed by its end points X1, Y1,
// X2, Y2 (twips in its container); Left, Top, Width and Height follow from them.
#pragma once

#include "Control.h"

namespace platform::forms {

class PaintedWidget;

enum ShapeConstant {
    vbShapeRectangle = 0,
    vbShapeSquare = 1,
    vbShapeOval = 2,
    vbShapeCircle = 3,
    vbShapeRoundedRectangle = 4,
    vbShapeRoundedSquare = 5,
};
enum FillStyleConstant { vbFSSolid = 0, vbFSTransparent = 1 };
enum BorderStyleLineConstant { vbBSTransparent = 0, vbBSSolid = 1, vbBSDash = 2, vbBSDot = 3 };

class Line : public Control {
public:
    Line();

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setEnds(double x1, double y1, double x2, double y2);
    void setX1(double x) { setEnds(x, y1_, x2_, y2_); }
    void setY1(double y) { setEnds(x1_, y, x2_, y2_); }
    void setX2(double x) { setEnds(x1_, y1_, x, y2_); }
    void setY2(double y) { setEnds(x1_, y1_, x2_, y); }
    OleColor borderColor() const { return borderColor_; }
    void setBorderColor(OleColor color);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

protected:
    void applyGeometry() override;

private:
    void paint(QPainter &painter) const;

    PaintedWidget *surface_;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    OleColor borderColor_ = runtime::vbWindowText;
    int borderWidth_ = 1;
    int borderStyle_ = vbBSSolid;
};

class Shape : public Control {
public:
    Shape();

    int shape() const { return shape_; }
    void setShape(int shape);
    int backStyle() const { return backStyle_; }
    void setBackStyle(int style);
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    OleColor fillColor() const { return fillColor_; }
    void setFillColor(OleColor color);
    OleColor borderColor() const { return borderColor_; }
    void setBorderColor(OleColor color);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

protected:
    void applyColors() override;

private:
    void paint(QPainter &painter) const;

    PaintedWidget *surface_;
    int shape_ = vbShapeRectangle;
    int backStyle_ = 0;
    int fillStyle_ = vbFSTransparent;
    OleColor fillColor_ = runtime::vbBlack;
    OleColor borderColor_ = runtime::vbWindowText;
    int borderWidth_ = 1;
    int borderStyle_ = vbBSSolid;
};

} // namespace platform::forms
