/*
 * Converts between OLE colours and QColor. A plain colour is taken apart byte by byte, while a
 * system colour is looked up in a table that gives a fixed classic value and, for some, a palette
 * role that goes first. The way back yields plain colours only, so a system colour turned into a
 * QColor and back becomes the RGB value it had at that moment.
 */
#include "OleColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::controls {

namespace {

struct SystemEntry {
    OleColor number;
    QPalette::ColorRole role; // NoRole: use the classic value
    // Stored as 0xAARRGGBB, with red above blue, the reverse of an OleColor.
    QRgb classic;
};

constexpr SystemEntry systemEntries[] = {
    {vbScrollBars, QPalette::NoRole, 0xFFC8C8C8},
    {vbDesktop, QPalette::NoRole, 0xFF000000},
    {vbActiveTitleBar, QPalette::Highlight, 0xFF99B4D1},
    {0x80000003, QPalette::NoRole, 0xFFBFCDDB},
    {0x80000004, QPalette::Window, 0xFFF0F0F0},
    {vbWindowBackground, QPalette::Base, 0xFFFFFFFF},
    {0x80000006, QPalette::NoRole, 0xFF646464},
    {0x80000007, QPalette::WindowText, 0xFF000000},
    {vbWindowText, QPalette::Text, 0xFF000000},
    {0x80000009, QPalette::HighlightedText, 0xFF000000},
    {0x8000000A, QPalette::NoRole, 0xFFB4B4B4},
    {0x8000000B, QPalette::NoRole, 0xFFF4F7FC},
    {0x8000000C, QPalette::NoRole, 0xFFABABAB},
    {vbHighlight, QPalette::Highlight, 0xFF3399FF},
    {vbHighlightText, QPalette::HighlightedText, 0xFFFFFFFF},
    {vbButtonFace, QPalette::Button, 0xFFF0F0F0},
    {vbButtonShadow, QPalette::Mid, 0xFFA0A0A0},
    {vbGrayText, QPalette::PlaceholderText, 0xFF6D6D6D},
    {vbButtonText, QPalette::ButtonText, 0xFF000000},
    {0x80000013, QPalette::NoRole, 0xFF434E54},
    {vb3DHighlight, QPalette::Light, 0xFFFFFFFF},
    {0x80000015, QPalette::Dark, 0xFF696969},
    {0x80000016, QPalette::Midlight, 0xFFE3E3E3},
    {vbInfoText, QPalette::ToolTipText, 0xFF000000},
    {vbInfoBackground, QPalette::ToolTipBase, 0xFFFFFFE1},
};

} // namespace

bool isSystemColor(OleColor color) { return (color & 0x80000000u) != 0; }

QColor toQColor(OleColor color)
{
    // 0x00FF8000 gives red 0, green 128 and blue 255.
    if (!isSystemColor(color))
        return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
    for (const SystemEntry &entry : systemEntries) {
        if (entry.number != color)
            continue;
        // The palette needs a QGuiApplication; without one, as in a console program, the classic
        // value serves.
        if (entry.role != QPalette::NoRole && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(QPalette::Active, entry.role);
        return QColor::fromRgb(entry.classic);
    }
    return Qt::black;
}

OleColor fromQColor(const QColor &color)
{
    // Colours held in another model, such as HSV, are converted first; alpha is dropped.
    const QColor rgb = color.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace platform::controls
