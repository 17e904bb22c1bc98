// Colours as the form runtime keeps them: a 32-bit value 0x00BBGGRR (red in the
// low byte), or 0x80000000 + n for the system colour n, which follows the desktop's
// palette at the moment it is drawn. Controls store these values unchanged and
// translate them only to paint, so a property reads back exactly what was set.
#pragma once

#include <cstdint>

namespace platform::runtime {

using OleColor = int32_t;

constexpr OleColor RGB(int red, int green, int blue)
{
    return OleColor((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

enum ColorConstant : OleColor {
    vbBlack = 0x000000,
    vbRed = 0x0000FF,
    vbGreen = 0x00FF00,
    vbYellow = 0x00FFFF,
    vbBlue = 0xFF0000,
    vbMagenta = 0xFF00FF,
    vbCyan = 0xFFFF00,
    vbWhite = 0xFFFFFF,
};

// System colours by their index after 0x80000000.
constexpr int systemColorCount = 25;
enum SystemColor : OleColor {
    vbScrollBars = OleColor(0x80000000),
    vbDesktop = OleColor(0x80000001),
    vbActiveTitleBar = OleColor(0x80000002),
    vbInactiveTitleBar = OleColor(0x80000003),
    vbMenuBar = OleColor(0x80000004),
    vbWindowBackground = OleColor(0x80000005),
    vbWindowFrame = OleColor(0x80000006),
    vbMenuText = OleColor(0x80000007),
    vbWindowText = OleColor(0x80000008),
    vbTitleBarText = OleColor(0x80000009),
    vbActiveBorder = OleColor(0x8000000A),
    vbInactiveBorder = OleColor(0x8000000B),
    vbApplicationWorkspace = OleColor(0x8000000C),
    vbHighlight = OleColor(0x8000000D),
    vbHighlightText = OleColor(0x8000000E),
    vbButtonFace = OleColor(0x8000000F),
    vbButtonShadow = OleColor(0x80000010),
    vbGrayText = OleColor(0x80000011),
    vbButtonText = OleColor(0x80000012),
    vbInactiveCaptionText = OleColor(0x80000013),
    vb3DHighlight = OleColor(0x80000014),
    vb3DDKShadow = OleColor(0x80000015),
    vb3DLight = OleColor(0x80000016),
    vbInfoText = OleColor(0x80000017),
    vbInfoBackground = OleColor(0x80000018),
};

bool isSystemColor(OleColor color);
// Whether the value names a colour: an RGB value or a known system colour.
bool isValidColor(OleColor color);

// The colours to paint with come from the form layer (platform/forms/Color.h).

} // namespace platform::runtime
