#include "Parts.h"

#include "UserControl.h"

#include "platform/forms/Color.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QPainter>

namespace platform::controls {

namespace {

// Raises before a setter assigns, so a refused size leaves the old one in place.
double checkedExtent(double twips)
{
    if (twips < 0)
        runtime::raiseError(runtime::InvalidPropertyValue);
    return twips;
}

QRect pixelRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

} // namespace

// --- image part ----------------------------------------------------------

ImagePart::ImagePart(UserControl &owner, bool visible) : owner_(&owner), visible_(visible)
{
    owner_->addPart(this);
}

ImagePart::~ImagePart() { owner_->removePart(this); }

void ImagePart::changed()
{
    // A hidden part shows nothing, so its changes need no repaint.
    if (visible_)
        owner_->update();
}

void ImagePart::setLeft(double twips)
{
    left_ = twips;
    changed();
}

void ImagePart::setTop(double twips)
{
    top_ = twips;
    changed();
}

void ImagePart::setWidth(double twips)
{
    width_ = checkedExtent(twips);
    changed();
}

void ImagePart::setHeight(double twips)
{
    height_ = checkedExtent(twips);
    changed();
}

void ImagePart::Move(double left, double top)
{
    left_ = left;
    top_ = top;
    changed();
}

void ImagePart::Move(double left, double top, double width, double height)
{
    // Both sizes are checked before any field changes, so a refused Move leaves the part as it
    // was.
    checkedExtent(width);
    checkedExtent(height);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed();
}

void ImagePart::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    owner_->update();
}

void ImagePart::setStretch(bool stretch)
{
    stretch_ = stretch;
    changed();
}

void ImagePart::setPicture(const forms::Picture &picture)
{
    picture_ = picture;
    // At 15 twips per pixel, a picture 32 pixels wide makes the part 480 twips wide. Setting
    // Nothing keeps the last size.
    if (!stretch_ && !picture_.isNothing()) {
        width_ = picture_.pixelWidth() * runtime::Screen::twipsPerPixelX();
        height_ = picture_.pixelHeight() * runtime::Screen::twipsPerPixelY();
    }
    changed();
}

void ImagePart::paint(QPainter &painter) const
{
    if (!visible_ || picture_.isNothing())
        return;
    const QImage &image = picture_.image();
    if (stretch_)
        painter.drawImage(pixelRect(left_, top_, width_, height_), image);
    else
        painter.drawImage(QPoint(twipsToPixelsX(left_), twipsToPixelsY(top_)), image);
}

// --- picture box ---------------------------------------------------------

PictureBox::PictureBox(double widthTwips, double heightTwips, runtime::OleColor backColor)
    : width_(checkedExtent(widthTwips)), height_(checkedExtent(heightTwips)), backColor_(backColor)
{
    resizeCanvas();
}

void PictureBox::setWidth(double twips)
{
    width_ = checkedExtent(twips);
    resizeCanvas();
}

void PictureBox::setHeight(double twips)
{
    height_ = checkedExtent(twips);
    resizeCanvas();
}

void PictureBox::setBackColor(runtime::OleColor color)
{
    backColor_ = color;
    Cls();
}

void PictureBox::resizeCanvas()
{
    const QSize size(twipsToPixelsX(width_), twipsToPixelsY(height_));
    if (size == canvas_.size())
        return;
    QImage next(size, QImage::Format_ARGB32_Premultiplied);
    next.fill(forms::toQColor(backColor_));
    if (!canvas_.isNull() && !next.isNull()) {
        QPainter painter(&next);
        painter.drawImage(QPoint(0, 0), canvas_);
    }
    canvas_ = std::move(next);
}

void PictureBox::Cls()
{
    if (!canvas_.isNull())
        canvas_.fill(forms::toQColor(backColor_));
}

void PictureBox::PaintPicture(const forms::Picture &picture, double x, double y, double width, double height)
{
    if (picture.isNothing() || canvas_.isNull())
        return;
    const double tppX = runtime::Screen::twipsPerPixelX();
    const double tppY = runtime::Screen::twipsPerPixelY();
    // A negative size, the default, means the picture's own, decided separately for width and
    // height.
    const double w = width < 0 ? picture.pixelWidth() * tppX : width;
    const double h = height < 0 ? picture.pixelHeight() * tppY : height;
    QPainter painter(&canvas_);
    painter.drawImage(pixelRect(x, y, w, h), picture.image());
}

// Later drawing on the canvas does not alter a picture already handed out.
forms::Picture PictureBox::Image() const { return forms::Picture(canvas_.copy()); }

} // namespace platform::controls
