#include "DeviceContext.h"

#include "platform/runtime/App.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace platform::controls {

namespace {

QRgb toQRgb(ColorRef colour)
{
    return qRgb(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

ColorRef fromQRgb(QRgb rgb)
{
    return ColorRef(qRed(rgb)) | ColorRef(qGreen(rgb)) << 8 | ColorRef(qBlue(rgb)) << 16;
}

// Pixels of the screen, so that fonts given in points measure as on screen.
int dotsPerMeter()
{
    return int(1440.0 / runtime::Screen::twipsPerPixelX() / 0.0254 + 0.5);
}

} // namespace

PrefixedText resolvePrefixes(const QString &caption)
{
    PrefixedText result;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            result.text += caption[i];
            continue;
        }
        if (++i == caption.size())
            break; // a closing "&" shows nothing
        if (caption[i] != QLatin1Char('&') && result.underlined < 0)
            result.underlined = int(result.text.size());
        result.text += caption[i];
    }
    return result;
}

DeviceContext::DeviceContext(QSize size)
{
    resize(size);
}

void DeviceContext::resize(QSize size)
{
    image_ = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image_.fill(Qt::white);
    image_.setDotsPerMeterX(dotsPerMeter());
    image_.setDotsPerMeterY(dotsPerMeter());
}

void DeviceContext::fillRect(const Rect &rect, ColorRef colour)
{
    const QRect area = QRect(rect.left, rect.top, rect.width(), rect.height()).intersected(image_.rect());
    if (rect.isEmpty() || area.isEmpty())
        return;
    const QRgb rgb = toQRgb(colour);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image_.scanLine(y));
        std::fill(line + area.left(), line + area.right() + 1, rgb);
    }
}

void DeviceContext::frameRect(const Rect &rect, ColorRef colour)
{
    if (rect.isEmpty())
        return;
    fillRect({rect.left, rect.top, rect.right, rect.top + 1}, colour);
    fillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    fillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    fillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

void DeviceContext::setPen(ColorRef colour, int width)
{
    penColour_ = colour;
    penWidth_ = std::max(width, 1);
}

void DeviceContext::moveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

// Bresenham's walk from the current position, stopping before the end point; a
// wider pen stamps a square of its width centred on each point.
void DeviceContext::lineTo(int x, int y)
{
    const int dx = std::abs(x - x_), sx = x_ < x ? 1 : -1;
    const int dy = -std::abs(y - y_), sy = y_ < y ? 1 : -1;
    int error = dx + dy;
    int px = x_, py = y_;
    while (px != x || py != y) {
        plot(px, py, penColour_);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += sx;
        }
        if (twice <= dx) {
            error += dx;
            py += sy;
        }
    }
    moveTo(x, y);
}

void DeviceContext::plot(int x, int y, ColorRef colour)
{
    if (penWidth_ == 1) {
        setPixel(x, y, colour);
        return;
    }
    const int before = (penWidth_ - 1) / 2;
    fillRect({x - before, y - before, x - before + penWidth_, y - before + penWidth_}, colour);
}

void DeviceContext::setPixel(int x, int y, ColorRef colour)
{
    if (image_.rect().contains(x, y))
        reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = toQRgb(colour);
}

ColorRef DeviceContext::pixel(int x, int y) const
{
    return image_.rect().contains(x, y) ? fromQRgb(image_.pixel(x, y)) : 0;
}

void DeviceContext::setFont(const QFont &font)
{
    font_ = font;
    font_.setStyleStrategy(QFont::NoAntialias);
}

