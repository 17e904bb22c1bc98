// The program's life around its forms: the start, the event loop, the end.
//
// `End()` ends the program at once, also from inside a load step: it throws
// ProgramEnd, which unwinds the program's own code up to the nearest place that
// the runtime entered it (Program::run, or the event loop's call of a handler).
// There every form is unloaded without raising its events and the event loops
// stop. Code that is suspended in a DoEvents of an outer handler continues when
// the loop returns to it, but finds every window gone.
//
// A handler that the event loop calls and that fails with an untrapped Error shows
// the error (number and description) in a message box and ends the program, as
// the runtime does with an untrapped run-time error; any other exception the same
// way, as error 5 with its text. Layers that deliver events of their own (DDE
// arrivals) call the program's handlers through runHandler for the same rules.
//
// Modal windows: `Form::show(vbModal)` runs a nested event loop until the form is
// hidden or unloaded. A test installs a modal driver instead: it is called with
// the shown form, drives it (clicks, texts) and returns; a form it leaves shown is
// then hidden, so the caller sees a closed dialog. Without a driver on the
// offscreen platform a modal show fails at once, so that no test can hang on it.
#pragma once

#include <functional>

namespace platform::forms {

class Form;

struct ProgramEnd {
    int exitCode = 0;
};

[[noreturn]] void End(int exitCode = 0);

namespace Program {

// Runs `start` (which loads and shows the first forms), then the event loop until
// the program ends. Returns the exit code.
int run(const std::function<void()> &start);
bool ended();
int exitCode();
// Ends the program from outside any handler: every form is unloaded silently.
void end(int exitCode = 0);
// Called by the forms when one unloads: the program ends with its last form.
void formUnloaded();

// Calls a handler on behalf of the event loop (see above).
void runHandler(const std::function<void()> &handler);

using ModalDriver = std::function<void(Form &form)>;
void setModalDriver(ModalDriver driver);
const ModalDriver &modalDriver();

} // namespace Program

} // namespace platform::forms
