#include "KnownFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform::shell {

QString homeFolder() { return QDir::homePath(); }

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

} // namespace platform::shell