QList<DeviceContext::TextLine> DeviceContext::layoutLines(const QString &text, int maxWidth, unsigned format) const
{
    const QFontMetrics metrics(font_, &image_);
    const PrefixedText whole = format & DT_NOPREFIX ? PrefixedText{text} : resolvePrefixes(text);
    const auto lineOf = [&](qsizetype start, qsizetype length) {
        TextLine line;
        line.content.text = whole.text.mid(start, length);
        if (whole.underlined >= start && whole.underlined < start + length)
            line.content.underlined = int(whole.underlined - start);
        line.width = metrics.horizontalAdvance(line.content.text);
        return line;
    };
    QList<TextLine> lines;
    if (format & DT_SINGLELINE || whole.text.isEmpty()) {
        if (!whole.text.isEmpty())
            lines << lineOf(0, whole.text.size());
        return lines;
    }
    qsizetype start = 0;
    while (start <= whole.text.size()) {
        qsizetype end = whole.text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = whole.text.size();
        const qsizetype paragraphEnd = end > start && whole.text[end - 1] == QLatin1Char('\r') ? end - 1 : end;
        // Greedy breaking at blanks; a word wider than the line stays whole.
        qsizetype lineStart = start;
        while (format & DT_WORDBREAK
               && metrics.horizontalAdvance(whole.text.mid(lineStart, paragraphEnd - lineStart)) > maxWidth) {
            qsizetype fit = -1, first = -1;
            for (qsizetype blank = whole.text.indexOf(QLatin1Char(' '), lineStart);
                 blank >= 0 && blank < paragraphEnd; blank = whole.text.indexOf(QLatin1Char(' '), blank + 1)) {
                if (first < 0)
                    first = blank;
                if (metrics.horizontalAdvance(whole.text.mid(lineStart, blank - lineStart)) > maxWidth)
                    break;
                fit = blank;
            }
            if (fit < 0)
                fit = first;
            if (fit < 0)
                break;
            lines << lineOf(lineStart, fit - lineStart);
            lineStart = fit + 1;
            while (lineStart < paragraphEnd && whole.text[lineStart] == QLatin1Char(' '))
                ++lineStart;
        }
        lines << lineOf(lineStart, paragraphEnd - lineStart);
        start = end + 1;
    }
    return lines;
}

int DeviceContext::drawText(const QString &text, Rect &rect, unsigned format)
{
    const QFontMetrics metrics(font_, &image_);
    const int lineHeight = metrics.ascent() + metrics.descent();
    const QList<TextLine> lines = layoutLines(text, rect.width(), format);
    const int height = int(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine &line : lines)
            widest = std::max(widest, line.width);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }
    int y = rect.top;
    if (format & DT_SINGLELINE && format & DT_VCENTER)
        y = rect.top + (rect.height() - lineHeight) / 2;
    else if (format & DT_SINGLELINE && format & DT_BOTTOM)
        y = rect.bottom - lineHeight;

    QPainter painter(&image_);
    painter.setFont(font_);
    painter.setPen(QColor(toQRgb(textColour_)));
    if (!(format & DT_NOCLIP))
        painter.setClipRect(QRect(rect.left, rect.top, rect.width(), rect.height()));
    for (const TextLine &line : lines) {
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.width() - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        painter.drawText(x, y + metrics.ascent(), line.content.text);
        if (line.content.underlined >= 0) {
            const int from = x + metrics.horizontalAdvance(line.content.text.left(line.content.underlined));
            const int to = from + metrics.horizontalAdvance(line.content.text.at(line.content.underlined));
            painter.fillRect(QRect(from, y + metrics.ascent() + std::max(metrics.underlinePos(), 1), to - from,
                                   std::max(metrics.lineWidth(), 1)),
                             QColor(toQRgb(textColour_)));
        }
        y += lineHeight;
    }
    return height;
}

void DeviceContext::transparentCopy(int xDest, int yDest, int width, int height, const QImage &source, int xSrc,
                                    int ySrc, ColorRef mask)
{
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const int sx = xSrc + column, sy = ySrc + row;
            if (!source.rect().contains(sx, sy))
                continue;
            const ColorRef colour = fromQRgb(source.pixel(sx, sy));
            if (colour != mask)
                setPixel(xDest + column, yDest + row, colour);
        }
}

} // namespace platform::controls
