// The classic open and save dialogs, our own: the open-file-name record with its
// flags in and out, the file buffer and its size, the Explorer form of a
// multiple selection ("folder NUL name NUL name NUL NUL"), the hook with the
// dialog's messages (WM_INITDIALOG, then WM_NOTIFY with CDN_SELCHANGE at each
// change of selection), the frame's CDM_GETSPEC, the buffer-too-small error
// with the size needed in the buffer's first unit, and a close posted from code
// (WM_COMMAND IDCANCEL to the frame). The dialog is Qt's file dialog.
//
// GetOpenFileName and GetSaveFileName run the dialog of class
// CLSID_ClassicFileDialog when one is registered (tests install scripted ones),
// else hand the question to the runtime's responder when one is installed, else
// show the dialog. This is the one file dialog of the programs.
#pragma once

#include "ShellItems.h"

#include <functional>

namespace platform::shell {

enum ClassicFlag : DWORD {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_NOCHANGEDIR = 0x8,
    OFN_ENABLEHOOK = 0x20,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_NOREADONLYRETURN = 0x8000,
    OFN_EXPLORER = 0x80000,
    OFN_ENABLEINCLUDENOTIFY = 0x400000,
    OFN_ENABLESIZING = 0x800000,
};

enum ClassicMessage : uint32_t {
    WM_NOTIFY = 0x004E,
    WM_INITDIALOG = 0x0110,
    CDM_GETSPEC = WM_USER + 100,
};
constexpr int32_t CDN_SELCHANGE = -602;

// The header of a WM_NOTIFY, at its lParam.
struct NMHDR {
    HWND hwndFrom = 0;
    uintptr_t idFrom = 0;
    int32_t code = 0;
};

using HookProc = std::function<intptr_t(HWND, uint32_t, WPARAM, LPARAM)>;

struct OPENFILENAME {
    uint32_t lStructSize = 88;
    HWND hwndOwner = 0;
    QString lpstrFilter;   // descriptions and patterns, each followed by a NUL
    DWORD nFilterIndex = 0;
    QString *lpstrFile = nullptr; // the buffer: nMaxFile characters the dialog writes into
    DWORD nMaxFile = 0;
    QString lpstrInitialDir;
    QString lpstrTitle;
    DWORD Flags = 0;
    uint16_t nFileOffset = 0;
    uint16_t nFileExtension = 0;
    QString lpstrDefExt;
    LPARAM lCustData = 0;
    HookProc lpfnHook;
    DWORD FlagsEx = 0;
};

bool GetOpenFileName(OPENFILENAME &record);
bool GetSaveFileName(OPENFILENAME &record);
// The error of the last call on this thread: 0 after a cancel.
DWORD CommDlgExtendedError();

// A classic dialog as a class: what the calls run when one is registered.
// Run answers true with the buffer written, or false with the error (0 a cancel).
class IClassicFileDialog : public IUnknown {
public:
    virtual bool Run(OPENFILENAME &record, bool save, DWORD *error) = 0;

protected:
    ~IClassicFileDialog() = default;
};

extern const GUID CLSID_ClassicFileDialog;
extern const GUID IID_IClassicFileDialog;

// Writes the chosen paths into the record's buffer as the dialog does: false with
// FNERR_BUFFERTOOSMALL (0x3003) and the needed size in the first unit when they do not fit.
bool writeClassicResult(OPENFILENAME &record, const QStringList &paths, DWORD *error);

} // namespace platform::shell
