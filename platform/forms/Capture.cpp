#include "Capture.h"

#include "Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform::forms {

namespace {

// While a window holds the capture, takes the mouse events that Qt delivers to
// the program's other widgets and gives them to the holder, at the same place on
// the screen in the holder's coordinates. A modal dialog shown meanwhile keeps
// its own mouse, as the platform ends a capture when one opens.
class Router final : public QObject {
public:
    // `window` is the form window that `target` shows, when it is one.
    Router(QWidget &target, Window *window) : target_(&target), window_(window)
    {
        if (qApp)
            qApp->installEventFilter(this);
    }
    ~Router() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

    QWidget *target() const { return target_; }
    Window *window() const { return window_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            break;
        default:
            return false;
        }
        QWidget *target = target_;
        if (!target || !watched->isWidgetType() || routing_)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == target || target->isAncestorOf(widget))
            return false;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && (modal == widget || modal->isAncestorOf(widget)))
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QMouseEvent routed(mouse->type(), target->mapFromGlobal(mouse->globalPosition()), mouse->globalPosition(),
                           mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        routing_ = true;
        QCoreApplication::sendEvent(target, &routed);
        routing_ = false;
        return true;
    }

private:
    QPointer<QWidget> target_;
    Window *window_;
    bool routing_ = false;
};

std::unique_ptr<Router> router;
int watcher = 0;

void drop()
{
    if (!router)
        return;
    if (Window *window = router->window())
        window->destroying.disconnect(watcher);
    router.reset();
}

} // namespace

int32_t Capture::take(Window &window)
{
    const int32_t previous = holder();
    if (router && router->window() == &window)
        return previous;
    drop();
    if (QWidget *widget = window.widget()) {
        router = std::make_unique<Router>(*widget, &window);
        watcher = window.destroying.connect([] { router.reset(); });
    }
    return previous;
}

int32_t Capture::take(QWidget &widget)
{
    const int32_t previous = holder();
    if (heldBy(widget))
        return previous;
    drop();
    router = std::make_unique<Router>(widget, nullptr);
    return previous;
}

bool Capture::heldBy(const QWidget &widget) { return router && router->target() == &widget; }

int32_t Capture::take(int32_t hWnd)
{
    if (Window *window = Window::fromHandle(hWnd))
        return take(*window);
    const int32_t previous = holder();
    drop();
    return previous;
}

void Capture::release() { drop(); }

int32_t Capture::holder() { return router && router->window() ? router->window()->hWnd() : 0; }

} // namespace platform::forms
