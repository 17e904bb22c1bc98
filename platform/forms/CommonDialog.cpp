#include "CommonDialog.h"

#include "platform/runtime/Error.h"
#include "platform/shell/ClassicFileDialog.h"

#include <QFileInfo>

#include <algorithm>

namespace platform::forms {

namespace {

constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

} // namespace

CommonDialog::CommonDialog() : Control(runtime::vbButtonFace, runtime::vbButtonText) {}

QString CommonDialog::fileTitle() const
{
    return fileName_.contains(QChar(0)) ? QString() : QFileInfo(fileName_).fileName();
}

void CommonDialog::showOpen() { show(false); }
void CommonDialog::showSave() { show(true); }

void CommonDialog::show(bool save)
{
    namespace shell = platform::shell;
    const QChar nul(0);
    shell::OPENFILENAME record;
    // Room for MaxFileSize characters and the NUL after them.
    record.nMaxFile = shell::DWORD(std::max<qsizetype>(maxFileSize_, fileName_.size()) + 1);
    QString buffer = fileName_ + QString(qsizetype(record.nMaxFile) - fileName_.size(), nul);
    record.lpstrFile = &buffer;
    record.lpstrTitle = dialogTitle_;
    record.lpstrInitialDir = initDir_;
    record.lpstrFilter = filter_.isEmpty() ? QString() : QString(filter_).replace(QLatin1Char('|'), nul) + nul;
    record.nFilterIndex = shell::DWORD(filterIndex_);
    record.Flags = shell::DWORD(flags_) | shell::OFN_EXPLORER;
    if (!(save ? shell::GetSaveFileName(record) : shell::GetOpenFileName(record))) {
        if (shell::CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            runtime::raiseError(cdlBufferTooSmall, QStringLiteral("The buffer for the file name is too small"));
        if (cancelError_)
            runtime::raiseError(cdlCancel, QStringLiteral("Cancel was selected."));
        return;
    }
    filterIndex_ = int(record.nFilterIndex);
    // One path, or the folder and the names up to the double NUL.
    const bool several = record.nFileOffset > 0 && buffer.at(record.nFileOffset - 1) == nul;
    fileName_ = several ? buffer.left(buffer.indexOf(QString(2, nul))) : buffer.section(nul, 0, 0);
}

} // namespace platform::forms
