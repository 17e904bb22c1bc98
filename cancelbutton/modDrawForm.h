// The work area of the screen: the part that panels and task bars leave free.
#pragma once

#include <cstdint>

namespace cancelbutton {

struct WorkArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0; // screen pixels, right and bottom exclusive
};

// The work area of the primary screen; the whole screen when none is known.
WorkArea ReadWorkArea();

} // namespace cancelbutton
