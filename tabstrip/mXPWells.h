// The drawing routines of the tab strip: colours with an offset, gradients,
// rectangles, lines, pixels and captions on a device context, rectangle helpers,
// the hover test with the mouse capture, and access keys of captions.
//
// Every colour is translated (system colours included) before it is drawn, by the
// runtime's colour rules (a value that names no colour raises its error 380). The
// original routines took the text's length, a palette and GDI objects to delete;
// here a QString carries its length, the surface is true-colour (a palette changes
// no colour) and the device context owns no brushes or pens, so those go.
#pragma once

#include "platform/controls/DeviceContext.h"
#include "platform/runtime/OleColor.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace tabstrip::mXPWells {

using platform::controls::ColorRef;
using platform::controls::DeviceContext;
using platform::runtime::OleColor;
using platform::controls::Rect;

struct OffsetResult {
    ColorRef colour;
    int red;
    int green;
    int blue;
};

// The colour translated, each component moved by offset and kept within 0..255.
OffsetResult OffsetColor(OleColor colour, int offset);

// Bands of solid colour from StartColor at the bottom (or the right) towards
// EndColor, each length \ 255 pixels thick (at least 1), length \ step + 1 bands;
// rect ends as the last band's edge.
void DrawGradient(DeviceContext &dc, OleColor EndColor, OleColor StartColor, Rect &rect, int32_t length,
                  bool vertical);
void DrawRect(DeviceContext &dc, const Rect &rect, OleColor colour, bool fill);
void DrawLine(DeviceContext &dc, int x1, int y1, int x2, int y2, OleColor colour, int width = 1);
void DrawPixel(DeviceContext &dc, int x, int y, OleColor colour);
Rect GetControlRect(const QWidget &window);
void SetCaptionColor(DeviceContext &dc, OleColor colour);
void DrawCaption(DeviceContext &dc, const QString &text, Rect &rect, unsigned format);
// The rectangle the text needs when broken at blanks within rect's width.
void MeasureCaption(DeviceContext &dc, const QString &text, Rect &rect);

void MoveRectangle(Rect &rect, int dx, int dy);
Rect InflateRectangle(Rect &rect, int dx, int dy);

// Whether the pointer at point (in the window's coordinates) is over the window
// itself, not over one of the windows it contains nor outside it.
bool IsMouseOver(const QWidget &window, QPoint point);
// Holds the mouse capture for the window while the pointer is over it: the
// program's capture, which hands the window the mouse of the program's other
// windows and never takes the display's pointer from other programs.
void TrackMouse(QWidget &window, bool over);

// The access key of a caption in lower case, "" when it has none.
QString AccessKeyOf(const QString &caption);

} // namespace tabstrip::mXPWells
