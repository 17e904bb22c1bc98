#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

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

namespace {

void paintFolder(QPainter &painter)
{
    painter.setPen(QColor(0xA0, 0x78, 0x20));
    painter.setBrush(QColor(0xF0, 0xC8, 0x50));
    painter.drawRect(1, 3, 6, 2);
    painter.drawRect(1, 5, 13, 9);
}

// A hard disk seen from the front, `box` its body, with its activity light.
void paintDrive(QPainter &painter, const QRectF &box)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient metal(box.topLeft(), box.bottomLeft());
    metal.setColorAt(0, QColor(0xE8, 0xE8, 0xEC));
    metal.setColorAt(1, QColor(0x90, 0x94, 0xA0));
    painter.setPen(QPen(QColor(0x50, 0x54, 0x60), 1));
    painter.setBrush(metal);
    painter.drawRoundedRect(box, box.height() * 0.2, box.height() * 0.2);
    const double light = box.height() * 0.22;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0xD0, 0x40));
    painter.drawEllipse(QPointF(box.right() - light * 1.6, box.center().y()), light / 2, light / 2);
}

QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap folderPicture()
{
    QPixmap pixmap = transparentPixmap(16, 16);
    QPainter painter(&pixmap);
    paintFolder(painter);
    return pixmap;
}

QPixmap tempFolderPicture()
{
    QPixmap pixmap = transparentPixmap(16, 16);
    QPainter painter(&pixmap);
    paintFolder(painter);
    // A small clock: what is kept there does not last.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x40, 0x90), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(11, 11), 4.2, 4.2);
    painter.drawLine(QPointF(11, 11), QPointF(11, 8.2));
    painter.drawLine(QPointF(11, 11), QPointF(13, 11));
    return pixmap;
}

QPixmap drivePicture()
{
    QPixmap pixmap = transparentPixmap(16, 16);
    QPainter painter(&pixmap);
    paintDrive(painter, QRectF(0.5, 4.5, 15, 7));
    return pixmap;
}

QPixmap recorderPicture()
{
    QPixmap pixmap = transparentPixmap(64, 64);
    QPainter painter(&pixmap);
    paintDrive(painter, QRectF(2, 14, 60, 18));
    // The tray, out, with a disc on it.
    painter.setPen(QPen(QColor(0x40, 0x40, 0x48), 1));
    painter.setBrush(QColor(0x30, 0x30, 0x38));
    painter.drawRect(QRectF(8, 32, 48, 6));
    paintDisc(painter, QRectF(12, 30, 40, 30), QColor(0x9C, 0xC8, 0xF0));
    return pixmap;
}

QPixmap mediaPicture()
{
    QPixmap pixmap = transparentPixmap(80, 80);
    QPainter painter(&pixmap);
    const QColor tints[] = {QColor(0xF0, 0xC8, 0x60), QColor(0xA0, 0xD8, 0xA0), QColor(0x9C, 0xC8, 0xF0)};
    for (int i = 0; i < 3; ++i)
        paintDisc(painter, QRectF(4 + 8 * i, 4 + 10 * i, 52, 52), tints[i]);
    return pixmap;
}

QPixmap aboutBackground(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // A pale band behind the disc, fading to the white of the texts.
    QLinearGradient band(0, 0, width * 0.55, 0);
    band.setColorAt(0, QColor(0xD8, 0xE6, 0xF8));
    band.setColorAt(1, Qt::white);
    painter.fillRect(QRectF(0, 0, width * 0.55, height), band);
    const double size = std::min(width * 0.42, height * 0.8);
    paintDisc(painter, QRectF(width * 0.05, (height - size) / 2, size, size), QColor(0x60, 0x90, 0xD8));
    return pixmap;
}

} // namespace mainwindow
