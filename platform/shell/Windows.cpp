#include "Windows.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace platform::shell {

namespace {

struct Subclass {
    WindowSubclass *subclass;
    uintptr_t id;
    uintptr_t refData;
    bool removed = false;
};

struct Window {
    QString className;
    HWND parent = 0;
    int32_t controlId = 0;
    QString text;
    WindowProc proc;
    std::vector<std::shared_ptr<Subclass>> subclasses; // oldest first
    std::vector<HWND> children;                         // in creation order
};

// One message on its way down a window's chain: the chain as it stood when the
// message was sent, and the subclass that has it now.
struct Dispatch {
    HWND window;
    std::vector<std::shared_ptr<Subclass>> chain; // newest first
    size_t position = 0;
};

std::map<HWND, std::shared_ptr<Window>> windows;
// Apart from the form windows' handles, which count up in fours from 0x10000.
HWND lastHandle = 0x40000000;
thread_local std::vector<Dispatch *> dispatches;

std::shared_ptr<Window> find(HWND window)
{
    const auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second;
}

LRESULT callWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const auto target = find(window);
    if (!target)
        return 0;
    const WindowProc proc = target->proc;
    return proc ? proc(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

LRESULT runChain(Dispatch &dispatch, size_t from, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    for (size_t i = from; i < dispatch.chain.size(); ++i) {
        const auto entry = dispatch.chain[i];
        if (entry->removed)
            continue;
        const size_t saved = std::exchange(dispatch.position, i);
        const LRESULT result =
            entry->subclass->subclassProc(dispatch.window, message, wParam, lParam, entry->id, entry->refData);
        dispatch.position = saved;
        return result;
    }
    return callWindowProc(dispatch.window, message, wParam, lParam);
}

} // namespace

HWND CreateWindowHandle(const QString &className, HWND parent, int32_t controlId, WindowProc proc)
{
    const HWND handle = ++lastHandle;
    auto window = std::make_shared<Window>();
    window->className = className;
    window->parent = parent;
    window->controlId = controlId;
    window->proc = std::move(proc);
    windows[handle] = window;
    if (const auto owner = find(parent))
        owner->children.push_back(handle);
    return handle;
}

void DestroyWindow(HWND window)
{
    const auto target = find(window);
    if (!target)
        return;
    for (const HWND child : std::vector<HWND>(target->children))
        DestroyWindow(child);
    for (const auto &entry : target->subclasses)
        entry->removed = true;
    if (const auto owner = find(target->parent))
        std::erase(owner->children, window);
    windows.erase(window);
}

bool IsWindow(HWND window) { return windows.contains(window); }

LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM, LPARAM lParam)
{
    const auto target = find(window);
    if (!target || !lParam)
        return 0;
    switch (message) {
    case WM_SETTEXT:
        target->text = *reinterpret_cast<const QString *>(lParam);
        return 1;
    case WM_GETTEXT:
        *reinterpret_cast<QString *>(lParam) = target->text;
        return target->text.size();
    default:
        return 0;
    }
}

LRESULT SendMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const auto target = find(window);
    if (!target)
        return 0;
    Dispatch dispatch{window, {target->subclasses.rbegin(), target->subclasses.rend()}};
    dispatches.push_back(&dispatch);
    const LRESULT result = runChain(dispatch, 0, message, wParam, lParam);
    dispatches.pop_back();
    return result;
}

bool PostMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window) || !QCoreApplication::instance())
        return false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [=] {
            if (IsWindow(window))
                SendMessage(window, message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return true;
}

LRESULT SendTextMessage(HWND window, uint32_t message, WPARAM wParam, const QString &text)
{
    return SendMessage(window, message, wParam, reinterpret_cast<LPARAM>(&text));
}

QString GetWindowText(HWND window)
{
    QString text;
    SendMessage(window, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
    return text;
}

HWND FindWindowEx(HWND parent, HWND after, const QString &className)
{
    const auto owner = find(parent);
    if (!owner)
        return 0;
    const auto &children = owner->children;
    auto from = children.begin();
    if (after) {
        from = std::find(children.begin(), children.end(), after);
        if (from == children.end())
            return 0;
        ++from;
    }
    const auto found = std::find_if(from, children.end(), [&](HWND child) {
        const auto window = find(child);
        return window && window->className == className;
    });
    return found == children.end() ? 0 : *found;
}

HWND GetParent(HWND window)
{
    const auto target = find(window);
    return target ? target->parent : 0;
}

int32_t GetWindowLong(HWND window, int index)
{
    const auto target = find(window);
    return target && index == GWL_ID ? target->controlId : 0;
}

bool SetWindowSubclass(HWND window, WindowSubclass *subclass, uintptr_t id, uintptr_t refData)
{
    const auto target = find(window);
    if (!target || !subclass)
        return false;
    for (const auto &entry : target->subclasses)
        if (entry->subclass == subclass && entry->id == id) {
            entry->refData = refData;
            return true;
        }
    target->subclasses.push_back(std::make_shared<Subclass>(Subclass{subclass, id, refData}));
    return true;
}

bool RemoveWindowSubclass(HWND window, WindowSubclass *subclass, uintptr_t id)
{
    const auto target = find(window);
    if (!target)
        return false;
    auto &entries = target->subclasses;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto &entry) {
        return entry->subclass == subclass && entry->id == id;
    });
    if (found == entries.end())
        return false;
    (*found)->removed = true;
    entries.erase(found);
    return true;
}

LRESULT DefSubclassProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (dispatches.empty() || dispatches.back()->window != window)
        return callWindowProc(window, message, wParam, lParam);
    Dispatch &dispatch = *dispatches.back();
    return runChain(dispatch, dispatch.position + 1, message, wParam, lParam);
}

} // namespace platform::shell
