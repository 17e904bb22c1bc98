// The tests' view of a CmnDialogEx's private state: its state word, the item
// dialog of a showing, the event sink and the failure paths of the Show methods.
#pragma once

#include "shelldialogs/CmnDialogEx.h"

#include "platform/shell/Com.h"

namespace shelldialogs {

struct CmnDialogExProbe {
    CmnDialogEx &d;

    uint32_t &state() { return d.DialogState; }
    int16_t &fileNameOffset() { return d.fileNameOffset_; }
    void setBrowserWindow(HWND window) { d.browseInfo_.browserWindow = window; }
    // Holds the dialog as a showing's preparation does.
    void holdItemDialog(platform::shell::IFileDialog *dialog)
    {
        dialog->AddRef();
        d.itemDialog_ = platform::shell::ComPtr<platform::shell::IFileDialog>(dialog);
    }
    void holdCustomize(platform::shell::IFileDialogCustomize *customize)
    {
        customize->AddRef();
        d.customizeInterface_ = platform::shell::ComPtr<platform::shell::IFileDialogCustomize>(customize);
    }
    void buildEventSink(int32_t request) { d.BuildEventSink(request); }
    void releaseEventSink() { d.ReleaseEventSink(); }
    bool sinkExists() const { return d.sink_.exists; }
    size_t sinkEntries() const { return d.sink_.entries.size(); }
    bool windowProcedure() const { return d.sink_.windowProcedure; }
    bool browserCallback() const { return d.sink_.browserCallback; }
    platform::shell::IFileDialogEvents *fileDialogEvents() const
    {
        return static_cast<platform::shell::IFileDialogEvents *>(d.sink_.entries.at(0).object);
    }
    platform::shell::IFileDialogControlEvents *controlEvents() const
    {
        return static_cast<platform::shell::IFileDialogControlEvents *>(d.sink_.entries.at(1).object);
    }
    QString rootName() const { return d.rootFolder_.name; }
    platform::shell::PIDLIST_ABSOLUTE rootList() const { return d.rootFolder_.list; }
    // The navigation places' display names; nothing when there are no places.
    std::optional<QStringList> navPlaces() const
    {
        if (!d.navPlaces_)
            return std::nullopt;
        QStringList names;
        for (const auto &place : *d.navPlaces_) {
            QString name;
            place->GetDisplayName(platform::shell::SIGDN_NORMALDISPLAY, &name);
            names << name;
        }
        return names;
    }
    QString itemFromValue(const FolderValue &value)
    {
        const auto item = d.ShellItemFromValue(value);
        return item ? d.GetItemPath(item.get(), platform::shell::SIGDN_DESKTOPABSOLUTEPARSING) : QStringLiteral("-");
    }
    [[noreturn]] void raiseDialogError(int32_t code, int16_t kind) { d.RaiseDialogError(code, kind); }
    bool failShowing(int32_t code, int16_t kind) { return d.failShowing(code, kind); }
};

// Sets the version the platform reports for one test.
class ScopedPlatformVersion {
public:
    ScopedPlatformVersion(uint32_t major, uint32_t minor) { platform::shell::setPlatformVersion({major, minor}); }
    ~ScopedPlatformVersion() { platform::shell::setPlatformVersion({}); }
};

} // namespace shelldialogs
