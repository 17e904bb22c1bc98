// An item dialog for tests: records what the class asks of it, answers from
// fields the test sets, and has a window of its own with an OK button, so that
// events can be fired at the registered sink as the user's actions would.
#pragma once

#include "platform/shell/ShellInterfaces.h"

#include <vector>

namespace testsupport {

namespace shell = platform::shell;

class ScriptedItemDialog final : public shell::IFileOpenDialog, public shell::IOleWindow {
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
        else if (iid == shell::IID_IOleWindow)
            *object = static_cast<shell::IOleWindow *>(this);
        else
            return shell::E_NOINTERFACE;
        AddRef();
        return shell::S_OK;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }

    shell::HRESULT Show(shell::HWND) override { return shell::E_NOTIMPL; }
    shell::HRESULT SetFileTypes(shell::DWORD, const shell::COMDLG_FILTERSPEC *) override { return shell::E_NOTIMPL; }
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
    shell::HRESULT SetFolder(shell::IShellItem *) override { return shell::E_NOTIMPL; }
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
    shell::HRESULT GetResult(shell::IShellItem **) override { return shell::E_NOTIMPL; }
    shell::HRESULT AddPlace(shell::IShellItem *, shell::FDAP) override { return shell::E_NOTIMPL; }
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
    shell::HRESULT SetClientGuid(const shell::GUID &) override { return shell::E_NOTIMPL; }
    shell::HRESULT ClearClientData() override { return shell::E_NOTIMPL; }
    shell::HRESULT SetFilter(shell::IUnknown *) override { return shell::E_NOTIMPL; }
    shell::HRESULT GetResults(shell::IShellItemArray **) override { return shell::E_NOTIMPL; }
    shell::HRESULT GetSelectedItems(shell::IShellItemArray **) override { return shell::E_NOTIMPL; }

    shell::HRESULT GetWindow(shell::HWND *handle) override
    {
        *handle = window;
        return shell::S_OK;
    }
    shell::HRESULT ContextSensitiveHelp(bool) override { return shell::E_NOTIMPL; }

    int32_t count = 1;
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
