// Qorv7ProgressLarge, the taller twin of Qorv7ProgressBar (375 twips high). Its
// Value 0 hides the fill and leaves the timer to stop itself at its next tick.
#pragma once

#include "ProgressBarBase.h"

namespace qorv7bar {

class Qorv7ProgressLarge : public ProgressBarBase {
public:
    Qorv7ProgressLarge();
};

} // namespace qorv7bar
