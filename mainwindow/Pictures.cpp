#include "Pictures.h"

#include <QPainter>
#include <QRadialGradient>

namespace mainwindow {

namespace {

// A disc seen from above, with its light reflection and its centre hole.
void paintDisc(QPainter &painter, const QRectF &box, const QColor &tint)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(box.center(), box.width() / 2, box.topLeft() + QPointF(box.width() * 0.3, box.height() * 0.3));
    shine.setColorAt(0, Qt::white);
    shine.setColorAt(0.6, tint.lighter(150));
    shine.setColorAt(1, tint);
    painter.setPen(QPen(tint.darker(160), 1.5));
    painter.setBrush(shine);
    painter.drawEllipse(box);
    const double hole = box.width() * 0.16;
    painter.setBrush(Qt::white);
    painter.drawEllipse(box.center(), hole, hole);
}

} // namespace

QPixmap logoPicture()
{
    QPixmap pixmap(49, 65);
    pixmap.fill(QColor(0x40, 0x60, 0xC0));
    QPainter painter(&pixmap);
    paintDisc(painter, QRectF(4, 12, 41, 41), QColor(0x9C, 0xC8, 0xF0));
    return pixmap;
}

QPixmap waitingPicture()
{
    QPixmap pixmap(80, 80);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintDisc(painter, QRectF(4, 4, 72, 72), QColor(0xF0, 0xC8, 0x60));
    return pixmap;
}

QPixmap folderPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0xA0, 0x78, 0x20));
    painter.setBrush(QColor(0xF0, 0xC8, 0x50));
    painter.drawRect(1, 3, 6, 2);
    painter.drawRect(1, 5, 13, 9);
    return pixmap;
}

} // namespace mainwindow
