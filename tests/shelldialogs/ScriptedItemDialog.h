// An item dialog for tests: records what the class asks of it, answers from
// fields the test sets, and has a window of its own with an OK button, so that
// events can be fired at the registered sink as the user's actions would. It
// answers as an open dialog, a save dialog and IFileDialog2; `onShow` is the
// user at work while Show runs, and Show then gives `showResult`.
#pragma once

#include "platform/shell/ShellItems.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace testsupport {

namespace shell = platform::shell;

class ScriptedItemDialog final : public shell::IFileOpenDialog,
                                 public shell::IFileSaveDialog,
                                 public shell::IFileDialog2,
                                 public shell::IOleWindow {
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
            iid == shell::IID_IFileOpenDialog)
            *object = static_cast<shell::IFileOpenDialog *>(this);
        else if (iid == shell::IID_IFileSaveDialog)
            *object = static_cast<shell::IFileSaveDialog *>(this);
        else if (iid == shell::IID_IFileDialog2 && answersDialog2)
            *object = static_cast<shell::IFileDialog2 *>(this);
        else if (iid == shell::IID_IOleWindow)
            *object = static_cast<shell::IOleWindow *>(this);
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
    shell::HRESULT GetFolder(shell::IShellItem **) override { return shell::E_NOTIMPL; }
    shell::HRESULT GetCurrentSelection(shell::IShellItem **) override { return shell::E_NOTIMPL; }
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
    shell::HRESULT SetOkButtonLabel(const QString &) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetFileNameLabel(const QString &) override { return shell::E_NOTIMPL; }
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
    shell::HRESULT GetResults(shell::IShellItemArray **items) override
    {
        std::vector<shell::PIDLIST_ABSOLUTE> lists;
        for (const QString &name : results)
            lists.push_back(shell::ILCreateFromParsingName(name));
        const shell::HRESULT hr = shell::SHCreateShellItemArrayFromIDLists(uint32_t(lists.size()), lists.data(), items);
        for (auto list : lists)
            shell::ILFree(list);
        return hr;
    }
    shell::HRESULT GetSelectedItems(shell::IShellItemArray **) override { return shell::E_NOTIMPL; }

    shell::HRESULT SetSaveAsItem(shell::IShellItem *) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetProperties(shell::IUnknown *) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetCollectedProperties(shell::IUnknown *, bool) override { return shell::E_NOTIMPL; }
    shell::HRESULT GetProperties(shell::IUnknown **) override { return shell::E_NOTIMPL; }
    shell::HRESULT ApplyProperties(shell::IShellItem *, shell::IUnknown *, shell::HWND, shell::IUnknown *) override
    {
        return shell::E_NOTIMPL;
    }
    shell::HRESULT SetCancelButtonLabel(const QString &) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetNavigationRoot(shell::IShellItem *item) override
    {
        navigationRoot = nameOf(item);
        return shell::S_OK;
    }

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

    std::function<void(ScriptedItemDialog &)> onShow;
    shell::HRESULT showResult = shell::S_OK;
    QStringList results; // parsing names of the chosen items
    bool answersDialog2 = true;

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
