#include "mCommonDialog.h"

#include "platform/runtime/Dialogs.h"

namespace tabstrip::mCommonDialog {

QString ShowOpenDialog(const QString &title, const QString &filter)
{
    using platform::runtime::FileDialogRequest;
    const auto chosen = platform::runtime::ShowFileDialog(
        {.kind = FileDialogRequest::Kind::OpenFile, .title = title, .filter = filter});
    return chosen && !chosen->isEmpty() ? chosen->front() : QString();
}

} // namespace tabstrip::mCommonDialog
