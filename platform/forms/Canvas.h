// The persistent drawing surface of a form or picture box: what the program draws
// is kept in an image the size of the window and painted over the back colour and
// the picture at every redraw, until Cls clears it. Coordinates are pixels of the
// window's client area; the owners convert from their scale mode.
#pragma once

#include "Font.h"
#include "Picture.h"

#include "platform/runtime/OleColor.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;

namespace platform::forms {

class Canvas {
public:
    explicit Canvas(QWidget *surface);

    void cls();
    void line(QPointF from, QPointF to, runtime::OleColor color, int width = 1);
    void box(const QRectF &rect, runtime::OleColor color, bool filled = false, int width = 1);
    void pset(QPointF at, runtime::OleColor color);
    // The outline of a rectangle with rounded corners (ellipse width × height),
    // from `from` to `to` inclusive of the first and exclusive of the second.
    void roundRect(QPoint from, QPoint to, int ellipseWidth, int ellipseHeight, runtime::OleColor color);
    void text(QPointF at, const QString &text, const Font &font, runtime::OleColor color);
    void paintPicture(const Picture &picture, const QRectF &target);
    // Any other drawing.
    void draw(const std::function<void(QPainter &)> &paint);

    // What has been drawn, as it is kept (transparent where nothing was drawn).
    const QImage &image() const { return image_; }
    // Called by the owner's paint.
    void paintOn(QPainter &painter) const;

private:
    void fit();

    QPointer<QWidget> surface_;
    QImage image_;
};

} // namespace platform::forms
