// The objects of CmnDialogEx's event sink: the two that answer the item dialog's
// event interfaces and the OK-button subclass. Each forwards to the object's
// private callbacks.
#pragma once

#include "CmnDialogEx.h"

namespace shelldialogs {

using platform::shell::GUID;
using platform::shell::HRESULT;

class CmnDialogEx::FileDialogEventsSink final : public platform::shell::IFileDialogEvents {
public:
    explicit FileDialogEventsSink(CmnDialogEx &owner) : owner_(owner) {}

    HRESULT QueryInterface(const GUID &iid, void **object) override { return owner_.Sink_QueryInterface(&iid, object); }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }
    HRESULT OnFileOk(platform::shell::IFileDialog *) override { return owner_.Sink_OnFileOk(); }
    HRESULT OnFolderChanging(platform::shell::IFileDialog *, platform::shell::IShellItem *folder) override
    {
        return owner_.Sink_OnFolderChanging(folder);
    }
    HRESULT OnFolderChange(platform::shell::IFileDialog *) override { return owner_.Sink_OnFolderChange(); }
    HRESULT OnSelectionChange(platform::shell::IFileDialog *) override { return owner_.Sink_OnSelectionChange(); }
    HRESULT OnShareViolation(platform::shell::IFileDialog *, platform::shell::IShellItem *item, int32_t *response) override
    {
        return owner_.Sink_OnShareViolation(item, response);
    }
    HRESULT OnTypeChange(platform::shell::IFileDialog *) override { return owner_.Sink_OnTypeChange(); }
    HRESULT OnOverwrite(platform::shell::IFileDialog *, platform::shell::IShellItem *item, int32_t *response) override
    {
        return owner_.Sink_OnOverwrite(item, response);
    }

    int32_t count = 0;

private:
    CmnDialogEx &owner_;
};

class CmnDialogEx::ControlEventsSink final : public platform::shell::IFileDialogControlEvents {
public:
    explicit ControlEventsSink(CmnDialogEx &owner) : owner_(owner) {}

    HRESULT QueryInterface(const GUID &iid, void **object) override { return owner_.Sink_QueryInterface(&iid, object); }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }
    HRESULT OnItemSelected(platform::shell::IFileDialogCustomize *, platform::shell::DWORD control, platform::shell::DWORD item) override
    {
        return owner_.Sink_OnItemSelected(control, item);
    }
    HRESULT OnButtonClicked(platform::shell::IFileDialogCustomize *, platform::shell::DWORD control) override
    {
        return owner_.Sink_OnButtonClicked(control);
    }
    HRESULT OnCheckButtonToggled(platform::shell::IFileDialogCustomize *, platform::shell::DWORD control, bool checked) override
    {
        return owner_.Sink_OnCheckButtonToggled(control, checked);
    }
    HRESULT OnControlActivating(platform::shell::IFileDialogCustomize *, platform::shell::DWORD control) override
    {
        return owner_.Sink_OnControlActivating(control);
    }

    int32_t count = 0;

private:
    CmnDialogEx &owner_;
};

class CmnDialogEx::OkButtonSubclass final : public platform::shell::WindowSubclass {
public:
    explicit OkButtonSubclass(CmnDialogEx &owner) : owner_(owner) {}

    platform::shell::LRESULT subclassProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam, uintptr_t,
                                uintptr_t refData) override
    {
        return owner_.OkButtonSubclassProc(window, message, wParam, lParam, refData);
    }

private:
    CmnDialogEx &owner_;
};

} // namespace shelldialogs
