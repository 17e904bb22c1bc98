// The mouse capture: while a window holds it, the mouse's input to the program's
// windows goes to that window only. One holder at a time in the process; taking
// it from another window moves it; a holder that goes away gives it back.
//
// The capture lives inside the process: the mouse events of the program's other
// windows are handed to the holder, the display's pointer is never grabbed, so
// every other program (the cancel window among them) keeps its own input.
#pragma once

#include <cstdint>

class QWidget;

namespace platform::forms {

class Window;

namespace Capture {

// Returns the handle of the previous holder (0 for none). Taking it by a handle
// that names no window releases the capture.
int32_t take(Window &window);
int32_t take(int32_t hWnd);
// For a surface that is no form window of its own (a user control's): it has no
// handle, so holder() gives 0 while it holds the capture; heldBy tells.
int32_t take(QWidget &widget);
void release();
// The holder's handle, 0 for none.
int32_t holder();
bool heldBy(const QWidget &widget);

} // namespace Capture

} // namespace platform::forms
