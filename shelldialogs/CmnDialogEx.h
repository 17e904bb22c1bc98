// CmnDialogEx: the shell's open and save dialogs and its folder browser as one
// object with properties, methods and events. The caller creates the object,
// sets its properties, calls a Show method and reads the results back; the
// object's events run while the dialog is up, and their handlers may read and set
// the properties of the dialog that is showing.
//
// The dialogs are the shell layer's (platform/shell): item dialogs made by class
// identifier, our folder browser, windows with handles and subclasses.
//
// Choices of this port:
// - A path is a Linux path: InitDir takes an absolute path as it is given (no
//   separator is rewritten), a folder number, the address of an identifier list
//   or a known-folder identifier; FileTitle is what follows the last "/".
// - The event sink is two ordinary objects that reach this object directly; the
//   OK-button subclass is an ordinary subclass object.
// - The custom modes' labels are the system's strings where the shell layer's
//   string tables have them (none unless installed), else their English texts.
// - Events are the std::function members below, named as the class declares them;
//   an unset one is an event nobody handles. Parameters a handler may answer are
//   references. Message values are pointer-sized, as the shell layer's are.
#pragma once

#include "platform/shell/ShellItems.h"
#include "platform/shell/StringTables.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace shelldialogs {

using platform::shell::HWND;
using platform::shell::IShellItem;
using platform::shell::IShellItemArray;
using platform::shell::IUnknown;
using platform::shell::LPARAM;
using platform::shell::WPARAM;

// Bits of DialogState.
enum DialogStateBit : uint32_t {
    StateVersionMask = 0x7F,
    StateCancelError = 0x80,
    StatePlacesAtTop = 0x100,
    StateCustomModeMask = 0xF000,
    StateEventsWanted = 0x10000,
    StateControlEventsWanted = 0x20000,
    StateEventsMask = 0x30000,
    StateBrowserShowing = 0x1000000,
    StateBrowserReady = 0x2000000,
    StateBrowserFolderPending = 0x4000000,
    StateOkButtonSubclassed = 0x10000000,
    StateClassicClosedFromCode = 0x20000000,
    StateClassicShowing = 0x40000000,
    StateItemDialogShowing = 0x80000000,
    // A dialog is up: Clear, InitDir and MaxFileSize refuse to work.
    StateDialogUp = 0xF2000000,
    // What every Show method keeps when it ends.
    StateKeptAfterShowing = 0x00FCFFFF,
};

// The dialog kinds of the raised errors.
enum DialogKind : int16_t { KindOpen = 0, KindSave = 1, KindBrowseForFolder = 2, KindNone = -1 };

// Result codes of the common dialogs that the class raises.
enum CommonDialogError : int32_t {
    CDERR_STRUCTSIZE = 1,
    CDERR_INITIALIZATION = 2,
    CDERR_NOTEMPLATE = 3,
    CDERR_NOHINSTANCE = 4,
    CDERR_LOADSTRFAILURE = 5,
    CDERR_FINDRESFAILURE = 6,
    CDERR_LOADRESFAILURE = 7,
    CDERR_LOCKRESFAILURE = 8,
    CDERR_MEMALLOCFAILURE = 9,
    CDERR_MEMLOCKFAILURE = 10,
    CDERR_NOHOOK = 11,
    CDERR_REGISTERMSGFAIL = 12,
    FNERR_SUBCLASSFAILURE = 0x3001,
    FNERR_INVALIDFILENAME = 0x3002,
    FNERR_BUFFERTOOSMALL = 0x3003,
    DialogNotCreated = 65535,
};

// A value of the forms the folder members take: missing, a text, a number (a
// folder number, or an identifier list's handle) or an object (a shell item).
class FolderValue {
public:
    enum class Kind { Missing, Text, Number, Object };

