#include "Settings.h"

#include "SettingsFile.h"
#include "platform/runtime/Error.h"

namespace platform::settings {

namespace {

void checkNames(const QString &appName, const QString &section, const QString &key)
{
    const bool folderName = !appName.isEmpty() && !appName.contains(QLatin1Char('/')) &&
                            !appName.contains(QChar(0)) && appName != QLatin1String(".") &&
                            appName != QLatin1String("..");
    if (!folderName || section.isEmpty() || key.isEmpty())
        runtime::raiseError(runtime::InvalidProcedureCall);
}

} // namespace

QString settingsFile(const QString &appName)
{
    return configHome() + QLatin1Char('/') + appName + QStringLiteral("/settings.ini");
}

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    checkNames(appName, section, key);
    return readValue(settingsFile(appName), storedKey({section}, key)).value_or(defaultValue);
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &setting)
{
    checkNames(appName, section, key);
    const QString file = settingsFile(appName);
    if (!writeValue(file, storedKey({section}, key), setting))
        runtime::raiseError(runtime::PathFileAccessError,
                            QStringLiteral("Impossible d'enregistrer les réglages dans %1").arg(file));
}

} // namespace platform::settings
