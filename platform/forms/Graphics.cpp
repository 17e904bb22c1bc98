#include "Graphics.h"

#include "Color.h"
#include "Painted.h"

#include <algorithm>

namespace platform::forms {

namespace {

Qt::PenStyle penStyleOf(int borderStyle)
{
    switch (borderStyle) {
    case vbBSTransparent: return Qt::NoPen;
    case vbBSDash: return Qt::DashLine;
    case vbBSDot: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

PaintedWidget *figure()
{
    auto *widget = new PaintedWidget;
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace

// --- line --------------------------------------------------------------------------

Line::Line() : Control(runtime::vbButtonFace, runtime::vbWindowText), surface_(figure())
{
    surface_->paint = [this](QPainter &painter) { paint(painter); };
    setWidget(surface_);
    setEnds(0, 0, 1215, 0);
}

void Line::setEnds(double x1, double y1, double x2, double y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

// The widget covers the line with room for its width.
void Line::applyGeometry()
{
    const int pad = borderWidth_;
    widget()->setGeometry(toPixelsX(left()) - pad, toPixelsY(top()) - pad, toPixelsX(width()) + 2 * pad + 1,
                          toPixelsY(height()) + 2 * pad + 1);
    widget()->update();
}

void Line::setBorderColor(OleColor color)
{
    toQColor(color);
    borderColor_ = color;
    surface_->update();
}

void Line::setBorderWidth(int pixels)
{
    borderWidth_ = std::max(1, pixels);
    move(left(), top(), width(), height());
}

void Line::setBorderStyle(int style)
{
    borderStyle_ = style;
    surface_->update();
}

void Line::paint(QPainter &painter) const
{
    const QPointF origin(toPixelsX(left()) - borderWidth_, toPixelsY(top()) - borderWidth_);
    painter.setPen(QPen(toQColor(borderColor_), borderWidth_, penStyleOf(borderStyle_)));
    painter.drawLine(QPointF(toPixelsX(x1_), toPixelsY(y1_)) - origin, QPointF(toPixelsX(x2_), toPixelsY(y2_)) - origin);
}

// --- shape -------------------------------------------------------------------------

Shape::Shape() : Control(runtime::vbWindowBackground, runtime::vbWindowText), surface_(figure())
{
    surface_->paint = [this](QPainter &painter) { paint(painter); };
    setWidget(surface_);
    move(0, 0, 1215, 1215);
}

void Shape::setShape(int shape)
{
    shape_ = shape;
    surface_->update();
}

void Shape::setBackStyle(int style)
{
    backStyle_ = style;
    surface_->update();
}

void Shape::setFillStyle(int style)
{
    fillStyle_ = style;
    surface_->update();
}

void Shape::setFillColor(OleColor color)
{
    toQColor(color);
    fillColor_ = color;
    surface_->update();
}

void Shape::setBorderColor(OleColor color)
{
    toQColor(color);
    borderColor_ = color;
    surface_->update();
}

void Shape::setBorderWidth(int pixels)
{
    borderWidth_ = std::max(1, pixels);
    surface_->update();
}

void Shape::setBorderStyle(int style)
{
    borderStyle_ = style;
    surface_->update();
}

void Shape::applyColors() { surface_->update(); }

void Shape::paint(QPainter &painter) const
{
    QRectF area = QRectF(surface_->rect()).adjusted(borderWidth_ / 2.0, borderWidth_ / 2.0, -borderWidth_ / 2.0,
                                                     -borderWidth_ / 2.0);
    const bool square = shape_ == vbShapeSquare || shape_ == vbShapeCircle || shape_ == vbShapeRoundedSquare;
    if (square) {
        const double side = std::min(area.width(), area.height());
        area = QRectF(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    }
    const auto draw = [&](QPainter &p) {
        if (shape_ == vbShapeOval || shape_ == vbShapeCircle)
            p.drawEllipse(area);
        else if (shape_ == vbShapeRoundedRectangle || shape_ == vbShapeRoundedSquare)
            p.drawRoundedRect(area, std::min(area.width(), area.height()) / 6, std::min(area.width(), area.height()) / 6);
        else
            p.drawRect(area);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (backStyle_ == 1) { // opaque
        painter.setBrush(toQColor(backColor()));
        draw(painter);
    }
    painter.setBrush(fillStyle_ == vbFSTransparent ? QBrush(Qt::NoBrush) : QBrush(toQColor(fillColor_)));
    painter.setPen(QPen(toQColor(borderColor_), borderWidth_, penStyleOf(borderStyle_)));
    draw(painter);
}

} // namespace platform::forms
