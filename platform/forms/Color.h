// The colours of the form runtime as they are painted: a system colour follows
// the desktop's palette at the moment it is drawn.
#pragma once

#include "platform/runtime/OleColor.h"

#include <QColor>

namespace platform::forms {

// The colour to paint with; raises InvalidPropertyValue (380) for a value that
// names no colour.
QColor toQColor(runtime::OleColor color);
// An RGB value (never a system colour); alpha is dropped.
runtime::OleColor toOleColor(const QColor &color);

} // namespace platform::forms
