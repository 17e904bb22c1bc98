// Erasing the disc in a drive of LibburnRecorders: a disc with sessions is
// blanked by libburn; an overwritable one (no sessions of its own) gets zeros
// over its head (quick) or over all its written sectors (full).
#pragma once

#include "LibburnLibrary.h"

namespace platform::discmaster::libburn {

void eraseOn(const Grab &grab, bool full, const EraseProgress &progress);

} // namespace platform::discmaster::libburn
