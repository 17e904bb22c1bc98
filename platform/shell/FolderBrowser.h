// The shell's folder browser, our own: a modal dialog with a hint, a folder tree
// below the root, an edit box, a new-folder button, OK and Cancel. The caller's
// callback hears the browser's messages in the platform's order: initialised,
// then the initial selection, then each change of the selection, and a failed
// validation of a typed name. The browser's window answers the selection,
// enable-OK, status, OK-text and title messages.
//
// SHBrowseForFolder makes the browser of class CLSID_FolderBrowser when one is
// registered (tests install scripted browsers there), else shows its own.
#pragma once

#include "ShellItems.h"

#include <functional>

namespace platform::shell {

// Flags of the browser.
enum BrowseFlag : uint32_t {
    BIF_RETURNONLYFSDIRS = 0x0001,
    BIF_DONTGOBELOWDOMAIN = 0x0002,
    BIF_STATUSTEXT = 0x0004,
    BIF_RETURNFSANCESTORS = 0x0008,
    BIF_EDITBOX = 0x0010,
    BIF_VALIDATE = 0x0020,
    BIF_NEWDIALOGSTYLE = 0x0040,
    BIF_USENEWUI = 0x0050,
    BIF_BROWSEINCLUDEURLS = 0x0080,
    BIF_UAHINT = 0x0100,
    BIF_NONEWFOLDERBUTTON = 0x0200,
    BIF_NOTRANSLATETARGETS = 0x0400,
    BIF_BROWSEFORCOMPUTER = 0x1000,
    BIF_BROWSEFORPRINTER = 0x2000,
    BIF_BROWSEINCLUDEFILES = 0x4000,
    BIF_SHAREABLE = 0x8000,
};

// Control identifiers of the browser's windows.
enum BrowserControl : int32_t { BrowserOk = 1, BrowserCancel = 2, BrowserEdit = 0x3744, BrowserNewFolder = 0x3746 };

// The callback: browser window, message, message value, application value.
using BrowseCallbackProc = std::function<int32_t(HWND, uint32_t, LPARAM, LPARAM)>;

struct BROWSEINFO {
    HWND owner = 0;
    PIDLIST_ABSOLUTE root = 0; // 0: the desktop
    QString displayName;       // receives the chosen item's display name
    QString title;             // the hint above the tree
    uint32_t flags = 0;
    BrowseCallbackProc callback;
    LPARAM appValue = 0;
    int32_t image = 0; // receives the index of the chosen folder's icon in the small system list
};

// The chosen item's identifier list, which the caller frees; 0 when cancelled.
PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO &info);

// A folder browser as a class: what SHBrowseForFolder makes when one is registered.
class IFolderBrowser : public IUnknown {
public:
    virtual PIDLIST_ABSOLUTE Browse(BROWSEINFO &info) = 0;

protected:
    ~IFolderBrowser() = default;
};

extern const GUID CLSID_FolderBrowser;
extern const GUID IID_IFolderBrowser;

// The browser's own dialog, as SHBrowseForFolder shows it when no class is registered.
PIDLIST_ABSOLUTE showFolderBrowser(BROWSEINFO &info);

} // namespace platform::shell
