// What forms and controls share: a Qt widget behind them, geometry in twips, the
// flags and colours every window has, a window handle, and the mouse events.
//
// Conventions of the whole forms layer:
// - Properties keep the runtime's names in camelCase: `left()`/`setLeft()`,
//   `caption()`/`setCaption()`, `listIndex()`/`setListIndex()`, `value()`...
// - Events are std::function members named after the event with an "on" prefix:
//   `onClick`, `onChange`, `onMouseDown`, `onLoad`, `onQueryUnload`... A program
//   sets them; other layers watch through the Signal members instead.
// - Geometry is kept in twips exactly as set; pixels are derived (rounded to the
//   nearest pixel) each time the widget is placed, so a value reads back as it was
//   written, and a page moved to Top -20000 stays "visible" while out of view.
//   When the user or the window manager moves or sizes a widget, the twips follow.
// - Controls are placed in twips whatever the scale mode of their container; the
//   scale mode only changes ScaleWidth/ScaleHeight, drawing and mouse coordinates.
// - Events raised by the user arrive through the event loop, where an untrapped
//   failure of a handler is reported and ends the program (Program.h); events
//   raised by the program's own assignments run at once and their failures reach
//   the assigning code, as the runtime does it.
#pragma once

#include "Font.h"
#include "Signal.h"

#include "platform/runtime/OleColor.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QEvent;
class QMouseEvent;

namespace platform::forms {

using runtime::OleColor;

// Twips (1/1440 inch) and pixels of the screen.
int toPixelsX(double twips);
int toPixelsY(double twips);
double toTwipsX(int pixels);
double toTwipsY(int pixels);

enum MouseButtonConstant { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftConstant { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MousePointerConstant {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeAll = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbCustom = 99,
};
enum ScaleModeConstant { vbTwips = 1, vbPixels = 3 };

class Window {
public:
    using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

    virtual ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    // The widget that shows the window; null for controls that have none (Timer).
    QWidget *widget() const { return widget_; }
    // A number unique in the process while the window lives.
    int32_t hWnd() const { return handle_; }
    static Window *fromHandle(int32_t handle);

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void move(double left, double top);
    void move(double left, double top, double width, double height);

    bool visible() const { return visible_; }
    virtual void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    OleColor backColor() const { return backColor_; }
    void setBackColor(OleColor color);
    OleColor foreColor() const { return foreColor_; }
    void setForeColor(OleColor color);
    const Font &font() const { return font_; }
    void setFont(const Font &font);
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    QString toolTipText() const { return toolTipText_; }
    void setToolTipText(const QString &text);

    // The widget that holds this window's child controls; null when it holds none.
    virtual QWidget *clientArea() const { return nullptr; }

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    MouseHandler onMouseMove;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

    // Observers told just before the window goes away.
    Signal<> destroying;

protected:
    Window(OleColor backColor, OleColor foreColor);

    // Takes the widget that shows this window (deleted with the window).
    void setWidget(QWidget *widget);
    // Mouse and geometry events of `object` (an inner widget) count as the window's.
    void watch(QObject *object);

    // Places the widget at the twips geometry.
    virtual void applyGeometry();
    // Takes back geometry that someone else gave the widget.
    virtual void takeGeometry();
    virtual void applyColors();
    virtual void applyEnabled();
    // Whether a press and release of the left button raise Click (buttons raise
    // it themselves).
    virtual bool clickOnRelease() const { return true; }
    // Mouse coordinates in the window's own scale (twips unless it has another).
    virtual QPointF toScale(QPoint pixels) const;
    // Any other event of the widget; true when handled.
    virtual bool widgetEvent(QEvent *event);

    // Runs a handler raised by the event loop (see Program.h).
    static void raiseFromEventLoop(const std::function<void()> &handler);

    void setStoredGeometry(double left, double top, double width, double height);

private:
    class Events;
    friend class Events;
    bool filter(QObject *watched, QEvent *event);
    void mouseEvent(QMouseEvent *event);
    void place();
    static void applyPointer(QWidget *widget, int pointer);

    QPointer<QWidget> widget_;
    std::unique_ptr<Events> events_;
    int32_t handle_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool placing_ = false;
    bool pressed_ = false;
    OleColor backColor_;
    OleColor foreColor_;
    Font font_;
    int mousePointer_ = vbDefault;
    QString toolTipText_;
};

} // namespace platform::forms