    FolderValue() = default;
    FolderValue(const QString &text) : kind_(Kind::Text), text_(text) {}
    FolderValue(const char *text) : kind_(Kind::Text), text_(QString::fromUtf8(text)) {}
    FolderValue(int32_t number) : kind_(Kind::Number), number_(number) {}
    FolderValue(double number) : kind_(Kind::Number), number_(number) {}
    FolderValue(IUnknown *object) : kind_(Kind::Object), object_(object) {}

    Kind kind() const { return kind_; }
    const QString &text() const { return text_; }
    double number() const { return number_; }
    IUnknown *object() const { return object_; }

private:
    Kind kind_ = Kind::Missing;
    QString text_;
    double number_ = 0;
    IUnknown *object_ = nullptr;
};

// The value of a custom control's property: nothing, a boolean, a number, a text,
// or an object (held as a reference).
using ControlValue = std::variant<std::monostate, bool, int32_t, QString, platform::shell::ComPtr<IUnknown>>;

class CmnDialogEx {
public:
    CmnDialogEx();
    ~CmnDialogEx();
    CmnDialogEx(const CmnDialogEx &) = delete;
    CmnDialogEx &operator=(const CmnDialogEx &) = delete;

    // Let the user choose files to open, or a name to save under: true when the user
    // confirmed, the path (several joined by NUL characters) in FileName.
    // pRtnIUnknownVarPtr (when given) receives a new reference to the chosen item,
    // or to the array of several; ClientDataGUID keeps the dialog's own state apart.
    bool ShowOpen(HWND ownerHwnd, int32_t WantEvents = 0, IUnknown **pRtnIUnknownVarPtr = nullptr,
                  const QString &ClientDataGUID = {});
    bool ShowSave(HWND ownerHwnd, int32_t WantEvents = 0, IUnknown **pRtnIUnknownVarPtr = nullptr,
                  const QString &ClientDataGUID = {});
    // Makes the shell forget what it keeps for the client GUID (or for the program).
    void ResetClientData(const QString &ClientDataGUID = {});
    // Lets the user pick a folder: true when one was chosen, its path in FileName.
    // RtnFolderIconIndex receives its icon's index, pRtnIUnknownVarPtr (when
    // given) a new shell item of it, which the caller owns.
    bool ShowBrowseForFolder(HWND ParentHwnd, const QString &BrowserHint = {}, bool ReturnFriendlyPath = false,
                             int32_t WantEvents = 0, int32_t *RtnFolderIconIndex = nullptr,
                             IShellItem **pRtnIUnknownVarPtr = nullptr);
    // Closes a showing dialog from an event handler; the Show method then reports ExitCode.
    bool CloseDialog(int32_t XPDialogHwnd, int32_t ExitCode);

