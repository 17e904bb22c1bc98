// CmnDialogEx: the open and save dialogs in the classic form of the oldest
// platforms, with their record, hook and result buffer.
#include "CmnDialogEx.h"

#include "platform/shell/ClassicFileDialog.h"

namespace shelldialogs {

namespace shell = platform::shell;

namespace {

constexpr uint32_t ClassicOpenDefaults = shell::OFN_PATHMUSTEXIST | shell::OFN_FILEMUSTEXIST;
constexpr uint32_t ClassicSaveDefaults =
    shell::OFN_NOREADONLYRETURN | shell::OFN_PATHMUSTEXIST | shell::OFN_NOCHANGEDIR | shell::OFN_OVERWRITEPROMPT;
// How much the buffer grows when a multiple selection outgrows it.
constexpr int32_t BufferGrowth = 260;

} // namespace

void CmnDialogEx::prepareClassicDialog(HWND ownerHwnd, bool open)
{
    classicOwner_ = ownerHwnd;
    uint32_t flags = uint32_t(flagsDialog_);
    if (flags == 0)
        flags = open ? ClassicOpenDefaults : ClassicSaveDefaults;
    else
        flags &= open ? ~uint32_t(shell::OFN_OVERWRITEPROMPT) : ~uint32_t(shell::OFN_ALLOWMULTISELECT);
    flags |= shell::OFN_EXPLORER | shell::OFN_ENABLESIZING;
    minimumBufferSizeRequired_ = 0;

    const int32_t size = MaxFileSize();
    if (size > fileName_.size()) {
        fileName_ += QString(size - fileName_.size(), QChar(0));
        maxFileSize_ = size;
    } else {
        maxFileSize_ = int32_t(fileName_.size());
    }
    if (filter_.isEmpty())
        filter_ = QStringLiteral("All Files") + QChar(0) + QStringLiteral("*.*") + QChar(0);

    if (flags & shell::OFN_ALLOWMULTISELECT || eventsOn()) {
        int32_t hookRequest = 0x30000;
        BuildEventSink(hookRequest);
        flags |= shell::OFN_ENABLEHOOK;
    } else {
        // No hook, so no flag that says there is one.
        flags &= ~uint32_t(shell::OFN_ENABLEHOOK);
        DialogState |= StateClassicShowing;
    }
    if (!eventsOn())
        flags &= ~uint32_t(shell::OFN_ENABLEINCLUDENOTIFY);
    flagsDialog_ = int32_t(flags);
}

int32_t CmnDialogEx::showClassicDialog(bool open)
{
    shell::OPENFILENAME record;
    record.hwndOwner = classicOwner_;
    record.lpstrFilter = filter_;
    record.nFilterIndex = shell::DWORD(filterIndex_);
    record.lpstrFile = &fileName_;
    record.nMaxFile = shell::DWORD(maxFileSize_);
    record.lpstrInitialDir = initDir_;
    record.lpstrTitle = dialogTitle_;
    record.Flags = shell::DWORD(flagsDialog_);
    record.lpstrDefExt = defaultExt_;
    record.lCustData = customData_;
    record.FlagsEx = shell::DWORD(flagsDialogEx_);
    if (flagsDialog_ & shell::OFN_ENABLEHOOK && sink_.windowProcedure)
        record.lpfnHook = [this](HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
            return FileDialogHookProc(window, message, wParam, lParam);
        };
    classicBufferSize_ = &record.nMaxFile;
    const bool chosen = open ? shell::GetOpenFileName(record) : shell::GetSaveFileName(record);
    classicBufferSize_ = nullptr;
    maxFileSize_ = int32_t(record.nMaxFile);
    filterIndex_ = int32_t(record.nFilterIndex);

    int32_t errorCode = 0;
    if (!chosen) {
        if (DialogState & StateClassicClosedFromCode)
            errorCode = std::exchange(classicExitCode_, 0);
        else
            errorCode = int32_t(shell::CommDlgExtendedError());
        // A failed showing names no file, so FileTitle has nothing to show.
        fileNameOffset_ = 0;
        return errorCode ? errorCode : shell::HRESULT_ERROR_CANCELLED;
    }
    fileNameOffset_ = int16_t(record.nFileOffset);
    if (open && flagsDialog_ & shell::OFN_ALLOWMULTISELECT)
        errorCode = int32_t(shell::CommDlgExtendedError());
    if (errorCode == 0)
        ParseLegacyResult();
    return errorCode;
}

void CmnDialogEx::ParseLegacyResult()
{
    const QChar nul(0);
    if (fileNameOffset_ <= 0) {
        fileName_.clear();
        return;
    }
    const qsizetype offset = fileNameOffset_;
    if (offset > fileName_.size() || fileName_[offset - 1] != nul) {
        fileName_ = fileName_.section(nul, 0, 0);
        return;
    }
    const QString folder = fileName_.left(offset - 1);
    const QString separator = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    qsizetype end = fileName_.indexOf(QString(2, nul), offset);
    if (end < 0)
        end = fileName_.size() + 1;
    QString paths;
    for (qsizetype at = offset; at < end;) {
        qsizetype next = fileName_.indexOf(nul, at);
        if (next < 0 || next > end)
            next = std::min(end, fileName_.size());
        paths += nul + folder + separator + fileName_.mid(at, next - at);
        at = next + 1;
    }
    fileName_ = paths.mid(1);
}

intptr_t CmnDialogEx::FileDialogHookProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (DialogState & StateClassicClosedFromCode)
        return 0;
    if (message == shell::WM_INITDIALOG) {
        DialogState |= StateClassicShowing;
        if (eventsOn() && DialogXPInit)
            DialogXPInit(window);
        return 0;
    }
    const bool initialised = DialogState & StateClassicShowing;
    if (initialised && message == shell::WM_NOTIFY && flagsDialog_ & shell::OFN_ALLOWMULTISELECT && lParam) {
        const auto *header = reinterpret_cast<const shell::NMHDR *>(lParam);
        if (header->code == shell::CDN_SELCHANGE) {
            const auto needed = shell::SendMessage(shell::GetParent(window), shell::CDM_GETSPEC, 0, 0);
            if (needed > fileName_.size()) {
                fileName_ += QString(BufferGrowth, QChar(0));
                maxFileSize_ += BufferGrowth;
                if (classicBufferSize_)
                    *classicBufferSize_ = shell::DWORD(maxFileSize_);
            }
        }
    }
    if (!eventsOn())
        return 0;
    bool EatMessage = false;
    const auto &event = initialised ? DialogXPEvent : PreInitMessage;
    if (event)
        event(window, message, wParam, lParam, EatMessage);
    return EatMessage ? -1 : 0;
}

} // namespace shelldialogs
