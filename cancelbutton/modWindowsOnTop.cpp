/*
 * Marks the window top-most first, then shows it without activation.
 */
#include "modWindowsOnTop.h"

#include "platform/forms/Form.h"

namespace cancelbutton {

void SetTopMost(platform::forms::Form &window)
{
    window.setTopMost(true);
    window.showNoActivate();
}

} // namespace cancelbutton
