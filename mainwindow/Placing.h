// Placing the main window's controls with their design values: the helpers of
// the window's layout, also for the controls that only one program has.
#pragma once

#include "Build.h"

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/outside/QorvKnob.h"

namespace mainwindow {

// A new control of the form, at its place inside `container` (the form for null).
template <class T>
T &placed(platform::forms::Form &form, const QString &name, int index, platform::forms::Window *container,
          double left, double top, double width, double height)
{
    T &control = form.add<T>(name, index, container);
    control.move(left, top, width, height);
    return control;
}

template <class T>
T &placed(platform::forms::Form &form, const QString &name, int index, platform::forms::Window *container,
          const Place &at)
{
    return placed<T>(form, name, index, container, at.left, at.top, at.width, at.height);
}

// A button with its caption.
platform::outside::QorvKnob &knob(platform::forms::Form &form, const QString &name, int index,
                                  platform::forms::Window *container, const QString &caption, double left, double top,
                                  double width, double height);

// A transparent, word-wrapping label with its caption.
platform::forms::Label &label(platform::forms::Form &form, const QString &name, int index,
                              platform::forms::Window *container, const QString &caption, double left, double top,
                              double width, double height);

} // namespace mainwindow
