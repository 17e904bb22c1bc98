// Colours as the control runtime passes them: a 32-bit OLE_COLOR holding either
// red, green and blue in its low three bytes (blue highest, 0x00BBGGRR), or, with
// the top bit set, the number of a system colour (0x80000000 + n).
//
// System colours come from the application palette, so a control drawn with
// "button face" follows the desktop theme; numbers the palette has no role for
// fall back to the classic Windows values.
#pragma once

#include <QColor>

#include <cstdint>

namespace platform::controls {

using OleColor = uint32_t;

constexpr OleColor RGB(int red, int green, int blue)
{
    return OleColor(red & 0xFF) | OleColor(green & 0xFF) << 8 | OleColor(blue & 0xFF) << 16;
}

// The system colours the programs name.
enum SystemColor : OleColor {
    vbScrollBars = 0x80000000,
    vbDesktop = 0x80000001,
    vbActiveTitleBar = 0x80000002,
    vbWindowBackground = 0x80000005,
    vbWindowText = 0x80000008,
    vbHighlight = 0x8000000D,
    vbHighlightText = 0x8000000E,
    vbButtonFace = 0x8000000F,
    vbButtonShadow = 0x80000010,
    vbGrayText = 0x80000011,
    vbButtonText = 0x80000012,
    vb3DHighlight = 0x80000014,
    vbInfoText = 0x80000017,
    vbInfoBackground = 0x80000018,
};

bool isSystemColor(OleColor color);
// The colour to paint with; an unknown system colour number gives black.
QColor toQColor(OleColor color);
OleColor fromQColor(const QColor &color);

} // namespace platform::controls
