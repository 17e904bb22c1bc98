// The open-file dialog with which the Tabs page chooses a picture: the shell's
// classic file dialog (platform/shell), which tests answer through the dialog
// service's responder. Filters come in their "Description|pattern;pattern" form;
// the buffer takes paths up to 32767 characters; a default extension only
// completes names typed into a save dialog, so none is given.
#pragma once

#include <QString>

namespace tabstrip::mCommonDialog {

// The chosen path, or "" when the user cancels.
QString ShowOpenDialog(const QString &title, const QString &filter);

} // namespace tabstrip::mCommonDialog
