#include "Containers.h"

#include "Color.h"
#include "Painted.h"

#include <QGroupBox>

namespace platform::forms {

// --- frame -----------------------------------------------------------------------

Frame::Frame() : Control(runtime::vbButtonFace, runtime::vbButtonText), box_(new QGroupBox)
{
    box_->setAutoFillBackground(true);
    setWidget(box_);
    move(0, 0, 2055, 1455);
}

void Frame::setCaption(const QString &caption)
{
    caption_ = caption;
    box_->setTitle(caption);
}

void Frame::setBorderStyle(int style)
{
    borderStyle_ = style;
    box_->setFlat(style == 0);
}

QWidget *Frame::clientArea() const { return box_; }

// --- picture box -----------------------------------------------------------------

PictureBox::PictureBox() : Control(runtime::vbButtonFace, runtime::vbButtonText), surface_(new PaintedWidget)
{
    surface_->setAutoFillBackground(true);
    surface_->paint = [this](QPainter &painter) { paint(painter); };
    canvas_ = std::make_unique<Canvas>(surface_);
    setWidget(surface_);
    move(0, 0, 1215, 1215);
}

void PictureBox::setPicture(const Picture &picture)
{
    picture_ = picture;
    if (autoSize_)
        fitToPicture();
    surface_->update();
}

void PictureBox::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        fitToPicture();
}

void PictureBox::fitToPicture()
{
    if (picture_.isNothing())
        return;
    const int border = borderStyle_ ? 2 : 0;
    move(left(), top(), toTwipsX(picture_.pixelWidth() + border), toTwipsY(picture_.pixelHeight() + border));
}

void PictureBox::setBorderStyle(int style)
{
    borderStyle_ = style;
    surface_->update();
}

void PictureBox::setScaleMode(int mode) { scaleMode_ = mode == vbPixels ? vbPixels : vbTwips; }

double PictureBox::scaleWidth() const
{
    const int pixels = toPixelsX(width()) - (borderStyle_ ? 2 : 0);
    return scaleMode_ == vbPixels ? pixels : toTwipsX(pixels);
}

double PictureBox::scaleHeight() const
{
    const int pixels = toPixelsY(height()) - (borderStyle_ ? 2 : 0);
    return scaleMode_ == vbPixels ? pixels : toTwipsY(pixels);
}

QPointF PictureBox::toPixels(double x, double y) const
{
    if (scaleMode_ == vbPixels)
        return {x, y};
    return {x / toTwipsX(1), y / toTwipsY(1)};
}

QPointF PictureBox::toScale(QPoint pixels) const
{
    return scaleMode_ == vbPixels ? QPointF(pixels) : Window::toScale(pixels);
}

void PictureBox::paintPicture(const Picture &picture, double x, double y, double width, double height)
{
    const QPointF from = toPixels(x, y);
    const QPointF to = toPixels(x + width, y + height);
    canvas_->paintPicture(picture, QRectF(from, to));
}

QWidget *PictureBox::clientArea() const { return surface_; }

void PictureBox::paint(QPainter &painter) const
{
    if (!picture_.isNothing())
        painter.drawPixmap(0, 0, picture_.pixmap());
    canvas_->paintOn(painter);
    if (borderStyle_) {
        painter.setPen(toQColor(runtime::vbButtonShadow));
        painter.drawRect(surface_->rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace platform::forms
