// The desktop around the windows: the screen and its work area (the screen less
// the task bars and panels), in pixels. A test can fix the work area to place a
// window against a task bar at any edge.
#pragma once

#include <QRect>
#include <QSize>

#include <optional>

namespace platform::forms::Desktop {

QSize screenSize();
// Null when the desktop cannot tell (no screen): callers then use the whole screen.
std::optional<QRect> workArea();
void setWorkAreaOverride(std::optional<QRect> area);

} // namespace platform::forms::Desktop
