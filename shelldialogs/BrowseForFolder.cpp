// CmnDialogEx: the folder browser and its callback.
#include "CmnDialogEx.h"

#include "platform/shell/FolderBrowser.h"

#include <algorithm>

namespace shelldialogs {

namespace shell = platform::shell;
using shell::ComPtr;

namespace {

// The flags a browse uses: the new dialog style where the caller asked for none
// (or for shareable folders), files and the new interface with internet addresses.
uint32_t browseFlags(uint32_t flags)
{
    if (flags == 0 || flags & shell::BIF_SHAREABLE)
        flags |= shell::BIF_NEWDIALOGSTYLE;
    if (flags & shell::BIF_BROWSEINCLUDEURLS)
        flags |= shell::BIF_BROWSEINCLUDEFILES | shell::BIF_USENEWUI;
    return flags;
}

} // namespace

bool CmnDialogEx::ShowBrowseForFolder(HWND ParentHwnd, const QString &BrowserHint, bool ReturnFriendlyPath,
                                      int32_t WantEvents, int32_t *RtnFolderIconIndex,
                                      IShellItem **pRtnIUnknownVarPtr)
{
    if (Version() == 0) {
        int16_t noDialog = KindNone;
        RaiseDialogError(DialogNotCreated, noDialog);
    }
    if (sink_.exists && !sink_.browserCallback)
        ReleaseEventSink();
    DialogState |= StateBrowserShowing;
    browseInfo_.flags = int32_t(browseFlags(uint32_t(browseInfo_.flags)));
    if (WantEvents != 0)
        DialogState = (DialogState & ~uint32_t(StateEventsMask)) | uint32_t(WantEvents & 3) << 16;
    browseInfo_.owner = ParentHwnd;
    browseInfo_.callback = false;
    browseInfo_.browserWindow = 0;
    browseInfo_.imageIndex = 0;
    browseInfo_.title = BrowserHint;
    browseInfo_.displayName = QString(260, QChar(0));
    if (!initDir_.isEmpty())
        DialogState |= StateBrowserFolderPending;

    shell::ILFree(browseInfo_.root);
    browseInfo_.root = 0;
    GetRootFolderPidl(true, false);
    if (rootFolder_.list) {
        browseInfo_.root = std::exchange(rootFolder_.list, 0);
        rootFolder_ = RootFolderSetting{};
    }
    if (!dialogTitle_.isEmpty() || eventsOn() || DialogState & StateBrowserFolderPending) {
        int32_t browserRequest = 1;
        BuildEventSink(browserRequest);
    }

    shell::BROWSEINFO info;
    info.owner = browseInfo_.owner;
    info.root = browseInfo_.root;
    info.title = browseInfo_.title;
    info.flags = uint32_t(browseInfo_.flags);
    if (browseInfo_.callback)
        info.callback = [this](HWND window, uint32_t message, LPARAM lParam, LPARAM appValue) {
            return BrowseFolderCallback(window, message, lParam, appValue);
        };
    const shell::PIDLIST_ABSOLUTE chosen = shell::SHBrowseForFolder(info);
    browseInfo_.imageIndex = info.image;

    int32_t pendingError = 0;
    if (chosen) {
        const ComPtr<IShellItem> item = ShellItemFromValue(chosen);
        if (pRtnIUnknownVarPtr)
            ShellItemFromValue(chosen, pRtnIUnknownVarPtr);
        shell::ILFree(chosen);
        fileName_ = GetItemPath(item.get(), ReturnFriendlyPath ? shell::SIGDN_DESKTOPABSOLUTEEDITING
                                                               : shell::SIGDN_DESKTOPABSOLUTEPARSING);
        fileNameOffset_ = int16_t(std::min<qsizetype>(fileName_.size(), 32767));
        if (RtnFolderIconIndex)
            *RtnFolderIconIndex = browseInfo_.imageIndex;
    } else {
        fileName_.clear();
        if (RtnFolderIconIndex)
            *RtnFolderIconIndex = 0;
        fileNameOffset_ = 0;
        pendingError = shell::HRESULT_ERROR_CANCELLED;
    }
    DialogState &= StateKeptAfterShowing;
    browseInfo_.displayName.clear();
    return pendingError ? failShowing(pendingError, KindBrowseForFolder) : true;
}

int32_t CmnDialogEx::BrowseFolderCallback(HWND window, uint32_t message, LPARAM lParam, LPARAM)
{
    if (message == shell::BFFM_INITIALIZED) {
        if (!dialogTitle_.isEmpty())
            shell::SendTextMessage(window, shell::WM_SETTEXT, 0, dialogTitle_);
        if (eventsOn() && DialogBrowseFoldersInit)
            DialogBrowseFoldersInit(window);
        browseInfo_.browserWindow = window;
        DialogState |= StateBrowserReady;
        if (DialogState & StateBrowserFolderPending)
            shell::SendTextMessage(window, shell::BFFM_SETSELECTIONW, 1, initDir_);
        return 0;
    }
    const bool ready = DialogState & StateBrowserReady;
    if (ready && DialogState & StateBrowserFolderPending && message == shell::BFFM_SELCHANGED) {
        DialogState &= ~uint32_t(StateBrowserFolderPending);
        shell::SendTextMessage(window, shell::BFFM_SETSELECTIONW, 1, initDir_);
    }
    if (!eventsOn())
        return 0;
    if (!ready) {
        if (DialogBrowseFoldersPreInitMessage)
            DialogBrowseFoldersPreInitMessage(window, message, lParam);
    } else if (message == shell::BFFM_SELCHANGED) {
        const ComPtr<IShellItem> item = ShellItemFromValue(int32_t(lParam));
        IUnknown *oShellItem = item.get();
        if (DialogBrowseFoldersOnSelectionChanged)
            DialogBrowseFoldersOnSelectionChanged(oShellItem);
    } else if (message == shell::BFFM_VALIDATEFAILEDW) {
        const QString InvalidName = lParam ? *reinterpret_cast<const QString *>(lParam) : QString();
        bool CloseDialog = false;
        if (DialogBrowseFoldersValidateFailed)
            DialogBrowseFoldersValidateFailed(InvalidName, CloseDialog);
        return CloseDialog ? 0 : 1;
    } else if (DialogBrowseFoldersEvent) {
        DialogBrowseFoldersEvent(window, message, lParam);
    }
    return 0;
}

} // namespace shelldialogs
