// Qorv7ProgressBar, the glossy green progress bar, 230 twips high.
#pragma once

#include "ProgressBarBase.h"

namespace qorv7bar {

class Qorv7ProgressBar : public ProgressBarBase {
public:
    Qorv7ProgressBar();
};

} // namespace qorv7bar
