#include "CommonDialog.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFileInfo>

namespace platform::forms {

namespace {

using Request = runtime::FileDialogRequest;

// Several files in the form the control hands them back: folder, then names.
QString joinChosen(const QStringList &paths)
{
    if (paths.size() == 1)
        return paths.first();
    const QDir folder(QFileInfo(paths.first()).absolutePath());
    QStringList parts{folder.path()};
    for (const QString &path : paths)
        parts << folder.relativeFilePath(path);
    return parts.join(QChar(0));
}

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
    Request request;
    request.kind = save ? Request::Kind::SaveFile
                   : flags_ & cdlOFNAllowMultiselect ? Request::Kind::OpenFiles
                                                     : Request::Kind::OpenFile;
    request.title = dialogTitle_;
    request.initialPath = fileName_.isEmpty() ? initDir_ : QDir(initDir_).filePath(fileName_);
    request.filter = filter_;
    request.filterIndex = filterIndex_;
    request.confirmOverwrite = flags_ & cdlOFNOverwritePrompt;
    const std::optional<QStringList> chosen = runtime::ShowFileDialog(request);
    if (!chosen || chosen->isEmpty()) {
        if (cancelError_)
            runtime::raiseError(cdlCancel, QStringLiteral("Cancel was selected."));
        return;
    }
    const QString result = joinChosen(*chosen);
    if (result.size() > maxFileSize_)
        runtime::raiseError(cdlBufferTooSmall, QStringLiteral("The buffer for the file name is too small"));
    fileName_ = result;
}

} // namespace platform::forms
