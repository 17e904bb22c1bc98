// A form: a top-level window with its controls, reachable by name and index.
//
// Life: a form is built (its controls added with their design values), loaded
// (`load()` raises Load once), shown, and unloaded (QueryUnload, then Unload; either
// may cancel). Unloading hides the window and stops its timers; the object and
// its controls keep their values, so a window that must start afresh each time is
// built anew by its caller. The program ends when its last loaded form unloads.
//
// Activation: Activate is raised when the form becomes the active window of the
// program: at every show that activates it, at `activate()`, and when the user
// brings it back from another window. Deactivate when another form of the program
// takes over.
//
// The window's look: border styles 0 none, 1 fixed single, 2 sizable, 3 fixed
// dialog, 4 fixed tool window, 5 sizable tool window; a form without control box
// has no close button. A form that is not shown in the task bar becomes a tool
// window when it has no owner (window managers leave those out of the task bar) and
// a dialog of its owner otherwise. Start positions: 0 manual (Left and Top as set),
// 1 centre of the owner (of the screen without a shown owner), 2 centre of the
// screen's work area, 3 the window system's default, which here is the centre of
// the work area too; applied at the first show after each load.
//
// Geometry: Width and Height are the outer size, title bar and borders included
// at the usual metrics of the border style (frameMetrics); the controls lie in the
// client area that remains, the same on every window manager, which draws its
// own frame around it. Left and Top are the place of that frame's corner.
//
// Control names compare without letter case, as the runtime's names do.
#pragma once

#include "Canvas.h"
#include "Control.h"
#include "Picture.h"
#include "Program.h"

#include <QMargins>
#include <QRegion>

