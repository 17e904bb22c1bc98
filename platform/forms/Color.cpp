#include "Color.h"

#include "platform/runtime/Error.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace platform::forms {

using namespace platform::runtime;

namespace {

struct SystemEntry {
    std::optional<QPalette::ColorRole> role; // taken from the desktop's palette when set
    QPalette::ColorGroup group = QPalette::Active;
    QRgb fallback; // the classic desktop colour otherwise
};

// One entry per system colour index, in index order.
const std::array<SystemEntry, systemColorCount> &systemColors()
{
    static const std::array<SystemEntry, systemColorCount> table{{
        {std::nullopt, QPalette::Active, qRgb(0xC8, 0xC8, 0xC8)},            // scroll bars
        {std::nullopt, QPalette::Active, qRgb(0x00, 0x00, 0x00)},            // desktop
        {QPalette::Highlight, QPalette::Active, qRgb(0x99, 0xB4, 0xD1)},     // active title bar
        {std::nullopt, QPalette::Active, qRgb(0xBF, 0xCD, 0xDB)},            // inactive title bar
        {QPalette::Window, QPalette::Active, qRgb(0xF0, 0xF0, 0xF0)},        // menu bar
        {QPalette::Base, QPalette::Active, qRgb(0xFF, 0xFF, 0xFF)},          // window background
        {QPalette::Shadow, QPalette::Active, qRgb(0x64, 0x64, 0x64)},        // window frame
        {QPalette::WindowText, QPalette::Active, qRgb(0x00, 0x00, 0x00)},    // menu text
        {QPalette::Text, QPalette::Active, qRgb(0x00, 0x00, 0x00)},          // window text
        {QPalette::HighlightedText, QPalette::Active, qRgb(0x00, 0x00, 0x00)}, // title bar text
        {std::nullopt, QPalette::Active, qRgb(0xB4, 0xB4, 0xB4)},            // active border
        {std::nullopt, QPalette::Active, qRgb(0xF4, 0xF7, 0xFC)},            // inactive border
        {QPalette::Dark, QPalette::Active, qRgb(0xAB, 0xAB, 0xAB)},          // application workspace
        {QPalette::Highlight, QPalette::Active, qRgb(0x33, 0x99, 0xFF)},     // highlight
        {QPalette::HighlightedText, QPalette::Active, qRgb(0xFF, 0xFF, 0xFF)}, // highlight text
        {QPalette::Button, QPalette::Active, qRgb(0xF0, 0xF0, 0xF0)},        // button face
        {QPalette::Mid, QPalette::Active, qRgb(0xA0, 0xA0, 0xA0)},           // button shadow
        {QPalette::Text, QPalette::Disabled, qRgb(0x6D, 0x6D, 0x6D)},        // grey text
        {QPalette::ButtonText, QPalette::Active, qRgb(0x00, 0x00, 0x00)},    // button text
        {QPalette::WindowText, QPalette::Disabled, qRgb(0x00, 0x00, 0x00)},  // inactive caption text
        {QPalette::Light, QPalette::Active, qRgb(0xFF, 0xFF, 0xFF)},         // 3D highlight
        {QPalette::Shadow, QPalette::Active, qRgb(0x69, 0x69, 0x69)},        // 3D dark shadow
        {QPalette::Midlight, QPalette::Active, qRgb(0xE3, 0xE3, 0xE3)},      // 3D light
        {QPalette::ToolTipText, QPalette::Active, qRgb(0x00, 0x00, 0x00)},   // info text
        {QPalette::ToolTipBase, QPalette::Active, qRgb(0xFF, 0xFF, 0xE1)},   // info background
    }};
    return table;
}

bool hasGuiApplication() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

} // namespace

QColor toQColor(OleColor color)
{
    if (!isValidColor(color))
        raiseError(InvalidPropertyValue);
    if (isSystemColor(color)) {
        const SystemEntry &entry = systemColors()[uint32_t(color) & 0x00FFFFFFu];
        if (entry.role && hasGuiApplication())
            return QGuiApplication::palette().color(entry.group, *entry.role);
        return QColor(entry.fallback);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

OleColor toOleColor(const QColor &color) { return RGB(color.red(), color.green(), color.blue()); }

} // namespace platform::forms
