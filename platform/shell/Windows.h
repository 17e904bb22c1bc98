// Window handles of the shell's dialogs, our own: each dialog window and its
// controls get a handle, a class name, a control identifier, a text and a window
// procedure; messages are sent through the window's subclass chain, or posted and
// delivered later by the event loop. Only the few messages the dialog code uses
// have numbers here.
//
// A message's values are pointer-sized: a text travels as the address of a
// QString. A message posted to a window that is gone by the time it would be
// delivered is dropped.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace platform::shell {

using HWND = int32_t;
using WPARAM = intptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

enum WindowMessage : uint32_t {
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_CLOSE = 0x0010,
    WM_COMMAND = 0x0111,
    BM_SETSTYLE = 0x00F4,
    WM_USER = 0x0400,
};

constexpr WPARAM IDOK = 1;
constexpr WPARAM IDCANCEL = 2;
constexpr WPARAM BS_DEFSPLITBUTTON = 0x0D;
constexpr int GWL_ID = -12;

// A window's own procedure: handles what it knows, the rest goes to DefWindowProc.
using WindowProc = std::function<LRESULT(HWND, uint32_t, WPARAM, LPARAM)>;

// A window with a procedure (nullptr: DefWindowProc alone) under a parent (0: none).
HWND CreateWindowHandle(const QString &className, HWND parent = 0, int32_t controlId = 0, WindowProc proc = {});
// Ends the window and its children; their subclasses are removed.
void DestroyWindow(HWND window);
bool IsWindow(HWND window);

// The default handling: WM_SETTEXT stores the text at lParam and gives 1;
// WM_GETTEXT copies it to the QString at lParam; everything else gives 0.
LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
// 0 for a window that does not exist.
LRESULT SendMessage(HWND window, uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message for the event loop; false when the window does not exist.
bool PostMessage(HWND window, uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
// Sends a text message with the text's address.
LRESULT SendTextMessage(HWND window, uint32_t message, WPARAM wParam, const QString &text);
QString GetWindowText(HWND window);

// The next child of `parent` of that class after `after` (0: the first); 0 when none.
HWND FindWindowEx(HWND parent, HWND after, const QString &className);
HWND GetParent(HWND window);
// GWL_ID gives the control identifier; any other index 0.
int32_t GetWindowLong(HWND window, int index);

// A subclass: sees the window's messages before the window does. The chain runs
// from the newest subclass to the oldest, then the window's procedure; a
// subclass passes a message on with DefSubclassProc. A subclass is named by its
// object and identifier; one removed while a message runs sees no further message.
class WindowSubclass {
public:
    virtual LRESULT subclassProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam, uintptr_t id,
                                 uintptr_t refData) = 0;

protected:
    ~WindowSubclass() = default;
};

// Installing the same subclass and identifier again only replaces its reference data.
bool SetWindowSubclass(HWND window, WindowSubclass *subclass, uintptr_t id, uintptr_t refData);
bool RemoveWindowSubclass(HWND window, WindowSubclass *subclass, uintptr_t id);
// Only from inside a subclass procedure: the next one in the chain, or the window.
LRESULT DefSubclassProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

} // namespace platform::shell
