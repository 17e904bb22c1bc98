// Keeping a window above all others without taking the activation.
#pragma once

namespace platform::forms {
class Form;
}

namespace cancelbutton {

// Shows the window at its place and size, above every window not itself kept on
// top, and leaves the activation where it is.
void SetTopMost(platform::forms::Form &window);

} // namespace cancelbutton
