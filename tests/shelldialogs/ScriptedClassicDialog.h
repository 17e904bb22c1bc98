// A classic file dialog for tests, installed in place of the layer's: it keeps
// the record it was given, sends the hook what the dialog sends (WM_INITDIALOG,
// then CDN_SELCHANGE for each selection the user makes), answers CDM_GETSPEC
// with the length of the names the user has typed, and ends as the user chose:
// with paths, cancelled, or closed by a command posted to its frame.
#pragma once

#include "platform/shell/ClassicFileDialog.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

namespace testsupport {

namespace shell = platform::shell;

class ScriptedClassicDialog final : public shell::IClassicFileDialog {
public:
    ScriptedClassicDialog()
    {
        shell::registerClass(shell::CLSID_ClassicFileDialog, [this]() -> shell::IUnknown * {
            AddRef();
            return this;
        });
    }
    ~ScriptedClassicDialog() { shell::unregisterClass(shell::CLSID_ClassicFileDialog); }

    shell::HRESULT QueryInterface(const shell::GUID &iid, void **object) override
    {
        *object = nullptr;
        if (iid != shell::IID_IUnknown && iid != shell::IID_IClassicFileDialog)
            return shell::E_NOINTERFACE;
        AddRef();
        *object = static_cast<shell::IClassicFileDialog *>(this);
        return shell::S_OK;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }

    bool Run(shell::OPENFILENAME &record, bool save, shell::DWORD *error) override
    {
        record_ = &record;
        saved = save;
        flags = record.Flags;
        bufferAtStart = *record.lpstrFile;
        sizeAtStart = record.nMaxFile;
        hooked = bool(record.lpfnHook);
        closed_ = false;
        frame = shell::CreateWindowHandle(QStringLiteral("#32770"), 0, 0,
                                          [this](shell::HWND w, uint32_t m, shell::WPARAM wp, shell::LPARAM lp) -> shell::LRESULT {
                                              if (m == shell::CDM_GETSPEC)
                                                  return typedLength;
                                              if (m == shell::WM_COMMAND && wp == shell::IDCANCEL)
                                                  closed_ = true;
                                              return shell::DefWindowProc(w, m, wp, lp);
                                          });
        hook = shell::CreateWindowHandle(QStringLiteral("#32770"), frame);
        if (hooked)
            hookResults.push_back(record.lpfnHook(hook, shell::WM_INITDIALOG, 0, record.lCustData));
        if (user)
            user(*this);
        QCoreApplication::processEvents(); // a close posted from code arrives
        shell::DestroyWindow(frame);
        *error = 0;
        bool chosen = false;
        if (!closed_ && !choice.isEmpty())
            chosen = shell::writeClassicResult(record, choice, error);
        record.nFilterIndex = chosenType ? chosenType : record.nFilterIndex;
        record_ = nullptr;
        return chosen;
    }

    // The user selects names (their length as the name box would hold them).
    void selectionChanged(int32_t length)
    {
        typedLength = length;
        shell::NMHDR header{frame, 0, shell::CDN_SELCHANGE};
        if (record_->lpfnHook)
            hookResults.push_back(record_->lpfnHook(hook, shell::WM_NOTIFY, 0, reinterpret_cast<shell::LPARAM>(&header)));
    }
    intptr_t message(uint32_t msg, shell::WPARAM wParam = 0, shell::LPARAM lParam = 0)
    {
        return record_->lpfnHook ? record_->lpfnHook(hook, msg, wParam, lParam) : 0;
    }
    shell::DWORD bufferSize() const { return record_->nMaxFile; }

    std::function<void(ScriptedClassicDialog &)> user;
    QStringList choice; // empty: cancelled
    shell::DWORD chosenType = 0;

    int32_t count = 0;
    bool saved = false;
    shell::DWORD flags = 0;
    QString bufferAtStart;
    shell::DWORD sizeAtStart = 0;
    bool hooked = false;
    std::vector<intptr_t> hookResults;
    shell::HWND frame = 0, hook = 0;
    int32_t typedLength = 0;

private:
    shell::OPENFILENAME *record_ = nullptr;
    bool closed_ = false;
};

} // namespace testsupport
