#include "QorvKnob.h"

#include "platform/forms/Color.h"
#include "platform/forms/Painted.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>

namespace platform::outside {

using forms::toQColor;

QorvKnob::QorvKnob() : Control(knobActiveColor, runtime::vbWhite), face_(new forms::PaintedWidget)
{
    face_->setAttribute(Qt::WA_Hover);
    face_->setFocusPolicy(Qt::StrongFocus);
    face_->paint = [this](QPainter &painter) { paint(painter); };
    setWidget(face_);
    setFont(forms::Font(QStringLiteral("Arial"), 9, true));
    move(0, 0, 1635, 555);
}

void QorvKnob::setCaption(const QString &caption)
{
    caption_ = caption;
    face_->update();
}

void QorvKnob::setBackOver(OleColor color)
{
    toQColor(color);
    backOver_ = color;
    face_->update();
}

void QorvKnob::setPicture(const forms::Picture &picture)
{
    picture_ = picture;
    face_->update();
}

void QorvKnob::applyColors() { face_->update(); }

void QorvKnob::click()
{
    if (takesClicks() && onClick)
        onClick(index());
}

bool QorvKnob::widgetEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        hovered_ = event->type() == QEvent::HoverEnter;
        face_->update();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // a quick second click is a click of its own
        pressed_ = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && takesClicks();
        face_->update();
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool inside = face_->rect().contains(mouse->position().toPoint());
        const bool clicked = pressed_ && mouse->button() == Qt::LeftButton && inside;
        pressed_ = false;
        face_->update();
        if (clicked)
            raiseFromEventLoop([this] { click(); });
        break;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            raiseFromEventLoop([this] { click(); });
        break;
    default:
        break;
    }
    return false;
}

void QorvKnob::paint(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(face_->rect()).adjusted(1, 1, -1, -1);
    const double radius = std::min(face.width(), face.height()) / 4;
    const bool active = takesClicks();
    QColor colour = toQColor(hovered_ && active ? backOver_ : backColor());
    if (pressed_)
        colour = colour.darker(120);
    if (active) {
        QLinearGradient light(face.topLeft(), face.bottomLeft());
        light.setColorAt(0, colour.lighter(135));
        light.setColorAt(0.5, colour);
        light.setColorAt(1, colour.darker(115));
        painter.setBrush(light);
    } else {
        painter.setBrush(colour);
    }
    painter.setPen(QPen(colour.darker(160), 1));
    painter.drawRoundedRect(face, radius, radius);

    QRectF content = face.adjusted(radius / 3, radius / 3, -radius / 3, -radius / 3);
    if (!picture_.isNothing()) {
        const QPixmap &pixmap = picture_.pixmap();
        const QPointF at(content.center().x() - pixmap.width() / 2.0,
                         content.top() + (caption_.isEmpty() ? (content.height() - pixmap.height()) / 2 : 0));
        painter.setOpacity(active ? 1 : 0.5);
        painter.drawPixmap(at, pixmap);
        painter.setOpacity(1);
        content.setTop(at.y() + pixmap.height());
    }
    if (!caption_.isEmpty()) {
        painter.setPen(active ? toQColor(foreColor()) : QColor(0xC8, 0xC8, 0xC8));
        painter.drawText(content, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption_);
    }
    if (face_->hasFocus() && active) {
        painter.setPen(QPen(colour.lighter(170), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(face.adjusted(3, 3, -3, -3), radius * 0.8, radius * 0.8);
    }
}

Variant QorvKnob::dispatchGet(int32_t dispid) const
{
    if (dispid == dispidKnobBackOver)
        return Variant(int32_t(backOver_));
    return captionedGet(*this, dispid);
}

void QorvKnob::dispatchSet(int32_t dispid, const Variant &value)
{
    if (dispid == dispidKnobBackOver)
        setBackOver(value.toLong());
    else
        captionedSet(*this, dispid, value);
}

void QorvKnob::dispatchCall(int32_t dispid) { commonCall(*this, dispid); }

} // namespace platform::outside