    QString Tag() const { return tag_; }
    void setTag(const QString &value) { tag_ = value; }
    // 0 unsupported platform, 5 classic dialogs, 6 and above item dialogs.
    int32_t Version() const { return int32_t(DialogState & StateVersionMask); }
    void Clear();
    bool CancelError() const { return DialogState & StateCancelError; }
    void setCancelError(bool value);
    QString ClientDataGUID() const { return clientDataGUID_; }
    QString FileName() const { return fileName_; }
    void setFileName(const QString &value);
    QString FileTitle() const;
    QString InitDir() const { return initDir_; }
    void setInitDir(const QString &value);
    QString DialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const QString &value);
    QString Filter() const;
    void setFilter(const QString &value);
    int32_t FlagsFolderBrowsing() const { return browseInfo_.flags; }
    void setFlagsFolderBrowsing(int32_t value) { browseInfo_.flags = value; }
    int32_t FlagsDialog() const;
    void setFlagsDialog(int32_t value);
    int32_t FlagsDialogEx() const { return flagsDialogEx_; }
    void setFlagsDialogEx(int32_t value);
    int32_t CustomData() const { return customData_; }
    void setCustomData(int32_t value) { customData_ = value; }
    int32_t MaxFileSize() const { return maxFileSize_ ? maxFileSize_ : 520; }
    void setMaxFileSize(int32_t value);
    int32_t FilterIndex() const;
    void setFilterIndex(int32_t value);
    QString DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString &value);
    int32_t MinimumBufferSizeRequired() const { return minimumBufferSizeRequired_; }

    QString CreateClientDataGUID(const QString &DialogID, const QString &AppID = {}, const QString &ClientID = {});

    // Custom controls of the item dialogs. Captions are texts; a value that is no
    // text (an object) refuses the definition.
    bool Controls_Add(int32_t ContainerID, int32_t ControlID, int32_t ControlType, const QString &CaptionText = {},
                      const std::vector<ControlValue> &SubItemCaptions = {});
    // The same with the captions as one array of strings.
    bool Controls_Add(int32_t ContainerID, int32_t ControlID, int32_t ControlType, const QString &CaptionText,
                      const QStringList &SubItemCaptions);
    bool Controls_AddReadOnlyOption(int32_t ControlID, bool AsCheckBox, bool isChecked, const QString &Caption1 = {},
                                    const QString &Caption2 = {});
    int32_t Controls_TypeOf(int32_t ControlID, int32_t &SubItemCount);
    void Controls_PropertySet(int32_t ControlID, int32_t propType, const ControlValue &Value,
                              int32_t SubItemlIndex = -1);
    ControlValue Controls_PropertyGet(int32_t ControlID, int32_t propType, int32_t SubItemlIndex = -1);
    // Turns the next open dialogs into a special one: a picker of a folder
    // (0x8000), of a file also outside the file system (0x9000) or of any item
    // (0xA000), or a basket that collects what the OK button adds until a finish
    // button ends the dialog: files (0x1000), folders (0x2000), folders among files
    // (0x3000), any items (0x4000). Empty captions take the system's own texts.
    bool Controls_SetCustomMode(int32_t Mode, const QString &ButtonCaption = {}, const QString &OkCaption = {},
                                bool IncludeSelCount = false, const QString &SelCountCaptionFormat = {});

    // The shown dialog, for event handlers. Interfaces handed out are new
    // references the caller owns; outside a showing the results are neutral.
    platform::shell::ComPtr<platform::shell::IFileDialog> IFileDialog() const { return itemDialog_; }
    platform::shell::ComPtr<platform::shell::IFolderView2> IFileDialog_IFolderView2();
    // The view mode (FOLDERVIEWMODE), 0 when there is no view.
    int32_t IFileDialog_GetViewMode(int32_t &IconSizePixels);
    bool IFileDialog_SetViewMode(int32_t Mode, int32_t IconSizePixels);
    HWND IFileDialog_GetHwnd() const { return itemDialogHwnd(); }
    platform::shell::ComPtr<IShellItem> IFileDialog_GetCurrentFolder();
    // The selection as one item, or as an array of items (IShellItemArray).
    platform::shell::ComPtr<IUnknown> IFileDialog_GetCurrentSelection(bool WantArrayOfItems, int32_t &Count);
    // Work on an item or an array the caller holds. pInterfaceVarPtr is the
    // caller's slot; a successful call puts a new reference there, releasing what
    // the slot held. Actions of an item: 0 its attributes, 1 its parent, 2 its
    // stream, 3 its storage, 4 its data object; of an array: 0 its count, 1 the
    // item at ArrayIndex.
    int32_t IShellItem_Action(IUnknown *oShellItem, int32_t Action, IUnknown **pInterfaceVarPtr);
    QString IShellItem_GetDisplayName(IUnknown *oShellItem, uint32_t DisplayFormat,
                                      bool FallBackToAbsoluteParsing = false, bool PreferSysPathOverAbsolute = false);
    int32_t IShellItemArray_Action(IUnknown *oShellItemArray, int32_t Action, int32_t ArrayIndex,
                                   IUnknown **pInterfaceVarPtr);

    // The folder above which the next browser or item dialog cannot go.
    bool SetRootFolder(const FolderValue &RootFolder);
    // Places the next item dialog adds to its navigation pane.
    bool SetNavFolders(bool AtPanelTop, const std::vector<FolderValue> &Folders);
    // As SetNavFolders, each folder followed by the name the pane shows for it.
    bool SetNavFoldersEx(bool AtPanelTop, const std::vector<FolderValue> &FoldersAndAliases);
    // The identifier of known folder FolderID (0 to 125), or "".
    QString GetKnownFolderGUID(int32_t FolderID) const;

    // Events, in the order the class declares them.
    std::function<void(HWND DialogHwnd)> DialogOnInit;
    std::function<void(bool &Cancel)> DialogOnFileOk;
    std::function<void(IUnknown *&oShellItem, bool &Cancel)> DialogOnFolderChanging;
    std::function<void(IUnknown *&oShellItem, int32_t &Response)> DialogOnShareViolation;
    std::function<void(IUnknown *&oShellItem, int32_t &Response)> DialogOnOverwrite;
    std::function<void()> DialogOnFileTypeChange;
    std::function<void()> DialogOnFolderChanged;
    std::function<void()> DialogOnSelectionChanged;
    std::function<void(IUnknown *oShellItemArray, bool &Reject)> DialogAddBasketItem;
    std::function<void(int32_t ControlID, int32_t SubItemIndex)> DialogSubItemClicked;
    std::function<void(int32_t ControlID)> DialogButtonClicked;
    std::function<void(int32_t ControlID, int32_t Value)> DialogCheckBoxChanged;
    std::function<void(int32_t ControlID)> DialogMenuToBeDisplayed;
    std::function<void(HWND DialogHwnd)> DialogXPInit;
    std::function<void(HWND hWnd, uint32_t Msg, WPARAM wParam, LPARAM lParam, bool &EatMessage)> DialogXPEvent;
    std::function<void(HWND hWnd, uint32_t Msg, WPARAM wParam, LPARAM lParam, bool &EatMessage)> PreInitMessage;
    std::function<void(HWND DialogHwnd)> DialogBrowseFoldersInit;
    std::function<void(HWND hWnd, uint32_t Msg, LPARAM lParam)> DialogBrowseFoldersEvent;
    std::function<void(const QString &InvalidName, bool &CloseDialog)> DialogBrowseFoldersValidateFailed;
    std::function<void(IUnknown *&oShellItem)> DialogBrowseFoldersOnSelectionChanged;
    std::function<void(HWND hWnd, uint32_t Msg, LPARAM lParam)> DialogBrowseFoldersPreInitMessage;

