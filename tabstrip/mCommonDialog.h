// The open-file dialog with which the Tabs page chooses a picture, through the
// program's dialog service (so that tests answer it). The service takes filters in
// their "Description|pattern;pattern" form as they are, and paths of any length; a
// default extension only completes names typed into a save dialog, so none is given.
#pragma once

#include <QString>

namespace tabstrip::mCommonDialog {

// The chosen path, or "" when the user cancels.
QString ShowOpenDialog(const QString &title, const QString &filter);

} // namespace tabstrip::mCommonDialog
