#include "Settings.h"

#include "SettingsFile.h"
#include "platform/runtime/Error.h"

#include <QHash>

namespace platform::settings {

namespace {

// Values that could not be saved, by file and stored key: kept for the session.
QHash<QString, QString> &unsaved()
{
    static QHash<QString, QString> values;
    return values;
}

QString unsavedKey(const QString &file, const QString &key) { return file + QChar(0) + key; }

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
    const QString file = settingsFile(appName);
    const QString stored = storedKey({section}, key);
    const auto kept = unsaved().constFind(unsavedKey(file, stored));
    if (kept != unsaved().cend())
        return *kept;
    return readValue(file, stored).value_or(defaultValue);
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &setting)
{
    checkNames(appName, section, key);
    const QString file = settingsFile(appName);
    const QString stored = storedKey({section}, key);
    if (writeValue(file, stored, setting)) {
        unsaved().remove(unsavedKey(file, stored));
        return;
    }
    unsaved().insert(unsavedKey(file, stored), setting);
    runtime::raiseError(runtime::PathFileAccessError,
                        QStringLiteral("Impossible d'enregistrer les réglages dans %1").arg(file));
}

} // namespace platform::settings
