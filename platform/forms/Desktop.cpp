/*
 * Reports the screen size and work area in pixels, with a fallback for a process without a screen;
 * an override, while set, wins over the real work area.
 */
#include "Desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::forms::Desktop {

namespace {

std::optional<QRect> fixedArea;

const QScreen *screen()
{
    // The cast gives null under a plain QCoreApplication or none at all.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

QSize screenSize()
{
    const QScreen *primary = screen();
    return primary ? primary->geometry().size() : QSize(1024, 768);
}

std::optional<QRect> workArea()
{
    if (fixedArea)
        return fixedArea;
    const QScreen *primary = screen();
    if (!primary || primary->availableGeometry().isEmpty())
        return std::nullopt;
    return primary->availableGeometry();
}

void setWorkAreaOverride(std::optional<QRect> area) { fixedArea = area; }

} // namespace platform::forms::Desktop
