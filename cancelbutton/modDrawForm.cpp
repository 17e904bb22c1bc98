/*
 * Reports the usable screen area as four edges instead of a corner and a size.
 */
#include "modDrawForm.h"

#include "platform/forms/Desktop.h"

namespace cancelbutton {

WorkArea ReadWorkArea()
{
    namespace Desktop = platform::forms::Desktop;
    // QRect::right() would be one pixel short of the exclusive edge.
    if (const std::optional<QRect> area = Desktop::workArea())
        return {area->left(), area->top(), area->left() + area->width(), area->top() + area->height()};
    const QSize screen = Desktop::screenSize();
    return {0, 0, screen.width(), screen.height()};
}

} // namespace cancelbutton
