// An item dialog for tests: records what the class asks of it, answers from
// fields the test sets, and has a window of its own with an OK button, so that
// events can be fired at the registered sink as the user's actions would. It
// answers as an open dialog, a save dialog and IFileDialog2, and gives a folder
// view as its service; `onShow` is the user at work while Show runs, and Show
// then gives `showResult`.
#pragma once

#include "platform/shell/ShellItems.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <vector>

namespace testsupport {

namespace shell = platform::shell;

// An array of the items of these parsing names (which need not exist).
inline shell::HRESULT arrayOfNames(const QStringList &names, shell::IShellItemArray **items)
{
    std::vector<shell::PIDLIST_ABSOLUTE> lists;
    for (const QString &name : names)
        lists.push_back(shell::ILCreateFromParsingName(name));
    const shell::HRESULT hr = shell::SHCreateShellItemArrayFromIDLists(uint32_t(lists.size()), lists.data(), items);
    for (auto list : lists)
        shell::ILFree(list);
    return hr;
}

inline shell::HRESULT itemOfName(const QString &name, shell::IShellItem **item)
{
    *item = nullptr;
    if (name.isEmpty())
        return shell::E_FAIL;
    const shell::PIDLIST_ABSOLUTE list = shell::ILCreateFromParsingName(name);
    const shell::HRESULT hr = shell::SHCreateItemFromIDList(list, shell::IID_IShellItem, reinterpret_cast<void **>(item));
    shell::ILFree(list);
    return hr;
}

// The folder view a scripted dialog gives: its selection, and the view modes asked of it.
class ScriptedFolderView final : public shell::IFolderView2 {
public:
    explicit ScriptedFolderView(shell::IUnknown &dialog) : dialog_(dialog) {}

    shell::HRESULT QueryInterface(const shell::GUID &iid, void **object) override
    {
        *object = nullptr;
        if (iid != shell::IID_IUnknown && iid != shell::IID_IFolderView && iid != shell::IID_IFolderView2)
            return shell::E_NOINTERFACE;
        AddRef();
        *object = static_cast<shell::IFolderView2 *>(this);
        return shell::S_OK;
    }
    int32_t AddRef() override { return dialog_.AddRef(); }
    int32_t Release() override { return dialog_.Release(); }
    shell::HRESULT GetSelection(bool noneImpliesFolder, shell::IShellItemArray **items) override
    {
        selectionAsks.push_back(noneImpliesFolder);
        return arrayOfNames(selection, items);
    }
    shell::HRESULT SetViewModeAndIconSize(int32_t value, int32_t size) override
    {
        modesSet.push_back({value, size});
        return shell::S_OK;
    }
    shell::HRESULT GetViewModeAndIconSize(int32_t *value, int32_t *size) override
    {
        *value = mode;
        *size = iconSize;
        return shell::S_OK;
    }