class QEventLoop;
class QKeyEvent;
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace platform::forms {

enum FormShowConstant { vbModeless = 0, vbModal = 1 };
enum QueryUnloadConstant { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };
enum BorderStyleConstant {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5,
};
enum StartUpPositionConstant { vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2, vbStartUpWindowsDefault = 3 };

// The region of a rectangle with rounded corners (ellipse width × height), in
// pixels from (left, top) to (right, bottom) exclusive, for setWindowRegion.
QRegion roundRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

// The members of one control array, in index order; indexes may have gaps.
template <class T = Control>
class ControlArray {
public:
    using Members = std::map<int, Control *>;

    explicit ControlArray(const Members *members = nullptr) : members_(members) {}

    int count() const { return members_ ? int(members_->size()) : 0; }
    int lBound() const { return count() ? members_->begin()->first : 0; }
    int uBound() const { return count() ? members_->rbegin()->first : -1; }
    bool exists(int index) const { return members_ && members_->count(index); }
    // Raises error 340 for an index that holds no control.
    T &operator()(int index) const;

    class iterator {
    public:
        explicit iterator(typename Members::const_iterator at) : at_(at) {}
        T &operator*() const { return static_cast<T &>(*at_->second); }
        T *operator->() const { return &**this; }
        iterator &operator++() { return ++at_, *this; }
        bool operator==(const iterator &other) const = default;

    private:
        typename Members::const_iterator at_;
    };
    iterator begin() const { return iterator(members_ ? members_->begin() : empty().begin()); }
    iterator end() const { return iterator(members_ ? members_->end() : empty().end()); }

private:
    static const Members &empty()
    {
        static const Members none;
        return none;
    }
    const Members *members_;
};

[[noreturn]] void raiseMissingElement(int index);

template <class T>
T &ControlArray<T>::operator()(int index) const
{
    if (!exists(index))
        raiseMissingElement(index);
    return static_cast<T &>(*members_->at(index));
}

class Form : public Window {
public:
    Form();
    ~Form() override;

    // Every form of the program that exists, in creation order.
    static std::vector<Form *> all();

    // Adds a control with its design values still to set; `index` -1 for a
    // control that is not in an array; `container` null for the form itself.
    template <class T>
    T &add(const QString &name, int index = -1, Window *container = nullptr)
    {
        auto control = std::make_unique<T>();
        T &added = *control;
        adopt(std::move(control), name, index, container ? *container : *this);
        return added;
    }

    // The control of that name (and index), or null.
    Control *find(const QString &name, int index = -1) const;
    template <class T>
    T *find(const QString &name, int index = -1) const
    {
        return dynamic_cast<T *>(find(name, index));
    }
    // The same, raising error 730 for a control that does not exist (340 for a
    // missing array element) and 13 for a control of another kind.
    Control &control(const QString &name, int index = -1) const;
    template <class T>
    T &control(const QString &name, int index = -1) const
    {
        return checkedCast<T>(control(name, index));
    }
    template <class T = Control>
    ControlArray<T> controlArray(const QString &name) const
    {
        return ControlArray<T>(members(name));
    }
    // Every control, in the order they were added.
    std::vector<Control *> controls() const;

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    bool controlBox() const { return controlBox_; }
    void setControlBox(bool on);
    bool minButton() const { return minButton_; }
    void setMinButton(bool on);
    bool maxButton() const { return maxButton_; }
    void setMaxButton(bool on);
    bool showInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool on);
    int startUpPosition() const { return startUpPosition_; }
    void setStartUpPosition(int position) { startUpPosition_ = position; }
    bool topMost() const { return topMost_; }
    // Keeps the window above every window that is not itself kept on top.
    void setTopMost(bool on);
    const Picture &picture() const { return picture_; }
    void setPicture(const Picture &picture);
    const Picture &icon() const { return icon_; }
    void setIcon(const Picture &icon);

    // The frame that the outer size (Width, Height) includes: the title bar and
    // borders of the border style at the platform's usual metrics (96 dpi: borders
    // of 3 pixels, 4 when sizable; a title bar of 23 pixels, 17 for tool windows;
    // nothing without border), in pixels. The client area is the rest; the
    // window manager draws a frame of its own around it.
    QMargins frameMetrics() const;
    // Sets Width and Height so that the client area is `width` × `height` twips:
    // the designs give the area their controls were placed in.
    void setClientSize(double width, double height);

    // Scale of ScaleWidth/ScaleHeight, drawing and mouse coordinates.
    int scaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    double scaleWidth() const;
    double scaleHeight() const;

    // The persistent drawing surface (what is drawn stays until Cls).
    Canvas &canvas() { return *canvas_; }
    // Only this region (in pixels of the window) is shown and takes the mouse;
    // an empty region shows the whole window again.
    void setWindowRegion(const QRegion &region);
    QRegion windowRegion() const { return region_; }

    // DDE source settings, stored as given; the DDE layer watches linkChanged.
    QString linkTopic() const { return linkTopic_; }
    void setLinkTopic(const QString &topic);
    // 0 none, 1 source.
    int linkMode() const { return linkMode_; }
    void setLinkMode(int mode);
    Signal<> linkChanged;

    void load();
    bool loaded() const { return loaded_; }
    // Loads when needed, then shows; vbModal returns once the form is closed.
    void show(int modal = vbModeless, Form *owner = nullptr);
    // Shows without taking the activation from the window that has it.
    void showNoActivate();
    void hide();
    // True shows the form (loading it when needed), false hides it.
    void setVisible(bool visible) override;
    bool shown() const { return shown_; }
    bool modal() const { return modalDepth_ > 0; }
    Form *owner() const { return owner_; }
    // Returns false when QueryUnload or Unload cancelled.
    bool unload(int unloadMode = vbFormCode);
    // Makes the form the active window of the program.
    void activate();
    bool active() const;
    static Form *activeForm();

    std::function<void()> onLoad;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void(int &cancel, int unloadMode)> onQueryUnload;
    std::function<void(int &cancel)> onUnload;
    std::function<void()> onResize;
    // A DDE client asked the source form to carry out a command; cancel refuses it.
    std::function<void(const QString &command, int &cancel)> onLinkExecute;
    // Layers told after the form unloaded.
    Signal<> unloaded;

    QWidget *clientArea() const override;

protected:
    void applyGeometry() override;
    void takeGeometry() override;
    QPointF toScale(QPoint pixels) const override;
    bool widgetEvent(QEvent *event) override;

private:
    friend void Program::end(int);
    class Surface;
    friend class Surface;

    void adopt(std::unique_ptr<Control> control, const QString &name, int index, Window &container);
    const ControlArray<>::Members *members(const QString &name) const;
    template <class T>
    static T &checkedCast(Control &control)
    {
        if (auto *typed = dynamic_cast<T *>(&control))
            return *typed;
        raiseWrongKind();
    }
    [[noreturn]] static void raiseWrongKind();

    void applyFlags();
    void placeAtStart();
    void showWindow(bool activate);
    void runModal();
    void setLoaded(bool loaded);
    void closeRequested();
    void keyPressed(QKeyEvent *event);
    void windowActivated();
    void windowDeactivated();
    static void setActive(Form *form);
    void unloadSilently();
    QSize clientPixels() const;
    QSize windowManagerFrame() const;

    std::vector<std::unique_ptr<Control>> controls_;
    std::map<QString, ControlArray<>::Members> byName_; // lower-case name -> index (-1 for none) -> control
    Surface *surface_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
    QString caption_;
    int borderStyle_ = vbSizable;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    bool topMost_ = false;
    int startUpPosition_ = vbStartUpWindowsDefault;
    int scaleMode_ = vbTwips;
    Picture picture_;
    Picture icon_;
    QRegion region_;
    QSize frameKnown_; // the window manager's frame when last placed
    QString linkTopic_;
    int linkMode_ = 0;
    bool loaded_ = false;
    bool shown_ = false;
    bool placed_ = false;
    bool unloading_ = false;
    int modalDepth_ = 0;
    bool expectActivation_ = false;
    QEventLoop *modalLoop_ = nullptr;
    Form *owner_ = nullptr;
};

} // namespace platform::forms
