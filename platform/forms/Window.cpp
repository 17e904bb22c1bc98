#include "Window.h"

#include "Color.h"
#include "Program.h"

#include "platform/runtime/App.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

#include <cmath>
#include <unordered_map>

namespace platform::forms {

using runtime::Screen::twipsPerPixelX;
using runtime::Screen::twipsPerPixelY;

int toPixelsX(double twips) { return int(std::lround(twips / twipsPerPixelX())); }
int toPixelsY(double twips) { return int(std::lround(twips / twipsPerPixelY())); }
double toTwipsX(int pixels) { return pixels * twipsPerPixelX(); }
double toTwipsY(int pixels) { return pixels * twipsPerPixelY(); }

namespace {

std::unordered_map<int32_t, Window *> &handles()
{
    static std::unordered_map<int32_t, Window *> map;
    return map;
}

int32_t nextHandle()
{
    static int32_t last = 0x00010000;
    last += 4;
    return last;
}

int buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

int buttonsOf(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? vbLeftButton : 0) | (buttons & Qt::RightButton ? vbRightButton : 0) |
           (buttons & Qt::MiddleButton ? vbMiddleButton : 0);
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? vbShiftMask : 0) | (modifiers & Qt::ControlModifier ? vbCtrlMask : 0) |
           (modifiers & Qt::AltModifier ? vbAltMask : 0);
}

Qt::CursorShape cursorOf(int pointer)
{
    switch (pointer) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbSizeAll: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    case vbCustom: return Qt::PointingHandCursor; // our buttons' own pointer
    default: return Qt::ArrowCursor;
    }
}

} // namespace

class Window::Events final : public QObject {
public:
    explicit Events(Window &owner) : owner_(owner) {}
    bool eventFilter(QObject *watched, QEvent *event) override { return owner_.filter(watched, event); }

private:
    Window &owner_;
};

Window::Window(OleColor backColor, OleColor foreColor)
    : events_(std::make_unique<Events>(*this)), handle_(nextHandle()), backColor_(backColor), foreColor_(foreColor)
{
    handles().emplace(handle_, this);
}

Window::~Window()
{
    destroying();
    handles().erase(handle_);
    events_.reset(); // no event of the dying widget reaches this half-destroyed window
    delete widget_.data();
}

Window *Window::fromHandle(int32_t handle)
{
    const auto it = handles().find(handle);
    return it == handles().end() ? nullptr : it->second;
}

void Window::setWidget(QWidget *widget)
{
    widget_ = widget;
    widget->setMouseTracking(true); // MouseMove also while no button is down
    watch(widget);
    applyColors();
    widget->setFont(font_.toQFont());
    applyEnabled();
    applyPointer(widget, mousePointer_);
}

void Window::watch(QObject *object)
{
    object->installEventFilter(events_.get());
    // What the mouse does on a control is that control's, not its container's too.
    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setAttribute(Qt::WA_NoMousePropagation);
}

void Window::setLeft(double twips) { move(twips, top_, width_, height_); }
void Window::setTop(double twips) { move(left_, twips, width_, height_); }
void Window::setWidth(double twips) { move(left_, top_, twips, height_); }
void Window::setHeight(double twips) { move(left_, top_, width_, twips); }
void Window::move(double left, double top) { move(left, top, width_, height_); }

void Window::move(double left, double top, double width, double height)
{
    setStoredGeometry(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
    place();
}

void Window::setStoredGeometry(double left, double top, double width, double height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void Window::place()
{
    if (!widget_)
        return;
    placing_ = true;
    applyGeometry();
    placing_ = false;
}

void Window::applyGeometry()
{
    widget_->setGeometry(toPixelsX(left_), toPixelsY(top_), toPixelsX(width_), toPixelsY(height_));
}

void Window::takeGeometry()
{
    const QRect now = widget_->geometry();
    if (now.x() != toPixelsX(left_))
        left_ = toTwipsX(now.x());
    if (now.y() != toPixelsY(top_))
        top_ = toTwipsY(now.y());
    if (now.width() != toPixelsX(width_))
        width_ = toTwipsX(now.width());
    if (now.height() != toPixelsY(height_))
        height_ = toTwipsY(now.height());
}

void Window::setVisible(bool visible)
{
    visible_ = visible;
    if (widget_ && widget_->parentWidget())
        widget_->setVisible(visible);
}

void Window::setEnabled(bool enabled)
{
    enabled_ = enabled;
    applyEnabled();
}

void Window::applyEnabled()
{
    if (widget_)
        widget_->setEnabled(enabled_);
}

void Window::setBackColor(OleColor color)
{
    toQColor(color); // refuses a value that names no colour
    backColor_ = color;
    if (widget_)
        applyColors();
}

void Window::setForeColor(OleColor color)
{
    toQColor(color);
    foreColor_ = color;
    if (widget_)
        applyColors();
}

void Window::applyColors()
{
    QPalette palette = widget_->palette();
    const QColor back = toQColor(backColor_);
    const QColor fore = toQColor(foreColor_);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, back);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Active, role, fore), palette.setColor(QPalette::Inactive, role, fore);
    widget_->setPalette(palette);
    widget_->update();
}

void Window::setFont(const Font &font)
{
    font_ = font;
    if (widget_)
        widget_->setFont(font.toQFont());
}

void Window::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    if (widget_)
        applyPointer(widget_, pointer);
}

void Window::applyPointer(QWidget *widget, int pointer)
{
    if (pointer == vbDefault)
        widget->unsetCursor();
    else
        widget->setCursor(cursorOf(pointer));
}

void Window::setToolTipText(const QString &text)
{
    toolTipText_ = text;
    if (widget_)
        widget_->setToolTip(text);
}

QPointF Window::toScale(QPoint pixels) const { return {toTwipsX(pixels.x()), toTwipsY(pixels.y())}; }

bool Window::widgetEvent(QEvent *) { return false; }

void Window::raiseFromEventLoop(const std::function<void()> &handler) { Program::runHandler(handler); }

bool Window::filter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == widget_ && !placing_)
            takeGeometry();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        mouseEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::FocusIn:
        if (onGotFocus)
            raiseFromEventLoop(onGotFocus);
        break;
    case QEvent::FocusOut:
        if (onLostFocus)
            raiseFromEventLoop(onLostFocus);
        break;
    default:
        break;
    }
    return widgetEvent(event);
}

void Window::mouseEvent(QMouseEvent *event)
{
    if (!widget_)
        return;
    const QPoint local = widget_->mapFromGlobal(event->globalPosition().toPoint());
    const QPointF at = toScale(local);
    const int shift = shiftOf(event->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = event->button() == Qt::LeftButton;
        if (onMouseDown)
            raiseFromEventLoop([&] { onMouseDown(buttonOf(event->button()), shift, at.x(), at.y()); });
        break;
    case QEvent::MouseButtonRelease: {
        if (onMouseUp)
            raiseFromEventLoop([&] { onMouseUp(buttonOf(event->button()), shift, at.x(), at.y()); });
        const bool click = pressed_ && event->button() == Qt::LeftButton && widget_ && widget_->rect().contains(local);
        pressed_ = false;
        if (click && clickOnRelease() && onClick)
            raiseFromEventLoop(onClick);
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (onDblClick)
            raiseFromEventLoop(onDblClick);
        break;
    default:
        if (onMouseMove)
            raiseFromEventLoop([&] { onMouseMove(buttonsOf(event->buttons()), shift, at.x(), at.y()); });
        break;
    }
}

} // namespace platform::forms
