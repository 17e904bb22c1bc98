// The extender: a control of the forms layer that hosts one user control on a
// form, as the runtime's extender object wraps every user control a window places.
//
// The extender holds the form-side properties (name, index, container, twips
// geometry, visibility) and hands the rest to the hosted control: its extent
// follows the extender's size, its ambient back colour and font are the form's,
// and its properties, methods and events are reached by dispatch identifier. A
// hosted control that contains controls (the tab strip and its pages) is the
// client area of the extender: controls added with the extender as container lie
// on the hosted control's surface, above its own drawing.
//
// Choices of our own: the hosted control is created by program identifier after
// the extender joined its form, so that the ambient properties are known before
// InitProperties runs; it is unloaded (Terminate) when the extender goes.
#pragma once

#include "UserControl.h"

#include "platform/forms/Control.h"

#include <QPointer>

#include <functional>

namespace platform::controls {

class Extender : public forms::Control {
public:
    Extender();
    ~Extender() override;

    // Creates the hosted control (raises 429 for an unknown identifier) and
    // places it anew (InitProperties).
    void create(const QString &progIdOrClsid);
    // The hosted control; null before create.
    UserControl *object() const { return object_; }

    Value getProperty(DispId id, Arguments args = {}) const;
    void letProperty(DispId id, const Value &value, Arguments index = {});
    // An object assignment (a font, a picture).
    void setProperty(DispId id, const Value &object, Arguments index = {});
    Value callMethod(DispId id, Arguments args = {});

    // An event of the hosted control, with its name and its by-reference arguments.
    std::function<void(const QString &name, Arguments &args)> onEvent;

    QWidget *clientArea() const override;

protected:
    void applyGeometry() override;

private:
    UserControl &hosted() const;

    QPointer<UserControl> object_;
};

} // namespace platform::controls