private:
    friend struct CmnDialogExProbe; // the tests' view of the private state

    class FileDialogEventsSink;
    class ControlEventsSink;
    class OkButtonSubclass;

    struct SinkEntry {
        platform::shell::GUID iid;
        IUnknown *object;
    };
    // The objects that answer the platform's calls back, and which of the
    // procedures they stand for exist.
    struct EventSink {
        bool exists = false;
        std::vector<SinkEntry> entries;
        std::unique_ptr<FileDialogEventsSink> fileDialogEvents;
        std::unique_ptr<ControlEventsSink> controlEvents;
        bool windowProcedure = false; // the OK-button subclass, or the classic dialog's hook
        bool browserCallback = false;
    };

    // The folder browser's record.
    struct BrowseInfo {
        HWND owner = 0;
        int32_t root = 0;
        QString displayName;
        QString title;
        int32_t flags = 0;
        bool callback = false;
        HWND browserWindow = 0; // the application-value slot while the browser is open
        int32_t imageIndex = 0;
    };

    bool eventsOn() const { return DialogState & StateEventsMask; }
    bool controlEventsOn() const { return DialogState & StateControlEventsWanted; }
    uint32_t customMode() const { return DialogState & StateCustomModeMask; }
    void applyDialogOptions();
    HWND itemDialogHwnd() const;

    // The open and save dialogs.
    bool showFileDialog(bool open, HWND ownerHwnd, int32_t WantEvents, IUnknown **pRtnIUnknownVarPtr,
                        const QString &ClientDataGUID);
    bool PrepareDialog(HWND ownerHwnd, bool open, int32_t WantEvents, const QString &ClientDataGUID);
    void addFileTypes(bool open);
    void CollectDialogResults(platform::shell::HRESULT &result, IUnknown **pRtnIUnknownVarPtr, bool open);
    void releaseItemDialog();
    // Reads the custom controls' values back, then lets the dialog go.
    void closeCustomControls(bool showingFailed);
    void setFileNameOffset();
    // The classic dialogs of the oldest platforms.
    void prepareClassicDialog(HWND ownerHwnd, bool open);
    int32_t showClassicDialog(bool open);
    void ParseLegacyResult();
    intptr_t FileDialogHookProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

    [[noreturn]] void RaiseDialogError(int32_t code, int16_t &dialogKind);
    // The end of a failed or cancelled showing: raises when CancelError is set,
    // else leaves the code as the last error and gives false.
    bool failShowing(int32_t code, int16_t dialogKind);

    // Root folder and places.
    platform::shell::ComPtr<IShellItem> ShellItemFromValue(const FolderValue &value, IShellItem **callerSlot = nullptr);
    void GetRootFolderPidl(bool convert, bool empty);
    platform::shell::ComPtr<IShellItem> navPlaceFromValue(const FolderValue &value);
    // An item's name in a display form; attributes receives the item's attributes.
    QString GetItemPath(IShellItem *item, platform::shell::SIGDN form, uint32_t &attributes);
    QString GetItemPath(IShellItem *item, platform::shell::SIGDN form);
    int32_t BrowseFolderCallback(HWND window, uint32_t message, LPARAM lParam, LPARAM appValue);

    // The event sink.
    void BuildEventSink(int32_t &request);
    void ReleaseEventSink();
    void SubclassOkButton(bool install);

    platform::shell::HRESULT Sink_QueryInterface(const platform::shell::GUID *iid, void **result);
    platform::shell::HRESULT Sink_OnFileOk();
    platform::shell::HRESULT Sink_OnFolderChanging(platform::shell::IShellItem *folder);
    platform::shell::HRESULT Sink_OnFolderChange();
    platform::shell::HRESULT Sink_OnSelectionChange();
    platform::shell::HRESULT Sink_OnShareViolation(platform::shell::IShellItem *item, int32_t *response);
    platform::shell::HRESULT Sink_OnTypeChange();
    platform::shell::HRESULT Sink_OnOverwrite(platform::shell::IShellItem *item, int32_t *response);
    // Raises an overwrite or share-violation event and hands its answer to the dialog.
    void askResponse(const std::function<void(IUnknown *&, int32_t &)> &event, platform::shell::IShellItem *item,
                     int32_t *response);
    platform::shell::HRESULT Sink_OnItemSelected(uint32_t control, uint32_t item);
    platform::shell::HRESULT Sink_OnButtonClicked(uint32_t control);
    platform::shell::HRESULT Sink_OnCheckButtonToggled(uint32_t control, bool checked);
    platform::shell::HRESULT Sink_OnControlActivating(uint32_t control);
    platform::shell::LRESULT OkButtonSubclassProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam,
                                                  uintptr_t refData);
    // Custom controls.
    struct ControlEntry {
        int32_t PlatformId = 0;
        QString EntryCaption;
        QStringList SubItems;
        std::vector<uint8_t> ItemStates;
        uint32_t ControlFlags = 0;
        ControlValue UserValue;
    };
    int32_t FindControlIndex(const QString &key, bool create);
    bool addControl(int32_t ContainerID, int32_t ControlID, int32_t ControlType, const QString &CaptionText,
                    const std::optional<QStringList> &items);
    bool BuildCustomControls(bool building, bool showingFailed);
    void makeControl(ControlEntry &entry, bool &prominentMade, const ControlEntry *group);
    void SnapshotControlStates();
    void applyControlState(const ControlEntry &entry);

    // The custom modes.
    QString LoadSystemString(platform::shell::HMODULE &library, const QString &fileName, uint32_t id,
                             int32_t maximum);
    // The OK command of the subclassed modes: -1 closes the dialog as confirmed, 0 keeps it open.
    int32_t HandleBasketOk();
    // Keeps the folders of the selection in hand; count receives how many are left.
    void filterFolders(uint32_t mode, platform::shell::DWORD options, int32_t &count);
    // Offers the selection in hand to the basket's handler, and adds it unless rejected.
    void addToBasket(int32_t count);
    // count 0 or above: adds the selection in hand and counts it, count receiving
    // the new total; below 0: the basket's items without duplicates into merged.
    void MergeBasketItems(int32_t &count, platform::shell::ComPtr<IShellItemArray> &merged);
    // The end of an open showing: a basket's result is everything it collected, and
    // ending with nothing in it is a cancel; the counter starts again.
    void collectBasket(platform::shell::HRESULT &result);
    // Raises DialogOnFileOk when events are wanted: false when the handler cancelled.
    bool fileOkAllowed();

    // Access to the shown dialog.
    platform::shell::ComPtr<platform::shell::IFolderView2> GetFolderView2();
    platform::shell::ComPtr<IShellItemArray> selectionArray(int32_t &count);
    // An array of items made from their identifier lists; nothing for no item.
    static platform::shell::ComPtr<IShellItemArray> arrayOfItems(const std::vector<platform::shell::ComPtr<IShellItem>> &items);
    // The array's first count items that can be had.
    static std::vector<platform::shell::ComPtr<IShellItem>> itemsOf(IShellItemArray *array, int32_t count);

    uint32_t DialogState = 0;
    QString tag_;
    QString clientDataGUID_;

    // The classic dialog record.
    QString fileName_;
    int16_t fileNameOffset_ = 0;
    QString initDir_;
    QString dialogTitle_;
    QString filter_; // descriptions and patterns, each followed by a NUL
    int32_t flagsDialog_ = 0;
    int32_t flagsDialogEx_ = 0;
    int32_t customData_ = 0;
    int32_t maxFileSize_ = 0;
    int32_t filterIndex_ = 0;
    QString defaultExt_; // null: no string
    HWND classicOwner_ = 0;
    int32_t classicExitCode_ = 0;
    platform::shell::DWORD *classicBufferSize_ = nullptr; // the showing record's, while the dialog runs
    int32_t minimumBufferSizeRequired_ = 0;

    BrowseInfo browseInfo_;

    // The root-folder setting: empty, a path or parsing name, an object, or an identifier list of our own.
    struct RootFolderSetting {
        QString name;
        platform::shell::ComPtr<IUnknown> object;
        platform::shell::PIDLIST_ABSOLUTE list = 0;
        bool holds() const { return !name.isEmpty() || object || list; }
    };
    RootFolderSetting rootFolder_;
    std::optional<std::vector<platform::shell::ComPtr<IShellItem>>> navPlaces_;

    // The item dialog of the current showing.
    platform::shell::ComPtr<platform::shell::IFileDialog> itemDialog_;
    platform::shell::ComPtr<platform::shell::IFileDialog2> itemDialog2_;
    platform::shell::ComPtr<platform::shell::IFileDialogCustomize> customizeInterface_;
    platform::shell::DWORD adviseCookie_ = 0;

    // The basket modes' additions, one array each; BasketResult the array in hand.
    std::optional<std::vector<platform::shell::ComPtr<IShellItemArray>>> Basket;
    platform::shell::ComPtr<IShellItemArray> BasketResult;

    std::vector<ControlEntry> ControlTable;
    std::optional<std::map<QString, int32_t>> ControlKeys;
    QString lastControlKey_;

    EventSink sink_;
    std::unique_ptr<OkButtonSubclass> okButtonSubclass_;
};

} // namespace shelldialogs
