// Whether a form's controls lie in its window: every control in view (its
// rectangle meets the client area) must lie wholly inside the client area and
// inside its container. Parked pages and what they hold lie out of view by design
// and are left alone, as are hidden controls.
#pragma once

#include "platform/forms/Form.h"

#include <QStringList>
#include <QWidget>

namespace testsupport {

// The controls that stick out, as "name(index) rect", empty when none does.
inline QStringList controlsOutside(const platform::forms::Form &form)
{
    QWidget *surface = form.clientArea();
    const QRect client = surface->rect();
    QStringList outside;
    for (const platform::forms::Control *control : form.controls()) {
        QWidget *widget = control->widget();
        if (!widget || !widget->isVisibleTo(surface) || widget->size().isEmpty())
            continue;
        const QRect rect(widget->mapTo(surface, QPoint(0, 0)), widget->size());
        if (!rect.intersects(client))
            continue;
        const QWidget *container = widget->parentWidget();
        const QRect inContainer(container->mapTo(surface, QPoint(0, 0)), container->size());
        if (!client.contains(rect) || !inContainer.contains(rect))
            outside << QStringLiteral("%1(%2) %3,%4 %5x%6")
                           .arg(control->name())
                           .arg(control->index())
                           .arg(rect.x())
                           .arg(rect.y())
                           .arg(rect.width())
                           .arg(rect.height());
    }
    return outside;
}

} // namespace testsupport
