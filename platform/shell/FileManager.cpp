#include "FileManager.h"

#include "platform/runtime/Error.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform::shell {

namespace {

const QString source = QStringLiteral("Shell");

Launcher &installedLauncher()
{
    static Launcher launcher;
    return launcher;
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace

void setLauncher(Launcher launcher) { installedLauncher() = std::move(launcher); }

void openFileManager(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        runtime::raiseError(runtime::PathNotFound, QStringLiteral("Le dossier « %1 » n'existe pas.").arg(folder), source);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        runtime::raiseError(runtime::FileNotFound,
                            QStringLiteral("Impossible d'ouvrir le gestionnaire de fichiers : le programme xdg-open est "
                                           "introuvable (paquet xdg-utils)."),
                            source);
    const Launcher &launch = installedLauncher() ? installedLauncher() : Launcher(startDetached);
    if (!launch(program, {info.absoluteFilePath()}))
        runtime::raiseError(runtime::PathFileAccessError,
                            QStringLiteral("Impossible de démarrer %1.").arg(program), source);
}

} // namespace platform::shell
