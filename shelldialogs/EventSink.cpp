// The event sink of CmnDialogEx: the objects that answer the item dialog's event
// interfaces, the OK-button subclass, and how they are built and released.
#include "EventSink.h"

namespace shelldialogs {

namespace shell = platform::shell;
using shell::GUID;
using shell::HRESULT;
using shell::S_FALSE;
using shell::S_OK;

namespace {

constexpr int32_t ControlEventsRequest = 0x20000;
constexpr uint32_t FinishButtonControl = 0x80000000;

// The caller's identifier of a custom control: minus the platform's, which wraps
// for the finish button's 0x80000000 instead of overflowing.
int32_t controlIdOf(uint32_t control) { return int32_t(0u - control); }

} // namespace

void CmnDialogEx::BuildEventSink(int32_t &request)
{
    if (DialogState & StateBrowserShowing) {
        if (sink_.browserCallback) {
            browseInfo_.callback = true;
            return;
        }
        ReleaseEventSink();
    } else if (!sink_.exists) {
        if (request == 0)
            return;
    } else if (sink_.browserCallback) {
        ReleaseEventSink();
        if (request == 0)
            return;
    } else {
        if (Version() == 5)
            return;
        if (customMode() > 0x2000 && !sink_.windowProcedure)
            ReleaseEventSink();
        else if (customMode() <= 0x2000 && (request & ControlEventsRequest) && sink_.entries.size() == 1)
            ReleaseEventSink();
        if (sink_.exists)
            return;
    }

    sink_.exists = true;
    if (DialogState & StateBrowserShowing) {
        sink_.browserCallback = true;
        browseInfo_.callback = true;
        return;
    }
    if (Version() == 5) {
        sink_.windowProcedure = true;
        return;
    }
    sink_.fileDialogEvents = std::make_unique<FileDialogEventsSink>(*this);
    sink_.entries.push_back(
        {shell::IID_IFileDialogEvents, static_cast<shell::IFileDialogEvents *>(sink_.fileDialogEvents.get())});
    if (customizeInterface_ && (request & ControlEventsRequest)) {
        sink_.controlEvents = std::make_unique<ControlEventsSink>(*this);
        sink_.entries.push_back({shell::IID_IFileDialogControlEvents,
                                 static_cast<shell::IFileDialogControlEvents *>(sink_.controlEvents.get())});
    }
    sink_.windowProcedure = customMode() > 0x2000;
}

void CmnDialogEx::ReleaseEventSink()
{
    if (!sink_.exists)
        return;
    sink_ = EventSink{};
    browseInfo_.callback = false;
}

HRESULT CmnDialogEx::Sink_QueryInterface(const GUID *iid, void **result)
{
    if (!result)
        return shell::E_POINTER;
    *result = nullptr;
    if (!iid)
        return shell::E_POINTER;
    IUnknown *answer = nullptr;
    for (const auto &entry : sink_.entries)
        if (entry.iid == *iid)
            answer = entry.object;
    if (!answer && *iid == shell::IID_IUnknown && !sink_.entries.empty())
        answer = sink_.entries.front().object;
    if (!answer)
        return shell::E_NOINTERFACE;
    answer->AddRef();
    *result = answer;
    return S_OK;
}

HRESULT CmnDialogEx::Sink_OnFileOk()
{
    switch (customMode()) {
    case 0x3000:
    case 0x8000:
        return S_FALSE;
    case 0x1000:
    case 0x2000:
    case 0x4000: {
        // The basket modes take the selection into the basket and keep the dialog open.
        int32_t count = 0;
        BasketResult = selectionArray(count);
        if (BasketResult)
            addToBasket(count);
        return S_FALSE;
    }
    default:
        if (!fileOkAllowed())
            return S_FALSE;
        SnapshotControlStates();
        return S_OK;
    }
}

HRESULT CmnDialogEx::Sink_OnFolderChanging(shell::IShellItem *folder)
{
    if (!eventsOn() || !DialogOnFolderChanging)
        return S_OK;
    IUnknown *oShellItem = folder;
    bool Cancel = false;
    DialogOnFolderChanging(oShellItem, Cancel);
    return Cancel ? S_FALSE : S_OK;
}

HRESULT CmnDialogEx::Sink_OnFolderChange()
{
    if (eventsOn() && DialogOnFolderChanged)
        DialogOnFolderChanged();
    return S_OK;
}

HRESULT CmnDialogEx::Sink_OnSelectionChange()
{
    if (eventsOn() && DialogOnSelectionChanged)
        DialogOnSelectionChanged();
    return S_OK;
}

HRESULT CmnDialogEx::Sink_OnShareViolation(shell::IShellItem *item, int32_t *response)
{
    askResponse(DialogOnShareViolation, item, response);
    return S_OK;
}

HRESULT CmnDialogEx::Sink_OnTypeChange()
{
    if (DialogState & StateItemDialogShowing) {
        if (eventsOn() && DialogOnFileTypeChange)
            DialogOnFileTypeChange();
        return S_OK;
    }
    DialogState |= StateItemDialogShowing;
    if (eventsOn() && DialogOnInit)
        DialogOnInit(itemDialogHwnd());
    if (customMode() > 0x2000)
        SubclassOkButton(true);
    return S_OK;
}

HRESULT CmnDialogEx::Sink_OnOverwrite(shell::IShellItem *item, int32_t *response)
{
    askResponse(DialogOnOverwrite, item, response);
    return S_OK;
}

void CmnDialogEx::askResponse(const std::function<void(IUnknown *&, int32_t &)> &event, shell::IShellItem *item,
                              int32_t *response)
{
    if (!eventsOn())
        return;
    IUnknown *oShellItem = item;
    int32_t Response = shell::FDERESPONSE_DEFAULT;
    if (event)
        event(oShellItem, Response);
    if (response)
        *response = Response;
}

HRESULT CmnDialogEx::Sink_OnItemSelected(uint32_t control, uint32_t item)
{
    if (controlEventsOn() && DialogSubItemClicked)
        DialogSubItemClicked(controlIdOf(control), int32_t(item));
    return S_OK;
}

HRESULT CmnDialogEx::Sink_OnButtonClicked(uint32_t control)
{
    if (control == FinishButtonControl) {
        if (fileOkAllowed())
            CloseDialog(0, 0);
    } else if (controlEventsOn() && DialogButtonClicked) {
        DialogButtonClicked(controlIdOf(control));
    }
    return S_OK;
}

HRESULT CmnDialogEx::Sink_OnCheckButtonToggled(uint32_t control, bool checked)
{
    if (controlEventsOn() && DialogCheckBoxChanged)
        DialogCheckBoxChanged(controlIdOf(control), checked ? 1 : 0);
    return S_OK;
}

HRESULT CmnDialogEx::Sink_OnControlActivating(uint32_t control)
{
    if (controlEventsOn() && DialogMenuToBeDisplayed)
        DialogMenuToBeDisplayed(controlIdOf(control));
    return S_OK;
}

HWND CmnDialogEx::itemDialogHwnd() const
{
    shell::ComPtr<shell::IOleWindow> window(
        shell::queryInterface<shell::IOleWindow>(itemDialog_.get(), shell::IID_IOleWindow));
    HWND handle = 0;
    if (window)
        window->GetWindow(&handle);
    return handle;
}

void CmnDialogEx::SubclassOkButton(bool install)
{
    if (bool(DialogState & StateOkButtonSubclassed) == install)
        return;
    const HWND dialog = itemDialogHwnd();
    if (!dialog)
        return;
    HWND button = 0;
    do
        button = shell::FindWindowEx(dialog, button, QStringLiteral("Button"));
    while (button && shell::GetWindowLong(button, shell::GWL_ID) != shell::IDOK);
    if (!button)
        return;
    if (install) {
        // Without the window-procedure part of the sink there is nothing to subclass with.
        if (!sink_.windowProcedure || !shell::SetWindowSubclass(button, okButtonSubclass_.get(), uintptr_t(button), 0))
            return;
        DialogState |= StateOkButtonSubclassed;
        shell::SetWindowSubclass(dialog, okButtonSubclass_.get(), uintptr_t(dialog), uintptr_t(dialog));
    } else {
        DialogState &= ~uint32_t(StateOkButtonSubclassed);
        shell::RemoveWindowSubclass(button, okButtonSubclass_.get(), uintptr_t(button));
        shell::RemoveWindowSubclass(dialog, okButtonSubclass_.get(), uintptr_t(dialog));
    }
}

shell::LRESULT CmnDialogEx::OkButtonSubclassProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam,
                                                 uintptr_t refData)
{
    if (uintptr_t(window) == refData) {
        if (message == shell::WM_COMMAND && wParam == shell::IDOK) {
            if (HandleBasketOk() != 0) {
                CloseDialog(0, 0);
                shell::PostMessage(window, shell::WM_COMMAND, shell::IDOK, 0);
            }
            return 0;
        }
    } else if (message == shell::BM_SETSTYLE && wParam == shell::BS_DEFSPLITBUTTON && lParam == 1) {
        return 0;
    }
    return shell::DefSubclassProc(window, message, wParam, lParam);
}

} // namespace shelldialogs
