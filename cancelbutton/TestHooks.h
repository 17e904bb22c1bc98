// Ways for the tests into the running cancel window, off unless asked for.
//
//   CANCELBUTTON_TEST_HOOKS=1    the window offers two more DDE items: a poke of
//                                "[Click]" into "Essai" clicks the stop button, and
//                                "Position" ("top|left" in twips) follows every move
//   CANCELBUTTON_SCREENSHOT=f    one second after the start, the whole screen is
//                                saved to the PNG file f and the program ends
#pragma once

namespace cancelbutton {

class frmUndo;

void installTestHooks(frmUndo &form);

} // namespace cancelbutton
