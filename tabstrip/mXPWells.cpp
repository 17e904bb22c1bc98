#include "mXPWells.h"

#include "platform/forms/Color.h"
#include "platform/forms/Capture.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/OleColor.h"

#include <QWidget>

#include <algorithm>

namespace tabstrip::mXPWells {

using platform::runtime::vbRound;

namespace {

ColorRef colourOf(int red, int green, int blue)
{
    return ColorRef(red) + 256 * ColorRef(green) + 65536 * ColorRef(blue);
}

ColorRef translated(OleColor colour)
{
    return OffsetColor(colour, 0).colour;
}

} // namespace

OffsetResult OffsetColor(OleColor colour, int offset)
{
    const QColor rgb = platform::forms::toQColor(colour);
    const int red = std::clamp(rgb.red() + offset, 0, 255);
    const int green = std::clamp(rgb.green() + offset, 0, 255);
    const int blue = std::clamp(rgb.blue() + offset, 0, 255);
    return {colourOf(red, green, blue), red, green, blue};
}

void DrawGradient(DeviceContext &dc, OleColor EndColor, OleColor StartColor, Rect &rect, int32_t length,
                  bool vertical)
{
    const OffsetResult start = OffsetColor(StartColor, 0);
    const OffsetResult end = OffsetColor(EndColor, 0);
    const double dRed = end.red - start.red, dGreen = end.green - start.green, dBlue = end.blue - start.blue;
    ColorRef current = start.colour;
    const int32_t step = std::max(length / 255, 1);
    for (int32_t i = length; i >= 0; i -= step) {
        if (vertical)
            rect.left = rect.right - step;
        else
            rect.top = rect.bottom - step;
        dc.fillRect(rect, current);
        if (vertical)
            rect.right = rect.left;
        else
            rect.bottom = rect.top;
        // A gradient of no length is its start colour alone.
        if (length > 0) {
            const double done = double(length - i) / length;
            current = colourOf(int(vbRound(start.red + dRed * done)), int(vbRound(start.green + dGreen * done)),
                               int(vbRound(start.blue + dBlue * done)));
        }
    }
}

void DrawRect(DeviceContext &dc, const Rect &rect, OleColor colour, bool fill)
{
    if (fill)
        dc.fillRect(rect, translated(colour));
    else
        dc.frameRect(rect, translated(colour));
}

void DrawLine(DeviceContext &dc, int x1, int y1, int x2, int y2, OleColor colour, int width)
{
    dc.setPen(translated(colour), width);
    dc.moveTo(x1, y1);
    dc.lineTo(x2, y2);
}

void DrawPixel(DeviceContext &dc, int x, int y, OleColor colour)
{
    dc.setPixel(x, y, translated(colour));
}

Rect GetControlRect(const QWidget &window)
{
    return {0, 0, window.width(), window.height()};
}

void SetCaptionColor(DeviceContext &dc, OleColor colour)
{
    dc.setTextColor(translated(colour));
}

void DrawCaption(DeviceContext &dc, const QString &text, Rect &rect, unsigned format)
{
    dc.drawText(text, rect, format);
}

void MeasureCaption(DeviceContext &dc, const QString &text, Rect &rect)
{
    dc.drawText(text, rect, platform::controls::DT_CALCRECT | platform::controls::DT_WORDBREAK);
}

void MoveRectangle(Rect &rect, int dx, int dy)
{
    rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

Rect InflateRectangle(Rect &rect, int dx, int dy)
{
    rect = {rect.left - dx, rect.top - dy, rect.right + dx, rect.bottom + dy};
    return rect;
}

bool IsMouseOver(const QWidget &window, QPoint point)
{
    return window.rect().contains(point) && !window.childAt(point);
}

void TrackMouse(QWidget &window, bool over)
{
    namespace Capture = platform::forms::Capture;
    const bool holding = Capture::heldBy(window);
    if (over && !holding)
        Capture::take(window);
    else if (!over && holding)
        Capture::release();
}

QString AccessKeyOf(const QString &caption)
{
    const qsizetype first = caption.indexOf(QLatin1Char('&'));
    if (first < 0 || first + 1 >= caption.size())
        return {};
    if (caption[first + 1] != QLatin1Char('&'))
        return caption.mid(first + 1, 1).toLower();
    // "&&" is a literal ampersand: the key, if any, follows the next single "&".
    const qsizetype next = caption.indexOf(QLatin1Char('&'), first + 2);
    if (next < 0 || next + 1 >= caption.size() || caption[next + 1] == QLatin1Char('&'))
        return {};
    return caption.mid(next + 1, 1).toLower();
}

} // namespace tabstrip::mXPWells
