// Ways for the tests into the running cancel window, off unless asked for.
//
//   CANCELBUTTON_TEST_HOOKS=1    the DDE command "[Click]" clicks the stop button,
//                                and the item "Position" ("top|left" in twips)
//                                follows every move of the window
//   CANCELBUTTON_SCREENSHOT=f    one second after the start, the whole screen is
//                                saved to the PNG file f and the program ends
#pragma once

namespace platform::dde {
class DdeSource;
}

namespace cancelbutton {

class frmUndo;

void installTestHooks(frmUndo &form, platform::dde::DdeSource &source);

} // namespace cancelbutton
