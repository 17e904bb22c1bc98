// The user's known folders as the desktop names them: the home folder, and the
// documents folder of the XDG user directories (the home folder's "Documents"
// when the user has not named one). Paths without a trailing "/".
#pragma once

#include <QString>

namespace platform::shell {

QString homeFolder();
QString documentsFolder();

} // namespace platform::shell
