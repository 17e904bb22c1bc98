#include "UserControl.h"

#include "Parts.h"

#include "platform/forms/Color.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace platform::controls {

using runtime::Screen::twipsPerPixelX;
using runtime::Screen::twipsPerPixelY;

namespace {

// The surface paints with these colours, so a value that names none is refused
// when it is set, not when the surface is next painted.
runtime::OleColor checkedColor(runtime::OleColor color)
{
    if (!runtime::isValidColor(color))
        runtime::raiseError(runtime::InvalidPropertyValue);
    return color;
}

} // namespace

int twipsToPixelsX(double twips) { return int(std::lround(twips / twipsPerPixelX())); }
int twipsToPixelsY(double twips) { return int(std::lround(twips / twipsPerPixelY())); }

double convertScale(double value, ScaleMode from, ScaleMode to, bool vertical)
{
    const auto twipsPer = [vertical](ScaleMode mode) {
        switch (mode) {
        case ScaleMode::User:
        case ScaleMode::Twips: return 1.0;
        case ScaleMode::Points: return 20.0;
        case ScaleMode::Pixels: return vertical ? twipsPerPixelY() : twipsPerPixelX();
        case ScaleMode::Characters: return vertical ? 240.0 : 120.0;
        case ScaleMode::Inches: return 1440.0;
        case ScaleMode::Millimeters: return 1440.0 / 25.4;
        case ScaleMode::Centimeters: return 1440.0 / 2.54;
        case ScaleMode::Himetric: return 1440.0 / 2540.0;
        }
        return 1.0;
    };
    return value * twipsPer(from) / twipsPer(to);
}

UserControl::UserControl(const ControlClass *controlClass) : controlClass_(controlClass)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    applyExtent(extent_.width, extent_.height);
}

UserControl::~UserControl() = default;

// --- host side -----------------------------------------------------------

void UserControl::initNew()
{
    InitProperties();
    changed_.clear();
}

void UserControl::load(const PropertyBag &bag)
{
    ReadProperties(bag);
    changed_.clear();
}

PropertyBag UserControl::save()
{
    PropertyBag bag;
    WriteProperties(bag);
    changed_.clear();
    return bag;
}

void UserControl::unload()
{
    if (terminated_)
        return;
    terminated_ = true;
    Terminate();
}

void UserControl::setExtent(double widthTwips, double heightTwips)
{
    applyExtent(widthTwips, heightTwips);
    // A control sizing itself from Resize is resized again, but never without end.
    if (resizeDepth_ > 4)
        return;
    ++resizeDepth_;
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{resizeDepth_};
    Resize();
}

void UserControl::applyExtent(double widthTwips, double heightTwips)
{
    extent_ = {std::max(0.0, widthTwips), std::max(0.0, heightTwips)};
    QWidget::resize(twipsToPixelsX(extent_.width), twipsToPixelsY(extent_.height));
}

void UserControl::setWidth(double twips)
{
    if (twips != extent_.width)
        setExtent(twips, extent_.height);
}

void UserControl::setHeight(double twips)
{
    if (twips != extent_.height)
        setExtent(extent_.width, twips);
}

void UserControl::setPropertyChangedHandler(std::function<void(const QString &)> handler)
{
    changedHandler_ = std::move(handler);
}

Value UserControl::invoke(DispId id, InvokeKind kind, Arguments &args)
{
    return dispatchTable().invoke(id, kind, args);
}

Value UserControl::getProperty(DispId id, Arguments args) { return invoke(id, InvokeKind::PropertyGet, args); }

void UserControl::letProperty(DispId id, const Value &value, Arguments index)
{
    index.emplace_back(value);
    invoke(id, InvokeKind::PropertyLet, index);
}

void UserControl::setProperty(DispId id, const Value &object, Arguments index)
{
    index.emplace_back(object);
    invoke(id, InvokeKind::PropertySet, index);
}

Value UserControl::callMethod(DispId id, Arguments args) { return invoke(id, InvokeKind::Method, args); }

int UserControl::connectEvents(EventHandler handler)
{
    const int connection = nextConnection_++;
    eventHandlers_.emplace(connection, std::move(handler));
    return connection;
}

void UserControl::disconnectEvents(int connection) { eventHandlers_.erase(connection); }

QImage UserControl::renderImage()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image);
    return image;
}

// --- control side --------------------------------------------------------

double UserControl::ScaleWidth() const { return ScaleX(extent_.width, ScaleMode::Twips, scaleMode_); }
double UserControl::ScaleHeight() const { return ScaleY(extent_.height, ScaleMode::Twips, scaleMode_); }

void UserControl::setBackColor(runtime::OleColor color)
{
    backColor_ = checkedColor(color);
    update();
}

void UserControl::setForeColor(runtime::OleColor color)
{
    foreColor_ = checkedColor(color);
    update();
}

void UserControl::setControlFont(const forms::Font &font)
{
    font_ = font;
    QWidget::setFont(font.toQFont());
    update();
}

void UserControl::setAccessKeys(const QString &keys)
{
    for (QShortcut *shortcut : shortcuts_)
        delete shortcut;
    shortcuts_.clear();
    accessKeys_ = keys;
    for (const QChar key : keys) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | QKeySequence(key.toUpper())[0].key()), this);
        shortcut->setContext(Qt::WindowShortcut);
        const int keyAscii = key.unicode();
        QObject::connect(shortcut, &QShortcut::activated, this, [this, keyAscii] { AccessKeyPress(keyAscii); });
        shortcuts_.push_back(shortcut);
    }
}

void UserControl::PropertyChanged(const QString &name)
{
    if (!changed_.contains(name))
        changed_.append(name);
    if (changedHandler_)
        changedHandler_(name);
}

void UserControl::RaiseEvent(DispId id, Arguments &args)
{
    QString name;
    if (controlClass_) {
        for (const EventInfo &event : controlClass_->events)
            if (event.id == id)
                name = event.name;
    }
    // A handler may disconnect itself while the event runs.
    const auto handlers = eventHandlers_;
    for (const auto &[connection, handler] : handlers)
        handler(id, name, args);
}

void UserControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), forms::toQColor(backColor_));
    Paint(painter);
    for (const ImagePart *part : parts_)
        part->paint(painter);
}

void UserControl::removePart(ImagePart *part) { std::erase(parts_, part); }

} // namespace platform::controls
