#include "Capture.h"

#include "Window.h"

#include <QWidget>

namespace platform::forms {

namespace {

Window *current = nullptr;
int watcher = 0;

void drop()
{
    if (!current)
        return;
    if (QWidget *widget = current->widget(); widget && QWidget::mouseGrabber() == widget)
        widget->releaseMouse();
    current->destroying.disconnect(watcher);
    current = nullptr;
}

} // namespace

int32_t Capture::take(Window &window)
{
    const int32_t previous = holder();
    if (current == &window)
        return previous;
    drop();
    current = &window;
    watcher = window.destroying.connect([] { current = nullptr; });
    if (QWidget *widget = window.widget(); widget && widget->isVisible())
        widget->grabMouse();
    return previous;
}

int32_t Capture::take(int32_t hWnd)
{
    if (Window *window = Window::fromHandle(hWnd))
        return take(*window);
    const int32_t previous = holder();
    drop();
    return previous;
}

void Capture::release() { drop(); }

int32_t Capture::holder() { return current ? current->hWnd() : 0; }

} // namespace platform::forms
