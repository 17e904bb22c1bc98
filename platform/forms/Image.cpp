#include "Image.h"

#include "Painted.h"

namespace platform::forms {

Image::Image() : Control(runtime::vbButtonFace, runtime::vbButtonText), surface_(new PaintedWidget)
{
    surface_->paint = [this](QPainter &painter) { paint(painter); };
    setWidget(surface_);
    move(0, 0, 975, 975);
}

void Image::setPicture(const Picture &picture)
{
    picture_ = picture;
    if (!stretch_)
        fitToPicture();
    surface_->update();
}

void Image::setStretch(bool on)
{
    stretch_ = on;
    if (!on)
        fitToPicture();
    surface_->update();
}

void Image::setBorderStyle(int style)
{
    borderStyle_ = style;
    surface_->update();
}

void Image::fitToPicture()
{
    if (picture_.isNothing())
        return;
    const int border = borderStyle_ ? 2 : 0;
    move(left(), top(), toTwipsX(picture_.pixelWidth() + border), toTwipsY(picture_.pixelHeight() + border));
}

void Image::paint(QPainter &painter) const
{
    const QRect area = surface_->rect();
    const int border = borderStyle_ ? 1 : 0;
    if (!picture_.isNothing()) {
        const QPixmap &pixmap = picture_.pixmap();
        if (stretch_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(area.adjusted(border, border, -border, -border), pixmap);
        } else {
            painter.drawPixmap(border, border, pixmap);
        }
    }
    if (border) {
        painter.setPen(Qt::black);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
}

} // namespace platform::forms
