#include "modDrawForm.h"

#include <QGuiApplication>
#include <QScreen>

namespace cancelbutton {

WorkArea ReadWorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QRect area = screen->availableGeometry();
    if (area.isEmpty())
        area = screen->geometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

} // namespace cancelbutton
