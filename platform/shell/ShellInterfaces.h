// The interfaces of the shell's items and dialogs, our own declarations: each
// lists its methods in the platform's published order after those of its bases,
// so positions count as on the platform (IFileDialog: Show 3, SetFileTypes 4, ...,
// SetFilter 26; IFileOpenDialog: GetResults 27; IFileDialog2: SetCancelButtonLabel
// 27, SetNavigationRoot 28).
//
// Texts are QStrings; a null QString is "no string". A text handed out through an
// out parameter belongs to the caller.
#pragma once

#include "Com.h"
#include "Windows.h"

namespace platform::shell {

using SFGAOF = uint32_t;

// The forms of an item's display name.
enum SIGDN : uint32_t {
    SIGDN_NORMALDISPLAY = 0,
    SIGDN_PARENTRELATIVEPARSING = 0x80018001,
    SIGDN_DESKTOPABSOLUTEPARSING = 0x80028000,
    SIGDN_PARENTRELATIVEEDITING = 0x80031001,
    SIGDN_DESKTOPABSOLUTEEDITING = 0x8004C000,
    SIGDN_FILESYSPATH = 0x80058000,
    SIGDN_URL = 0x80068000,
    SIGDN_PARENTRELATIVEFORADDRESSBAR = 0x8007C001,
    SIGDN_PARENTRELATIVE = 0x80080001,
};

// Item attributes.
enum : SFGAOF {
    SFGAO_STREAM = 0x00400000,
    SFGAO_FILESYSANCESTOR = 0x10000000,
    SFGAO_FOLDER = 0x20000000,
    SFGAO_FILESYSTEM = 0x40000000,
};

// Messages of the folder browser: to its callback, and to its window.
enum BrowserMessage : uint32_t {
    BFFM_INITIALIZED = 1,
    BFFM_SELCHANGED = 2,
    BFFM_VALIDATEFAILEDA = 3,
    BFFM_VALIDATEFAILEDW = 4,
    BFFM_IUNKNOWN = 5,
    BFFM_SETSTATUSTEXTW = WM_USER + 104,
    BFFM_ENABLEOK = WM_USER + 101,
    BFFM_SETSELECTIONW = WM_USER + 103,
    BFFM_SETOKTEXT = WM_USER + 105,
    BFFM_SETEXPANDED = WM_USER + 106,
};

class IShellItem;
class IFileDialog;
class IFileDialogCustomize;

class IShellItem : public IUnknown {
public:
    virtual HRESULT BindToHandler(IUnknown *bindContext, const GUID &handler, const GUID &iid, void **object) = 0;
    virtual HRESULT GetParent(IShellItem **parent) = 0;
    virtual HRESULT GetDisplayName(SIGDN form, QString *name) = 0;
    virtual HRESULT GetAttributes(SFGAOF mask, SFGAOF *attributes) = 0;
    // *order 0 when both name the same item.
    virtual HRESULT Compare(IShellItem *other, DWORD hint, int *order) = 0;

protected:
    ~IShellItem() = default;
};

class IShellItemArray : public IUnknown {
public:
    virtual HRESULT BindToHandler(IUnknown *bindContext, const GUID &handler, const GUID &iid, void **object) = 0;
    virtual HRESULT GetPropertyStore(DWORD flags, const GUID &iid, void **store) = 0;
    virtual HRESULT GetPropertyDescriptionList(const GUID &keyType, const GUID &iid, void **list) = 0;
    virtual HRESULT GetAttributes(DWORD attributeFlags, SFGAOF mask, SFGAOF *attributes) = 0;
    virtual HRESULT GetCount(DWORD *count) = 0;
    virtual HRESULT GetItemAt(DWORD index, IShellItem **item) = 0;
    virtual HRESULT EnumItems(IUnknown **enumerator) = 0;

protected:
    ~IShellItemArray() = default;
};

class IOleWindow : public IUnknown {
public:
    virtual HRESULT GetWindow(HWND *window) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;

protected:
    ~IOleWindow() = default;
};

// Answers of the overwrite and share-violation events.
enum FDE_RESPONSE : int32_t { FDERESPONSE_DEFAULT = 0, FDERESPONSE_ACCEPT = 1, FDERESPONSE_REFUSE = 2 };

class IFileDialogEvents : public IUnknown {
public:
    virtual HRESULT OnFileOk(IFileDialog *dialog) = 0;
    virtual HRESULT OnFolderChanging(IFileDialog *dialog, IShellItem *folder) = 0;
    virtual HRESULT OnFolderChange(IFileDialog *dialog) = 0;
    virtual HRESULT OnSelectionChange(IFileDialog *dialog) = 0;
    virtual HRESULT OnShareViolation(IFileDialog *dialog, IShellItem *item, int32_t *response) = 0;
    virtual HRESULT OnTypeChange(IFileDialog *dialog) = 0;
    virtual HRESULT OnOverwrite(IFileDialog *dialog, IShellItem *item, int32_t *response) = 0;

protected:
    ~IFileDialogEvents() = default;
};

class IFileDialogControlEvents : public IUnknown {
public:
    virtual HRESULT OnItemSelected(IFileDialogCustomize *customize, DWORD control, DWORD item) = 0;
    virtual HRESULT OnButtonClicked(IFileDialogCustomize *customize, DWORD control) = 0;
    virtual HRESULT OnCheckButtonToggled(IFileDialogCustomize *customize, DWORD control, bool checked) = 0;
    virtual HRESULT OnControlActivating(IFileDialogCustomize *customize, DWORD control) = 0;

protected:
    ~IFileDialogControlEvents() = default;
};

class IModalWindow : public IUnknown {
public:
    // Runs the window modally: S_OK, or HRESULT_ERROR_CANCELLED when it was cancelled.
    virtual HRESULT Show(HWND owner) = 0;

protected:
    ~IModalWindow() = default;
};

// Options of the item dialogs.
enum FileDialogOption : DWORD {
    FOS_OVERWRITEPROMPT = 0x2,
    FOS_NOCHANGEDIR = 0x8,
    FOS_PICKFOLDERS = 0x20,
    FOS_FORCEFILESYSTEM = 0x40,
    FOS_ALLNONSTORAGEITEMS = 0x80,
    FOS_ALLOWMULTISELECT = 0x200,
    FOS_PATHMUSTEXIST = 0x800,
    FOS_FILEMUSTEXIST = 0x1000,
    FOS_NOREADONLYRETURN = 0x8000,
};

struct COMDLG_FILTERSPEC {
    QString name;
    QString spec;
};

enum FDAP : int32_t { FDAP_BOTTOM = 0, FDAP_TOP = 1 };

class IFileDialog : public IModalWindow {
public:
    virtual HRESULT SetFileTypes(DWORD count, const COMDLG_FILTERSPEC *types) = 0;
    virtual HRESULT SetFileTypeIndex(DWORD index) = 0;
    virtual HRESULT GetFileTypeIndex(DWORD *index) = 0;
    virtual HRESULT Advise(IFileDialogEvents *events, DWORD *cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT SetOptions(DWORD options) = 0;
    virtual HRESULT GetOptions(DWORD *options) = 0;
    virtual HRESULT SetDefaultFolder(IShellItem *folder) = 0;
    virtual HRESULT SetFolder(IShellItem *folder) = 0;
    virtual HRESULT GetFolder(IShellItem **folder) = 0;
    virtual HRESULT GetCurrentSelection(IShellItem **item) = 0;
    virtual HRESULT SetFileName(const QString &name) = 0;
    virtual HRESULT GetFileName(QString *name) = 0;
    virtual HRESULT SetTitle(const QString &title) = 0;
    virtual HRESULT SetOkButtonLabel(const QString &label) = 0;
    virtual HRESULT SetFileNameLabel(const QString &label) = 0;
    virtual HRESULT GetResult(IShellItem **item) = 0;
    virtual HRESULT AddPlace(IShellItem *item, FDAP where) = 0;
    virtual HRESULT SetDefaultExtension(const QString &extension) = 0;
    virtual HRESULT Close(HRESULT code) = 0;
    virtual HRESULT SetClientGuid(const GUID &client) = 0;
    virtual HRESULT ClearClientData() = 0;
    virtual HRESULT SetFilter(IUnknown *filter) = 0;

protected:
    ~IFileDialog() = default;
};

class IFileOpenDialog : public IFileDialog {
public:
    virtual HRESULT GetResults(IShellItemArray **items) = 0;
    virtual HRESULT GetSelectedItems(IShellItemArray **items) = 0;

protected:
    ~IFileOpenDialog() = default;
};

class IFileSaveDialog : public IFileDialog {
public:
    virtual HRESULT SetSaveAsItem(IShellItem *item) = 0;
    virtual HRESULT SetProperties(IUnknown *store) = 0;
    virtual HRESULT SetCollectedProperties(IUnknown *list, bool appendDefault) = 0;
    virtual HRESULT GetProperties(IUnknown **store) = 0;
    virtual HRESULT ApplyProperties(IShellItem *item, IUnknown *store, HWND owner, IUnknown *sink) = 0;

protected:
    ~IFileSaveDialog() = default;
};

class IFileDialog2 : public IFileDialog {
public:
    virtual HRESULT SetCancelButtonLabel(const QString &label) = 0;
    virtual HRESULT SetNavigationRoot(IShellItem *item) = 0;

protected:
    ~IFileDialog2() = default;
};

// States of custom controls and their items.
enum CDCONTROLSTATEF : DWORD { CDCS_INACTIVE = 0, CDCS_ENABLED = 1, CDCS_VISIBLE = 2, CDCS_ENABLEDVISIBLE = 3 };

class IFileDialogCustomize : public IUnknown {
public:
    virtual HRESULT EnableOpenDropDown(DWORD control) = 0;
    virtual HRESULT AddMenu(DWORD control, const QString &label) = 0;
    virtual HRESULT AddPushButton(DWORD control, const QString &label) = 0;
    virtual HRESULT AddComboBox(DWORD control) = 0;
    virtual HRESULT AddRadioButtonList(DWORD control) = 0;
    virtual HRESULT AddCheckButton(DWORD control, const QString &label, bool checked) = 0;
    virtual HRESULT AddEditBox(DWORD control, const QString &text) = 0;
    virtual HRESULT AddSeparator(DWORD control) = 0;
    virtual HRESULT AddText(DWORD control, const QString &text) = 0;
    virtual HRESULT SetControlLabel(DWORD control, const QString &label) = 0;
    virtual HRESULT GetControlState(DWORD control, DWORD *state) = 0;
    virtual HRESULT SetControlState(DWORD control, DWORD state) = 0;
    virtual HRESULT GetEditBoxText(DWORD control, QString *text) = 0;
    virtual HRESULT SetEditBoxText(DWORD control, const QString &text) = 0;
    virtual HRESULT GetCheckButtonState(DWORD control, bool *checked) = 0;
    virtual HRESULT SetCheckButtonState(DWORD control, bool checked) = 0;
    virtual HRESULT AddControlItem(DWORD control, DWORD item, const QString &label) = 0;
    virtual HRESULT RemoveControlItem(DWORD control, DWORD item) = 0;
    virtual HRESULT RemoveAllControlItems(DWORD control) = 0;
    virtual HRESULT GetControlItemState(DWORD control, DWORD item, DWORD *state) = 0;
    virtual HRESULT SetControlItemState(DWORD control, DWORD item, DWORD state) = 0;
    virtual HRESULT GetSelectedControlItem(DWORD control, DWORD *item) = 0;
    virtual HRESULT SetSelectedControlItem(DWORD control, DWORD item) = 0;
    virtual HRESULT StartVisualGroup(DWORD control, const QString &label) = 0;
    virtual HRESULT EndVisualGroup() = 0;
    virtual HRESULT MakeProminent(DWORD control) = 0;
    virtual HRESULT SetControlItemText(DWORD control, DWORD item, const QString &label) = 0;

protected:
    ~IFileDialogCustomize() = default;
};

class IServiceProvider : public IUnknown {
public:
    virtual HRESULT QueryService(const GUID &service, const GUID &iid, void **object) = 0;

protected:
    ~IServiceProvider() = default;
};

// A folder's children by their identifier lists (handles, as ShellItems.h makes
// them). Only BindToStorage is ours to give; the other methods keep their places
// and answer E_NOTIMPL.
class IShellFolder : public IUnknown {
public:
    virtual HRESULT ParseDisplayName(HWND, IUnknown *, const QString &, DWORD *, int32_t *, DWORD *) { return E_NOTIMPL; }
    virtual HRESULT EnumObjects(HWND, DWORD, IUnknown **) { return E_NOTIMPL; }
    virtual HRESULT BindToObject(int32_t, IUnknown *, const GUID &, void **) { return E_NOTIMPL; }
    virtual HRESULT BindToStorage(int32_t child, IUnknown *bindContext, const GUID &iid, void **object) = 0;
    virtual HRESULT CompareIDs(LPARAM, int32_t, int32_t) { return E_NOTIMPL; }
    virtual HRESULT CreateViewObject(HWND, const GUID &, void **) { return E_NOTIMPL; }
    virtual HRESULT GetAttributesOf(uint32_t, const int32_t *, SFGAOF *) { return E_NOTIMPL; }
    virtual HRESULT GetUIObjectOf(HWND, uint32_t, const int32_t *, const GUID &, uint32_t *, void **) { return E_NOTIMPL; }
    virtual HRESULT GetDisplayNameOf(int32_t, DWORD, void *) { return E_NOTIMPL; }
    virtual HRESULT SetNameOf(HWND, int32_t, const QString &, DWORD, int32_t *) { return E_NOTIMPL; }

protected:
    ~IShellFolder() = default;
};

// An item as its parent folder and its child list.
class IParentAndItem : public IUnknown {
public:
    virtual HRESULT SetParentAndItem(int32_t parentList, IShellFolder *parent, int32_t child) = 0;
    // Each out parameter may be null; the lists handed out belong to the caller.
    virtual HRESULT GetParentAndItem(int32_t *parentList, IShellFolder **parent, int32_t *child) = 0;

protected:
    ~IParentAndItem() = default;
};

// The view modes of a folder view.
enum FOLDERVIEWMODE : int32_t {
    FVM_AUTO = -1,
    FVM_ICON = 1,
    FVM_SMALLICON = 2,
    FVM_LIST = 3,
    FVM_DETAILS = 4,
    FVM_THUMBNAIL = 5,
    FVM_TILE = 6,
    FVM_THUMBSTRIP = 7,
    FVM_CONTENT = 8,
};

// A folder's view. Only the methods a dialog's caller needs are ours to give; the
// others keep their places and answer E_NOTIMPL.
class IFolderView : public IUnknown {
public:
    virtual HRESULT GetCurrentViewMode(uint32_t *) { return E_NOTIMPL; }
    virtual HRESULT SetCurrentViewMode(uint32_t) { return E_NOTIMPL; }
    virtual HRESULT GetFolder(const GUID &, void **) { return E_NOTIMPL; }
    virtual HRESULT Item(int32_t, void **) { return E_NOTIMPL; }
    virtual HRESULT ItemCount(uint32_t, int32_t *) { return E_NOTIMPL; }
    virtual HRESULT Items(uint32_t, const GUID &, void **) { return E_NOTIMPL; }
    virtual HRESULT GetSelectionMarkedItem(int32_t *) { return E_NOTIMPL; }
    virtual HRESULT GetFocusedItem(int32_t *) { return E_NOTIMPL; }
    virtual HRESULT GetItemPosition(const void *, void *) { return E_NOTIMPL; }
    virtual HRESULT GetSpacing(void *) { return E_NOTIMPL; }
    virtual HRESULT GetDefaultSpacing(void *) { return E_NOTIMPL; }
    virtual HRESULT GetAutoArrange() { return E_NOTIMPL; }
    virtual HRESULT SelectItem(int32_t, DWORD) { return E_NOTIMPL; }
    virtual HRESULT SelectAndPositionItems(uint32_t, const void *, void *, DWORD) { return E_NOTIMPL; }

protected:
    ~IFolderView() = default;
};

class IFolderView2 : public IFolderView {
public:
    virtual HRESULT SetGroupBy(const void *, bool) { return E_NOTIMPL; }
    virtual HRESULT GetGroupBy(void *, bool *) { return E_NOTIMPL; }
    virtual HRESULT SetViewProperty(const void *, const void *, const void *) { return E_NOTIMPL; }
    virtual HRESULT GetViewProperty(const void *, const void *, void *) { return E_NOTIMPL; }
    virtual HRESULT SetTileViewProperties(const void *, const QString &) { return E_NOTIMPL; }
    virtual HRESULT SetExtendedTileViewProperties(const void *, const QString &) { return E_NOTIMPL; }
    virtual HRESULT SetText(int32_t, const QString &) { return E_NOTIMPL; }
    virtual HRESULT SetCurrentFolderFlags(DWORD, DWORD) { return E_NOTIMPL; }
    virtual HRESULT GetCurrentFolderFlags(DWORD *) { return E_NOTIMPL; }
    virtual HRESULT GetSortColumnCount(int32_t *) { return E_NOTIMPL; }
    virtual HRESULT SetSortColumns(const void *, int32_t) { return E_NOTIMPL; }
    virtual HRESULT GetSortColumns(void *, int32_t) { return E_NOTIMPL; }
    virtual HRESULT GetItem(int32_t, const GUID &, void **) { return E_NOTIMPL; }
    virtual HRESULT GetVisibleItem(int32_t, bool, int32_t *) { return E_NOTIMPL; }
    virtual HRESULT GetSelectedItem(int32_t, int32_t *) { return E_NOTIMPL; }
    // The selected items; with noneImpliesFolder the folder itself when nothing is selected.
    virtual HRESULT GetSelection(bool noneImpliesFolder, IShellItemArray **items) = 0;
    virtual HRESULT GetSelectionState(const void *, DWORD *) { return E_NOTIMPL; }
    virtual HRESULT InvokeVerbOnSelection(const char *) { return E_NOTIMPL; }
    virtual HRESULT SetViewModeAndIconSize(int32_t mode, int32_t iconSize) = 0;
    virtual HRESULT GetViewModeAndIconSize(int32_t *mode, int32_t *iconSize) = 0;
    virtual HRESULT SetGroupSubsetCount(uint32_t) { return E_NOTIMPL; }
    virtual HRESULT GetGroupSubsetCount(uint32_t *) { return E_NOTIMPL; }
    virtual HRESULT SetRedraw(bool) { return E_NOTIMPL; }
    virtual HRESULT IsMoveInSameFolder() { return E_NOTIMPL; }
    virtual HRESULT DoRename() { return E_NOTIMPL; }

protected:
    ~IFolderView2() = default;
};

// Interface identifiers, as the platform publishes them.
extern const GUID IID_IShellItem;
extern const GUID IID_IShellItemArray;
extern const GUID IID_IOleWindow;
extern const GUID IID_IFileDialogEvents;
extern const GUID IID_IFileDialogControlEvents;
extern const GUID IID_IModalWindow;
extern const GUID IID_IFileDialog;
extern const GUID IID_IFileOpenDialog;
extern const GUID IID_IFileSaveDialog;
extern const GUID IID_IFileDialog2;
extern const GUID IID_IFileDialogCustomize;
extern const GUID IID_IServiceProvider;
extern const GUID IID_IFolderView;
extern const GUID IID_IFolderView2;
extern const GUID IID_IParentAndItem;
extern const GUID IID_IStream;
extern const GUID IID_IStorage;
extern const GUID IID_IDataObject;
// The folder view as a service of a dialog (the identifier of IFolderView).
extern const GUID &SID_SFolderView;
// Handlers an item binds to.
extern const GUID BHID_Stream;
extern const GUID BHID_DataObject;

// Classes of the item dialogs.
extern const GUID CLSID_FileOpenDialog;
extern const GUID CLSID_FileSaveDialog;

} // namespace platform::shell
