/*
 * Joins a control to its form and container, moving a widget that already exists into the
 * container's client area before attached() runs; focus and stacking calls do nothing without a
 * widget.
 */
#include "Control.h"

#include "Form.h"

namespace platform::forms {

Control::Control(OleColor backColor, OleColor foreColor) : Window(backColor, foreColor) {}

void Control::attach(Form &form, const QString &name, int index, Window &container)
{
    form_ = &form;
    container_ = &container;
    name_ = name;
    index_ = index;
    if (QWidget *own = widget()) {
        own->setParent(container.clientArea());
        // setParent() hides the widget, and its position now counts from the new parent, so
        // geometry and visibility are applied again.
        move(left(), top(), width(), height());
        own->setVisible(visible());
    }
    attached();
}

void Control::setFocus()
{
    if (widget())
        widget()->setFocus(Qt::OtherFocusReason);
}

void Control::zOrder(int position)
{
    if (!widget())
        return;
    if (position == 0)
        widget()->raise();
    else
        widget()->lower();
}

void Control::formLoadChanged(bool) {}

} // namespace platform::forms
