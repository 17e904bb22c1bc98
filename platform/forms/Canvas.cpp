#include "Canvas.h"

#include "Color.h"

#include <QPainter>
#include <QPainterPath>

namespace platform::forms {


Canvas::Canvas(QWidget *surface) : surface_(surface) {}

void Canvas::fit()
{
    const QSize wanted = surface_ ? surface_->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
    if (image_.size().width() >= wanted.width() && image_.size().height() >= wanted.height())
        return;
    QImage grown(wanted.expandedTo(image_.size()), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!image_.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(grown);
}

void Canvas::draw(const std::function<void(QPainter &)> &paint)
{
    fit();
    {
        QPainter painter(&image_);
        paint(painter);
    }
    if (surface_)
        surface_->update();
}

void Canvas::cls()
{
    if (!image_.isNull())
        image_.fill(Qt::transparent);
    if (surface_)
        surface_->update();
}

void Canvas::line(QPointF from, QPointF to, runtime::OleColor color, int width)
{
    draw([&](QPainter &painter) {
        painter.setPen(QPen(toQColor(color), width));
        painter.drawLine(from, to);
    });
}

void Canvas::box(const QRectF &rect, runtime::OleColor color, bool filled, int width)
{
    draw([&](QPainter &painter) {
        painter.setPen(QPen(toQColor(color), width));
        if (filled)
            painter.fillRect(rect, toQColor(color));
        else
            painter.drawRect(rect);
    });
}

void Canvas::pset(QPointF at, runtime::OleColor color)
{
    draw([&](QPainter &painter) {
        painter.setPen(toQColor(color));
        painter.drawPoint(at);
    });
}

void Canvas::roundRect(QPoint from, QPoint to, int ellipseWidth, int ellipseHeight, runtime::OleColor color)
{
    draw([&](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(toQColor(color), 1));
        painter.setBrush(Qt::NoBrush);
        const QRectF rect(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) - QPointF(0.5, 0.5));
        painter.drawRoundedRect(rect, ellipseWidth / 2.0, ellipseHeight / 2.0);
    });
}

void Canvas::text(QPointF at, const QString &text, const Font &font, runtime::OleColor color)
{
    draw([&](QPainter &painter) {
        painter.setFont(font.toQFont());
        painter.setPen(toQColor(color));
        painter.drawText(QRectF(at, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop, text);
    });
}

void Canvas::paintPicture(const Picture &picture, const QRectF &target)
{
    if (picture.isNothing())
        return;
    draw([&](QPainter &painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, picture.pixmap(), QRectF(picture.pixmap().rect()));
    });
}

void Canvas::paintOn(QPainter &painter) const
{
    if (!image_.isNull())
        painter.drawImage(0, 0, image_);
}

} // namespace platform::forms
