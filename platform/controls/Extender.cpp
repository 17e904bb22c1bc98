/*
 * Puts a user control inside a control of the form and forwards property and method access to it.
 * create must run after the extender has joined its form, since it reads the form's colours and
 * font. Until then forwarded access raises error 91, and a geometry change touches only the
 * extender itself.
 */
#include "Extender.h"

#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"

#include <QWidget>

namespace platform::controls {

namespace {

// What the form tells the controls it holds about itself.
AmbientProperties ambientOf(const forms::Window &window, const QString &displayName)
{
    AmbientProperties ambient;
    ambient.BackColor = window.backColor();
    ambient.ForeColor = window.foreColor();
    ambient.Font = window.font();
    ambient.DisplayName = displayName;
    return ambient;
}

} // namespace

Extender::Extender() : Control(runtime::vbButtonFace, runtime::vbButtonText)
{
    setWidget(new QWidget);
}

Extender::~Extender()
{
    // The pointer clears itself if the hosted widget was destroyed earlier, so unload runs only on
    // a control that still exists.
    if (object_)
        object_->unload();
}

void Extender::create(const QString &progIdOrClsid)
{
    std::unique_ptr<UserControl> made = ComponentRegistry::instance().create(progIdOrClsid);
    // The ambient values and the event connection come before initNew, so they are in place while
    // the control initialises.
    made->setAmbient(ambientOf(form(), name()));
    made->setParent(widget());
    made->connectEvents([this](DispId, const QString &eventName, Arguments &args) {
        // onEvent is looked up at each event, so a handler may be set after create.
        if (onEvent)
            onEvent(eventName, args);
    });
    object_ = made.release(); // the extender's widget owns it from here
    object_->initNew();
    object_->move(0, 0);
    object_->setExtent(width(), height());
    object_->show();
}

UserControl &Extender::hosted() const
{
    if (!object_)
        runtime::raiseError(91); // object variable not set
    return *object_;
}

Value Extender::getProperty(DispId id, Arguments args) const { return hosted().getProperty(id, std::move(args)); }

void Extender::letProperty(DispId id, const Value &value, Arguments index)
{
    hosted().letProperty(id, value, std::move(index));
}

void Extender::setProperty(DispId id, const Value &object, Arguments index)
{
    hosted().setProperty(id, object, std::move(index));
}

Value Extender::callMethod(DispId id, Arguments args) { return hosted().callMethod(id, std::move(args)); }

QWidget *Extender::clientArea() const { return object_ ? static_cast<QWidget *>(object_) : widget(); }

void Extender::applyGeometry()
{
    Control::applyGeometry();
    if (object_)
        object_->setExtent(width(), height());
}

} // namespace platform::controls
