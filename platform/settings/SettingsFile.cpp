#include "SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace platform::settings {

QString configHome()
{
    const QString configured = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    return QDir::isAbsolutePath(configured) ? configured : QDir::homePath() + QStringLiteral("/.config");
}

QString storedName(const QString &name)
{
    QString stored = name;
    stored.replace(QLatin1Char('%'), QStringLiteral("%25"));
    stored.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    stored.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return stored;
}

QString storedKey(const QStringList &groups, const QString &key)
{
    QStringList parts;
    for (const QString &group : groups)
        parts << storedName(group);
    parts << storedName(key);
    return parts.join(QLatin1Char('/'));
}

std::optional<QString> readValue(const QString &file, const QString &key)
{
    const QSettings store(file, QSettings::IniFormat);
    const QVariant value = store.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool hasGroup(const QString &file, const QString &group)
{
    QSettings store(file, QSettings::IniFormat);
    store.beginGroup(group);
    return !store.childKeys().isEmpty() || !store.childGroups().isEmpty();
}

bool canWrite(const QString &file)
{
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    return info.exists() ? info.isWritable() && info.isFile() : QFileInfo(info.absolutePath()).isWritable();
}

bool writeValue(const QString &file, const QString &key, const QString &value)
{
    if (!canWrite(file))
        return false;
    QSettings store(file, QSettings::IniFormat);
    store.setAtomicSyncRequired(true);
    store.setValue(key, value);
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace platform::settings
