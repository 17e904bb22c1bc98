// Controls that hold other controls: the captioned frame and the picture box.
// The picture box also shows a picture and keeps what the program draws on it
// (the drawing persists as with AutoRedraw on), in its own scale mode.
#pragma once

#include "Canvas.h"
#include "Control.h"
#include "Picture.h"

#include <memory>

class QGroupBox;

namespace platform::forms {

class PaintedWidget;

class Frame : public Control {
public:
    Frame();

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    // 0 none, 1 fixed single.
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

    QWidget *clientArea() const override;

private:
    QGroupBox *box_;
    QString caption_;
    int borderStyle_ = 1;
};

class PictureBox : public Control {
public:
    PictureBox();

    const Picture &picture() const { return picture_; }
    void setPicture(const Picture &picture);
    // The box takes the size of its picture.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    // 0 none, 1 fixed single.
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int scaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    double scaleWidth() const;
    double scaleHeight() const;
    // A point of the box's scale in pixels of its drawing surface.
    QPointF toPixels(double x, double y) const;

    Canvas &canvas() { return *canvas_; }
    void cls() { canvas_->cls(); }
    // Paints a picture stretched over the rectangle (in the box's scale).
    void paintPicture(const Picture &picture, double x, double y, double width, double height);

    QWidget *clientArea() const override;

protected:
    QPointF toScale(QPoint pixels) const override;

private:
    void paint(QPainter &painter) const;
    void fitToPicture();

    PaintedWidget *surface_;
    std::unique_ptr<Canvas> canvas_;
    Picture picture_;
    bool autoSize_ = false;
    int borderStyle_ = 1;
    int scaleMode_ = vbTwips;
};

} // namespace platform::forms
