#include "SorlControls.h"

#include "platform/forms/Color.h"
#include "platform/forms/Form.h"
#include "platform/forms/Painted.h"

#include <QEvent>
#include <QMouseEvent>

namespace platform::outside {

using forms::toQColor;

// --- frames --------------------------------------------------------------------------

Frame3D::Frame3D()
{
    widget()->setObjectName(QStringLiteral("frame3d"));
    applyColors();
}

// A raised, three-dimensional border around the page (not around frames inside
// it), filled with the back colour: pages lie over one another, and the one in
// front hides those behind it.
void Frame3D::applyColors()
{
    Frame::applyColors();
    widget()->setStyleSheet(QStringLiteral("QGroupBox#frame3d { border: 2px outset palette(mid); margin-top: 1.2em; "
                                           "background-color: %1; }"
                                           "QGroupBox#frame3d::title { subcontrol-origin: margin; left: 8px; }")
                                .arg(toQColor(backColor()).name()));
}

// --- option button -------------------------------------------------------------------

SorlOptionButton::SorlOptionButton()
    : Control(runtime::vbButtonFace, runtime::vbButtonText), face_(new forms::PaintedWidget)
{
    face_->setAutoFillBackground(true);
    face_->setFocusPolicy(Qt::StrongFocus);
    face_->paint = [this](QPainter &painter) { paint(painter); };
    setWidget(face_);
    move(0, 0, 2415, 255);
}

void SorlOptionButton::setCaption(const QString &caption)
{
    caption_ = caption;
    face_->update();
}

bool SorlOptionButton::sameGroup(const SorlOptionButton &other) const
{
    if (index() >= 0 || other.index() >= 0)
        return index() >= 0 && other.index() >= 0 && name().compare(other.name(), Qt::CaseInsensitive) == 0;
    return &container() == &other.container();
}

void SorlOptionButton::setValue(int value)
{
    const bool chosen = value != 0;
    if (chosen == value_)
        return;
    value_ = chosen;
    face_->update();
    if (!chosen)
        return;
    for (forms::Control *control : form().controls()) {
        auto *other = dynamic_cast<SorlOptionButton *>(control);
        if (other && other != this && other->value_ && sameGroup(*other)) {
            other->value_ = false;
            other->face_->update();
        }
    }
    if (onClick)
        onClick(index());
}

void SorlOptionButton::applyColors()
{
    forms::Control::applyColors();
    face_->update();
}

bool SorlOptionButton::widgetEvent(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        pressed_ = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool clicked = pressed_ && mouse->button() == Qt::LeftButton &&
                             face_->rect().contains(mouse->position().toPoint());
        pressed_ = false;
        if (clicked && enabled())
            raiseFromEventLoop([this] { setValue(1); });
    }
    return false;
}

void SorlOptionButton::paint(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(face_->height() - 2, 13);
    const QRectF mark(1, (face_->height() - side) / 2.0, side, side);
    const QColor ink = enabled() ? toQColor(foreColor()) : toQColor(runtime::vbGrayText);
    painter.setPen(QPen(enabled() ? QColor(0x1C, 0x51, 0x80) : ink, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(mark);
    if (value_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled() ? QColor(0x21, 0xA1, 0x21) : ink);
        painter.drawEllipse(mark.adjusted(side / 4.0, side / 4.0, -side / 4.0, -side / 4.0));
    }
    painter.setPen(ink);
    painter.drawText(QRectF(side + 5, 0, face_->width() - side - 5, face_->height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption_);
}

Variant SorlOptionButton::dispatchGet(int32_t dispid) const
{
    switch (dispid) {
    case dispidOptionValue: return Variant(int32_t(value()));
    case dispidOptionEnabled: return Variant(enabled());
    default: return captionedGet(*this, dispid);
    }
}

void SorlOptionButton::dispatchSet(int32_t dispid, const Variant &value)
{
    switch (dispid) {
    case dispidOptionValue: setValue(value.toLong()); break;
    case dispidOptionEnabled: setEnabled(value.toBool()); break;
    default: captionedSet(*this, dispid, value);
    }
}

void SorlOptionButton::dispatchCall(int32_t dispid) { commonCall(*this, dispid); }

} // namespace platform::outside