    QStringList selection;
    int32_t mode = shell::FVM_DETAILS;
    int32_t iconSize = 16;
    std::vector<bool> selectionAsks;
    std::vector<std::pair<int32_t, int32_t>> modesSet;

private:
    shell::IUnknown &dialog_;
};

class ScriptedItemDialog final : public shell::IFileOpenDialog,
                                 public shell::IFileSaveDialog,
                                 public shell::IFileDialog2,
                                 public shell::IFileDialogCustomize,
                                 public shell::IOleWindow,
                                 public shell::IServiceProvider {
public:
    ScriptedItemDialog()
    {
        window = shell::CreateWindowHandle(QStringLiteral("#32770"), 0, 0,
                                           [this](shell::HWND w, uint32_t m, shell::WPARAM wp, shell::LPARAM lp) {
                                               windowMessages.push_back({m, wp, lp});
                                               return shell::DefWindowProc(w, m, wp, lp);
                                           });
        shell::CreateWindowHandle(QStringLiteral("Button"), window, 2);
        okButton = shell::CreateWindowHandle(QStringLiteral("Button"), window, 1,
                                             [this](shell::HWND w, uint32_t m, shell::WPARAM wp, shell::LPARAM lp) {
                                                 buttonMessages.push_back({m, wp, lp});
                                                 return shell::DefWindowProc(w, m, wp, lp);
                                             });
    }
    ~ScriptedItemDialog() { shell::DestroyWindow(window); }

    // The dialog as the class holds it.
    shell::IFileDialog *asDialog() { return static_cast<shell::IFileOpenDialog *>(this); }

    struct Message {
        uint32_t message;
        shell::WPARAM wParam;
        shell::LPARAM lParam;
        bool operator==(const Message &) const = default;
    };

    shell::HRESULT QueryInterface(const shell::GUID &iid, void **object) override
    {
        *object = nullptr;
        if (iid == shell::IID_IUnknown || iid == shell::IID_IModalWindow || iid == shell::IID_IFileDialog ||
            (iid == shell::IID_IFileOpenDialog && answersOpen))
            *object = static_cast<shell::IFileOpenDialog *>(this);
        else if (iid == shell::IID_IFileSaveDialog)
            *object = static_cast<shell::IFileSaveDialog *>(this);
        else if (iid == shell::IID_IFileDialog2 && answersDialog2)
            *object = static_cast<shell::IFileDialog2 *>(this);
        else if (iid == shell::IID_IFileDialogCustomize && answersCustomize)
            *object = static_cast<shell::IFileDialogCustomize *>(this);
        else if (iid == shell::IID_IOleWindow)
            *object = static_cast<shell::IOleWindow *>(this);
        else if (iid == shell::IID_IServiceProvider && answersFolderView)
            *object = static_cast<shell::IServiceProvider *>(this);
        else
            return shell::E_NOINTERFACE;
        AddRef();
        return shell::S_OK;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }

    shell::HRESULT Show(shell::HWND owner) override
    {
        ++showings;
        shownOwner = owner;
        if (onShow)
            onShow(*this);
        return closeCodes.empty() ? showResult : closeCodes.back();
    }
    shell::HRESULT SetFileTypes(shell::DWORD count, const shell::COMDLG_FILTERSPEC *types) override
    {
        fileTypes.assign(types, types + count);
        return shell::S_OK;
    }
    shell::HRESULT SetFileTypeIndex(shell::DWORD index) override
    {
        fileTypeIndex = index;
        return shell::S_OK;
    }
    shell::HRESULT GetFileTypeIndex(shell::DWORD *index) override
    {
        *index = fileTypeIndex;
        return shell::S_OK;
    }
    shell::HRESULT Advise(shell::IFileDialogEvents *sink, shell::DWORD *cookie) override
    {
        sink->AddRef();
        events = sink;
        *cookie = 1;
        return shell::S_OK;
    }
    shell::HRESULT Unadvise(shell::DWORD) override
    {
        if (events)
            events->Release();
        events = nullptr;
        return shell::S_OK;
    }
    shell::HRESULT SetOptions(shell::DWORD value) override
    {
        options = value;
        return shell::S_OK;
    }
    shell::HRESULT GetOptions(shell::DWORD *value) override
    {
        *value = options;
        return shell::S_OK;
    }
    shell::HRESULT SetDefaultFolder(shell::IShellItem *) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetFolder(shell::IShellItem *item) override
    {
        folder = nameOf(item);
        return shell::S_OK;
    }
    shell::HRESULT GetFolder(shell::IShellItem **item) override { return itemOfName(currentFolder, item); }
    shell::HRESULT GetCurrentSelection(shell::IShellItem **item) override
    {
        return itemOfName(selected.value(0), item);
    }
    shell::HRESULT SetFileName(const QString &name) override
    {
        fileName = name;
        return shell::S_OK;
    }
    shell::HRESULT GetFileName(QString *name) override
    {
        *name = fileName;
        return shell::S_OK;
    }
    shell::HRESULT SetTitle(const QString &value) override
    {
        title = value;
        return shell::S_OK;
    }
    shell::HRESULT SetOkButtonLabel(const QString &label) override
    {
        customizeCalls << QStringLiteral("ok label ") + label;
        return shell::S_OK;
    }
    shell::HRESULT SetFileNameLabel(const QString &label) override
    {
        customizeCalls << QStringLiteral("file name label ") + label;
        return shell::S_OK;
    }
    shell::HRESULT GetResult(shell::IShellItem **item) override
    {
        *item = nullptr;
        if (results.empty())
            return shell::E_FAIL;
        return shell::SHCreateItemFromParsingName(results.front(), nullptr, shell::IID_IShellItem,
                                                  reinterpret_cast<void **>(item));
    }
    shell::HRESULT AddPlace(shell::IShellItem *item, shell::FDAP where) override
    {
        places << (where == shell::FDAP_TOP ? QStringLiteral("haut ") : QStringLiteral("bas ")) + nameOf(item);
        return shell::S_OK;
    }
    shell::HRESULT SetDefaultExtension(const QString &extension) override
    {
        defaultExtensions.push_back(extension);
        return shell::S_OK;
    }
    shell::HRESULT Close(shell::HRESULT code) override
    {
        closeCodes.push_back(code);
        return shell::S_OK;
    }
    shell::HRESULT SetClientGuid(const shell::GUID &client) override
    {
        clientCalls << client.toString();
        return shell::S_OK;
    }
    shell::HRESULT ClearClientData() override
    {
        clientCalls << QStringLiteral("effacer");
        return shell::S_OK;
    }
    shell::HRESULT SetFilter(shell::IUnknown *) override { return shell::E_NOTIMPL; }
    shell::HRESULT GetResults(shell::IShellItemArray **items) override { return arrayOfNames(results, items); }
    shell::HRESULT GetSelectedItems(shell::IShellItemArray **items) override { return arrayOfNames(selected, items); }

    shell::HRESULT SetSaveAsItem(shell::IShellItem *) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetProperties(shell::IUnknown *) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetCollectedProperties(shell::IUnknown *, bool) override { return shell::E_NOTIMPL; }
    shell::HRESULT GetProperties(shell::IUnknown **) override { return shell::E_NOTIMPL; }
    shell::HRESULT ApplyProperties(shell::IShellItem *, shell::IUnknown *, shell::HWND, shell::IUnknown *) override
    {
        return shell::E_NOTIMPL;
    }
    shell::HRESULT SetCancelButtonLabel(const QString &label) override
    {
        customizeCalls << QStringLiteral("cancel label ") + label;
        return shell::S_OK;
    }
    shell::HRESULT SetNavigationRoot(shell::IShellItem *item) override
    {
        navigationRoot = nameOf(item);
        return shell::S_OK;
    }

    // IFileDialogCustomize: every call is recorded as a line of text.
    shell::HRESULT record(const QString &call)
    {
        customizeCalls << call;
        return shell::S_OK;
    }
    static QString n(shell::DWORD value) { return QString::number(int32_t(value)); }
    shell::HRESULT EnableOpenDropDown(shell::DWORD id) override { return record(QStringLiteral("dropdown ") + n(id)); }
    shell::HRESULT AddMenu(shell::DWORD id, const QString &label) override
    {
        return record(QStringLiteral("menu %1 %2").arg(n(id), label));
    }
    shell::HRESULT AddPushButton(shell::DWORD id, const QString &label) override
    {
        return record(QStringLiteral("button %1 %2").arg(n(id), label));
    }
    shell::HRESULT AddComboBox(shell::DWORD id) override { return record(QStringLiteral("combo ") + n(id)); }
    shell::HRESULT AddRadioButtonList(shell::DWORD id) override { return record(QStringLiteral("radio ") + n(id)); }
    shell::HRESULT AddCheckButton(shell::DWORD id, const QString &label, bool checked) override
    {
        return record(QStringLiteral("check %1 %2 %3").arg(n(id), label).arg(checked));
    }
    shell::HRESULT AddEditBox(shell::DWORD id, const QString &text) override
    {
        return record(QStringLiteral("edit %1 %2").arg(n(id), text));
    }
    shell::HRESULT AddSeparator(shell::DWORD id) override { return record(QStringLiteral("separator ") + n(id)); }
    shell::HRESULT AddText(shell::DWORD id, const QString &text) override
    {
        return record(QStringLiteral("text %1 %2").arg(n(id), text));
    }
    shell::HRESULT SetControlLabel(shell::DWORD id, const QString &label) override
    {
        return record(QStringLiteral("label %1 %2").arg(n(id), label));
    }
    shell::HRESULT GetControlState(shell::DWORD, shell::DWORD *) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetControlState(shell::DWORD id, shell::DWORD state) override
    {
        return record(QStringLiteral("state %1 %2").arg(n(id)).arg(state));
    }
    shell::HRESULT GetEditBoxText(shell::DWORD id, QString *text) override
    {
        if (!editTexts.contains(int32_t(id)))
            return shell::E_FAIL;
        *text = editTexts.value(int32_t(id));
        return shell::S_OK;
    }
    shell::HRESULT SetEditBoxText(shell::DWORD id, const QString &text) override
    {
        return record(QStringLiteral("edit text %1 %2").arg(n(id), text));
    }
    shell::HRESULT GetCheckButtonState(shell::DWORD id, bool *checked) override
    {
        if (!checks.contains(int32_t(id)))
            return shell::E_FAIL;
        *checked = checks.value(int32_t(id));
        return shell::S_OK;
    }
    shell::HRESULT SetCheckButtonState(shell::DWORD id, bool checked) override
    {
        return record(QStringLiteral("checked %1 %2").arg(n(id)).arg(checked));
    }
    shell::HRESULT AddControlItem(shell::DWORD id, shell::DWORD item, const QString &label) override
    {
        return record(QStringLiteral("item %1 %2 %3").arg(n(id)).arg(item).arg(label));
    }
    shell::HRESULT RemoveControlItem(shell::DWORD, shell::DWORD) override { return shell::E_NOTIMPL; }
    shell::HRESULT RemoveAllControlItems(shell::DWORD) override { return shell::E_NOTIMPL; }
    shell::HRESULT GetControlItemState(shell::DWORD, shell::DWORD, shell::DWORD *) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetControlItemState(shell::DWORD id, shell::DWORD item, shell::DWORD state) override
    {
        return record(QStringLiteral("item state %1 %2 %3").arg(n(id)).arg(item).arg(state));
    }
    shell::HRESULT GetSelectedControlItem(shell::DWORD id, shell::DWORD *item) override
    {
        if (!selections.contains(int32_t(id)))
            return shell::E_FAIL;
        *item = selections.value(int32_t(id));
        return shell::S_OK;
    }
    shell::HRESULT SetSelectedControlItem(shell::DWORD id, shell::DWORD item) override
    {
        return record(QStringLiteral("select %1 %2").arg(n(id)).arg(item));
    }
    shell::HRESULT StartVisualGroup(shell::DWORD id, const QString &label) override
    {
        return record(QStringLiteral("group %1 %2").arg(n(id), label));
    }
    shell::HRESULT EndVisualGroup() override { return record(QStringLiteral("end group")); }
    shell::HRESULT MakeProminent(shell::DWORD id) override { return record(QStringLiteral("prominent ") + n(id)); }
    shell::HRESULT SetControlItemText(shell::DWORD, shell::DWORD, const QString &) override { return shell::E_NOTIMPL; }

    static QString nameOf(shell::IShellItem *item)
    {
        QString name;
        if (item)
            item->GetDisplayName(shell::SIGDN_DESKTOPABSOLUTEPARSING, &name);
        return name;
    }

    shell::HRESULT GetWindow(shell::HWND *handle) override
    {
        *handle = window;
        return shell::S_OK;
    }
    shell::HRESULT ContextSensitiveHelp(bool) override { return shell::E_NOTIMPL; }
    shell::HRESULT QueryService(const shell::GUID &service, const shell::GUID &iid, void **object) override
    {
        *object = nullptr;
        if (service != shell::SID_SFolderView)
            return shell::E_NOINTERFACE;
        return folderView.QueryInterface(iid, object);
    }

    // The user's actions on the showing dialog: the OK button, which the dialog
    // first offers to its window's subclasses, and a custom push button.
    void pressOk()
    {
        const Message ok{shell::WM_COMMAND, shell::IDOK, 0};
        const size_t before = windowMessages.size();
        shell::SendMessage(window, ok.message, ok.wParam, ok.lParam);
        const bool reachedDialog = windowMessages.size() > before && windowMessages.back() == ok;
        if (reachedDialog && events && events->OnFileOk(asDialog()) == shell::S_OK)
            Close(shell::S_OK);
    }
    void pressButton(shell::DWORD id)
    {
        shell::ComPtr<shell::IFileDialogControlEvents> controls(
            shell::queryInterface<shell::IFileDialogControlEvents>(events, shell::IID_IFileDialogControlEvents));
        if (controls)
            controls->OnButtonClicked(this, id);
    }

    std::function<void(ScriptedItemDialog &)> onShow;
    shell::HRESULT showResult = shell::S_OK;
    QStringList results; // parsing names of the chosen items
    QStringList selected; // and of the items selected while the dialog shows
    QString currentFolder;
    ScriptedFolderView folderView{*static_cast<shell::IFileOpenDialog *>(this)};
    bool answersOpen = true;
    bool answersFolderView = true;
    bool answersDialog2 = true;
    bool answersCustomize = true;
    // What the user left in the custom controls, by platform identifier.
    QMap<int32_t, shell::DWORD> selections;
    QMap<int32_t, bool> checks;
    QMap<int32_t, QString> editTexts;
    QStringList customizeCalls;

    int32_t count = 1;
    int showings = 0;
    shell::HWND shownOwner = 0;
    std::vector<shell::COMDLG_FILTERSPEC> fileTypes;
    QString folder;
    QStringList places;
    QStringList clientCalls;
    QString navigationRoot;
    shell::HWND window = 0;
    shell::HWND okButton = 0;
    shell::IFileDialogEvents *events = nullptr;
    shell::DWORD options = 0;
    shell::DWORD fileTypeIndex = 0;
    QString fileName;
    QString title;
    std::vector<QString> defaultExtensions;
    std::vector<shell::HRESULT> closeCodes;
    std::vector<Message> windowMessages;
    std::vector<Message> buttonMessages;
};

} // namespace testsupport
