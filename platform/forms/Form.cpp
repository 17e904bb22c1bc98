#include "Form.h"

#include "Buttons.h"
#include "Link.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

namespace platform::forms {

namespace {

constexpr int32_t controlArrayElementMissing = 340;
constexpr int32_t objectAlreadyLoaded = 360;
constexpr int32_t formAlreadyDisplayed = 400;
constexpr int32_t controlNotFound = 730;

std::vector<Form *> &forms()
{
    static std::vector<Form *> list;
    return list;
}

Form *currentActive = nullptr;

QString keyOf(const QString &name) { return name.toLower(); }

} // namespace

void raiseMissingElement(int index)
{
    runtime::raiseError(controlArrayElementMissing,
                        QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

QRegion roundRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(left, top, right - left, bottom - top), ellipseWidth / 2.0, ellipseHeight / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

// The form's window: paints the back colour, the picture and the drawing, and
// hands closing, keys and activation to the form.
class Form::Surface final : public QWidget {
public:
    explicit Surface(Form &form) : form_(form) { setAutoFillBackground(true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!form_.picture_.isNothing())
            painter.drawPixmap(0, 0, form_.picture_.pixmap());
        form_.canvas_->paintOn(painter);
    }
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        form_.closeRequested();
    }
    void keyPressEvent(QKeyEvent *event) override { form_.keyPressed(event); }

private:
    Form &form_;
};

Form::Form() : Window(runtime::vbButtonFace, runtime::vbButtonText)
{
    surface_ = new Surface(*this);
    canvas_ = std::make_unique<Canvas>(surface_);
    setWidget(surface_);
    move(0, 0, 4800, 3600);
    forms().push_back(this);
}

Form::~Form()
{
    if (currentActive == this)
        currentActive = nullptr;
    std::erase(forms(), this);
    for (Form *other : forms()) {
        if (other->owner_ == this) { // its window must not go down with this one
            other->owner_ = nullptr;
            other->applyFlags();
        }
    }
    while (!controls_.empty())
        controls_.pop_back();
}

std::vector<Form *> Form::all() { return forms(); }

// --- controls ------------------------------------------------------------

void Form::adopt(std::unique_ptr<Control> control, const QString &name, int index, Window &container)
{
    auto &members = byName_[keyOf(name)];
    const bool clash = members.count(index) || (index < 0 && !members.empty()) || (index >= 0 && members.count(-1));
    if (clash)
        runtime::raiseError(objectAlreadyLoaded, QStringLiteral("Object already loaded: %1").arg(name));
    Control &added = *control;
    controls_.push_back(std::move(control));
    members.emplace(index, &added);
    added.attach(*this, name, index, container);
    added.formLoadChanged(loaded_);
}

const ControlArray<>::Members *Form::members(const QString &name) const
{
    const auto it = byName_.find(keyOf(name));
    if (it == byName_.end() || it->second.count(-1))
        return nullptr;
    return &it->second;
}

Control *Form::find(const QString &name, int index) const
{
    const auto it = byName_.find(keyOf(name));
    if (it == byName_.end())
        return nullptr;
    const auto member = it->second.find(index);
    return member == it->second.end() ? nullptr : member->second;
}

Control &Form::control(const QString &name, int index) const
{
    if (Control *found = find(name, index))
        return *found;
    if (index >= 0 && members(name))
        raiseMissingElement(index);
    runtime::raiseError(controlNotFound, QStringLiteral("Control '%1' not found").arg(name));
}

void Form::raiseWrongKind() { runtime::raiseError(runtime::TypeMismatch); }

std::vector<Control *> Form::controls() const
{
    std::vector<Control *> list;
    list.reserve(controls_.size());
    for (const auto &control : controls_)
        list.push_back(control.get());
    return list;
}

QWidget *Form::clientArea() const { return surface_; }

// --- look ----------------------------------------------------------------

void Form::setCaption(const QString &caption)
{
    caption_ = caption;
    surface_->setWindowTitle(caption);
}

void Form::setBorderStyle(int style)
{
    borderStyle_ = style;
    applyFlags();
}

void Form::setControlBox(bool on)
{
    controlBox_ = on;
    applyFlags();
}

void Form::setMinButton(bool on)
{
    minButton_ = on;
    applyFlags();
}

void Form::setMaxButton(bool on)
{
    maxButton_ = on;
    applyFlags();
}

void Form::setShowInTaskbar(bool on)
{
    showInTaskbar_ = on;
    applyFlags();
}

void Form::setTopMost(bool on)
{
    topMost_ = on;
    applyFlags();
}

void Form::applyFlags()
{
    const bool tool = borderStyle_ >= vbFixedToolWindow || (!showInTaskbar_ && !owner_);
    Qt::WindowFlags flags = tool ? Qt::Tool : (owner_ ? Qt::Dialog : Qt::Window);
    if (borderStyle_ == vbBSNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (controlBox_) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (minButton_)
                flags |= Qt::WindowMinimizeButtonHint;
            if (maxButton_)
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (topMost_)
        flags |= Qt::WindowStaysOnTopHint;
    QWidget *parent = owner_ ? owner_->widget() : nullptr;
    if (surface_->windowFlags() == flags && surface_->parentWidget() == parent)
        return;
    const bool wasShown = surface_->isVisible();
    surface_->setParent(parent, flags); // hides the window
    move(left(), top(), width(), height());
    if (!region_.isEmpty())
        surface_->setMask(region_);
    if (wasShown)
        surface_->show();
}

void Form::setPicture(const Picture &picture)
{
    picture_ = picture;
    surface_->update();
}

void Form::setIcon(const Picture &icon)
{
    icon_ = icon;
    surface_->setWindowIcon(icon.isNothing() ? QIcon() : QIcon(icon.pixmap()));
}

void Form::setScaleMode(int mode) { scaleMode_ = mode == vbPixels ? vbPixels : vbTwips; }

QMargins Form::frameMetrics() const
{
    if (borderStyle_ == vbBSNone)
        return {};
    const bool tool = borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow;
    const bool sizable = borderStyle_ == vbSizable || borderStyle_ == vbSizableToolWindow;
    const int border = toPixelsX(15 * (sizable ? 4 : 3));
    const int caption = toPixelsY(15 * (tool ? 17 : 23));
    return {border, caption + border, border, border};
}

QSize Form::clientPixels() const
{
    const QMargins frame = frameMetrics();
    return {std::max(0, toPixelsX(width()) - frame.left() - frame.right()),
            std::max(0, toPixelsY(height()) - frame.top() - frame.bottom())};
}

void Form::setClientSize(double width, double height)
{
    const QMargins frame = frameMetrics();
    setWidth(width + toTwipsX(frame.left() + frame.right()));
    setHeight(height + toTwipsY(frame.top() + frame.bottom()));
}

double Form::scaleWidth() const
{
    const int pixels = clientPixels().width();
    return scaleMode_ == vbPixels ? pixels : toTwipsX(pixels);
}

double Form::scaleHeight() const
{
    const int pixels = clientPixels().height();
    return scaleMode_ == vbPixels ? pixels : toTwipsY(pixels);
}

QPointF Form::toScale(QPoint pixels) const
{
    return scaleMode_ == vbPixels ? QPointF(pixels) : Window::toScale(pixels);
}

void Form::setWindowRegion(const QRegion &region)
{
    region_ = region;
    if (region.isEmpty())
        surface_->clearMask();
    else
        surface_->setMask(region);
}

QSize Form::windowManagerFrame() const
{
    const QSize extra = surface_->frameGeometry().size() - surface_->geometry().size();
    return extra.isValid() ? extra : QSize(0, 0);
}

void Form::applyGeometry()
{
    frameKnown_ = windowManagerFrame();
    const QSize client = clientPixels();
    const bool fixed = borderStyle_ != vbSizable && borderStyle_ != vbSizableToolWindow;
    if (fixed) {
        surface_->setFixedSize(client);
    } else {
        surface_->setMinimumSize(0, 0);
        surface_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        surface_->resize(client);
    }
    surface_->move(toPixelsX(left()), toPixelsY(top()));
}

// The window manager's frame is its own: the place follows the frame's corner,
// the outer size the client area and the usual frame.
void Form::takeGeometry()
{
    if (windowManagerFrame() != frameKnown_) {
        // The window manager framed the window: it stays where it was placed.
        move(left(), top(), width(), height());
        return;
    }
    const QRect frame = surface_->frameGeometry();
    const QMargins usual = frameMetrics();
    const QSize outer = surface_->size().grownBy(usual);
    double left = this->left(), top = this->top(), width = this->width(), height = this->height();
    if (frame.x() != toPixelsX(left))
        left = toTwipsX(frame.x());
    if (frame.y() != toPixelsY(top))
        top = toTwipsY(frame.y());
    if (outer.width() != toPixelsX(width))
        width = toTwipsX(outer.width());
    if (outer.height() != toPixelsY(height))
        height = toTwipsY(outer.height());
    setStoredGeometry(left, top, width, height);
}

// --- DDE settings ----------------------------------------------------------

void Form::setLinkTopic(const QString &topic)
{
    if (topic == linkTopic_)
        return;
    linkTopic_ = topic;
    linkChanged();
}

void Form::setLinkMode(int mode)
{
    if (mode == linkMode_)
        return;
    if (LinkHandler *handler = linkHandler())
        handler->linkModeChanging(*this, mode);
    linkMode_ = mode;
    linkChanged();
}

// --- life ------------------------------------------------------------------

void Form::setLoaded(bool loaded)
{
    loaded_ = loaded;
    for (const auto &control : controls_)
        control->formLoadChanged(loaded);
}

void Form::load()
{
    if (loaded_)
        return;
    setLoaded(true);
    if (onLoad)
        onLoad();
}

void Form::placeAtStart()
{
    QRect around;
    if (startUpPosition_ == vbStartUpOwner && owner_ && owner_->shown())
        around = owner_->widget()->frameGeometry();
    else if (startUpPosition_ != vbStartUpManual && QGuiApplication::primaryScreen())
        around = QGuiApplication::primaryScreen()->availableGeometry();
    if (around.isNull())
        return;
    const int x = around.x() + (around.width() - toPixelsX(width())) / 2;
    const int y = around.y() + (around.height() - toPixelsY(height())) / 2;
    move(toTwipsX(x), toTwipsY(y));
}

void Form::show(int modal, Form *owner)
{
    if (modal == vbModal && shown_)
        runtime::raiseError(formAlreadyDisplayed, QStringLiteral("Form already displayed; can't show modally"));
    load();
    if (!loaded_)
        return; // its Load unloaded it
    if (owner && owner != owner_) {
        owner_ = owner;
        applyFlags();
    }
    if (modal == vbModal)
        surface_->setWindowModality(Qt::ApplicationModal);
    showWindow(true);
    if (modal == vbModal)
        runModal();
}

void Form::showNoActivate()
{
    load();
    if (loaded_)
        showWindow(false);
}

void Form::showWindow(bool activate)
{
    if (!placed_) {
        placeAtStart();
        placed_ = true;
    }
    const bool wasShown = shown_;
    shown_ = true;
    Window::setVisible(true);
    surface_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    surface_->show();
    if (!activate)
        return;
    surface_->raise();
    surface_->activateWindow();
    // The window system confirms the activation later; that echo is not a new one.
    expectActivation_ = !wasShown || currentActive != this;
    setActive(this);
}

void Form::runModal()
{
    struct Depth {
        Form &form;
        explicit Depth(Form &f) : form(f) { ++form.modalDepth_; }
        ~Depth()
        {
            --form.modalDepth_;
            form.surface_->setWindowModality(Qt::NonModal);
        }
    } depth(*this);
    if (const auto &driver = Program::modalDriver()) {
        driver(*this);
        if (shown_)
            hide();
        return;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        runtime::raiseError(runtime::InvalidProcedureCall,
                            QStringLiteral("A modal window was shown with no modal driver installed"));
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void Form::hide()
{
    shown_ = false;
    Window::setVisible(false);
    surface_->hide();
    if (currentActive == this)
        currentActive = nullptr;
    if (modalLoop_)
        modalLoop_->quit();
}

void Form::setVisible(bool visible)
{
    if (visible)
        show();
    else
        hide();
}

bool Form::unload(int unloadMode)
{
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{unloading_};
    int cancel = 0;
    if (onQueryUnload)
        onQueryUnload(cancel, unloadMode);
    if (cancel)
        return false;
    if (onUnload)
        onUnload(cancel);
    if (cancel)
        return false;
    unloadSilently();
    unloaded();
    Program::formUnloaded();
    return true;
}

void Form::unloadSilently()
{
    hide();
    setLoaded(false);
    placed_ = false;
}

void Form::closeRequested()
{
    if (!controlBox_ || borderStyle_ == vbBSNone)
        return; // no close box
    raiseFromEventLoop([this] { unload(vbFormControlMenu); });
}

// --- activation ------------------------------------------------------------

Form *Form::activeForm() { return currentActive; }
bool Form::active() const { return currentActive == this; }

void Form::setActive(Form *form)
{
    if (currentActive == form)
        return;
    Form *previous = currentActive;
    currentActive = form;
    if (previous && previous->onDeactivate)
        previous->onDeactivate();
    if (form && form->onActivate)
        form->onActivate();
}

void Form::activate()
{
    if (!shown_) {
        show();
        return;
    }
    surface_->raise();
    surface_->activateWindow();
    expectActivation_ = currentActive != this;
    setActive(this);
}

void Form::windowActivated()
{
    if (expectActivation_) {
        expectActivation_ = false;
        return;
    }
    if (loaded_ && shown_)
        raiseFromEventLoop([this] { setActive(this); });
}

void Form::windowDeactivated()
{
    expectActivation_ = false;
    // Another program took the focus: coming back is a new activation.
    if (currentActive == this && !QApplication::activeWindow())
        currentActive = nullptr;
}

bool Form::widgetEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        windowActivated();
        break;
    case QEvent::WindowDeactivate:
        windowDeactivated();
        break;
    case QEvent::Resize:
        if (onResize && loaded_)
            raiseFromEventLoop(onResize);
        break;
    default:
        break;
    }
    return false;
}

// Enter clicks the focused command button or else the default one; Esc the cancel one.
void Form::keyPressed(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape) {
        event->ignore();
        return;
    }
    CommandButton *target = nullptr;
    QWidget *focused = surface_->focusWidget();
    for (const auto &control : controls_) {
        auto *button = dynamic_cast<CommandButton *>(control.get());
        if (!button || !button->enabled() || !button->visible())
            continue;
        if (enter && button->widget() == focused) {
            target = button;
            break;
        }
        if (enter ? button->isDefault() : button->cancel())
            target = target ? target : button;
    }
    if (!target) {
        event->ignore();
        return;
    }
    event->accept();
    raiseFromEventLoop([target] { target->click(); });
}

} // namespace platform::forms
