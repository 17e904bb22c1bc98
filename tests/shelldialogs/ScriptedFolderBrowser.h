// A folder browser for tests, installed in place of the browser's dialog: it
// sends the callback what the browser sends (initialised, the initial selection,
// each change), answers the messages the class sends it, and lets the test act
// as the user would: select, type an invalid name, choose or cancel.
#pragma once

#include "platform/shell/FolderBrowser.h"

#include <QStringList>

#include <functional>

namespace testsupport {

namespace shell = platform::shell;

class ScriptedFolderBrowser final : public shell::IFolderBrowser {
public:
    ScriptedFolderBrowser()
    {
        shell::registerClass(shell::CLSID_FolderBrowser, [this]() -> shell::IUnknown * {
            AddRef();
            return this;
        });
    }
    ~ScriptedFolderBrowser() { shell::unregisterClass(shell::CLSID_FolderBrowser); }

    shell::HRESULT QueryInterface(const shell::GUID &iid, void **object) override
    {
        *object = nullptr;
        if (iid != shell::IID_IUnknown && iid != shell::IID_IFolderBrowser)
            return shell::E_NOINTERFACE;
        AddRef();
        *object = static_cast<shell::IFolderBrowser *>(this);
        return shell::S_OK;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }

    shell::PIDLIST_ABSOLUTE Browse(shell::BROWSEINFO &info) override
    {
        ++showings;
        info_ = &info;
        flags = info.flags;
        hint = info.title;
        hadCallback = bool(info.callback);
        root = info.root ? shell::ILParsingName(info.root) : QString();
        selection = root.isEmpty() ? QStringLiteral("::") + shell::CLSID_ShellDesktop.toString() : root;
        window = shell::CreateWindowHandle(QStringLiteral("#32770"), 0, 0,
                                           [this](shell::HWND w, uint32_t m, shell::WPARAM wp, shell::LPARAM lp) {
                                               return windowProc(w, m, wp, lp);
                                           });
        if (beforeInit)
            beforeInit(*this);
        notify(shell::BFFM_INITIALIZED, 0);
        live_ = true;
        notifySelection();
        const shell::PIDLIST_ABSOLUTE chosen = user ? user(*this) : 0;
        info.image = chosen ? 7 : 0;
        live_ = false;
        shell::DestroyWindow(window);
        info_ = nullptr;
        return chosen;
    }

    // What the user does.
    void select(const QString &name)
    {
        if (name == selection)
            return;
        selection = name;
        if (live_)
            notifySelection();
    }
    int32_t typeInvalid(QString text) { return notify(shell::BFFM_VALIDATEFAILEDW, reinterpret_cast<shell::LPARAM>(&text)); }
    int32_t notify(uint32_t message, shell::LPARAM lParam)
    {
        return info_ && info_->callback ? info_->callback(window, message, lParam, info_->appValue) : 0;
    }
    shell::PIDLIST_ABSOLUTE choose() const { return shell::ILCreateFromParsingName(selection); }

    std::function<void(ScriptedFolderBrowser &)> beforeInit;
    std::function<shell::PIDLIST_ABSOLUTE(ScriptedFolderBrowser &)> user;

    int32_t count = 0;
    int showings = 0;
    uint32_t flags = 0;
    QString hint;
    bool hadCallback = false;
    QString root;
    QString selection;
    QString caption;
    QStringList setSelections;
    std::vector<shell::LPARAM> enableOk;
    shell::HWND window = 0;

private:
    void notifySelection()
    {
        const shell::PIDLIST_ABSOLUTE list = shell::ILCreateFromParsingName(selection);
        notify(shell::BFFM_SELCHANGED, list);
        shell::ILFree(list);
    }

    shell::LRESULT windowProc(shell::HWND w, uint32_t message, shell::WPARAM wParam, shell::LPARAM lParam)
    {
        switch (message) {
        case shell::WM_SETTEXT:
            caption = *reinterpret_cast<const QString *>(lParam);
            break;
        case shell::BFFM_SETSELECTIONW: {
            const QString name = wParam ? *reinterpret_cast<const QString *>(lParam)
                                        : shell::ILParsingName(shell::PIDLIST_ABSOLUTE(lParam));
            setSelections << name;
            select(name);
            return 1;
        }
        case shell::BFFM_ENABLEOK:
            enableOk.push_back(lParam);
            return 0;
        default:
            break;
        }
        return shell::DefWindowProc(w, message, wParam, lParam);
    }

    shell::BROWSEINFO *info_ = nullptr;
    bool live_ = false;
};

} // namespace testsupport
