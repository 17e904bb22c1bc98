#include "SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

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

namespace {

// Whether the file holds text as the store writes it: UTF-8, no NUL.
bool isText(const QString &file)
{
    QFile content(file);
    if (!content.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = content.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return !utf8.hasError() && !bytes.contains('\0');
}

// Whether the store at `file` may be read: absent, or a regular file of text.
// Nothing else is opened (a named pipe would never answer).
bool readable(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isFile() && isText(file);
}

// Whether the store read cleanly as INI.
bool parsed(const QSettings &store)
{
    store.allKeys(); // reads the file
    return store.status() == QSettings::NoError;
}

} // namespace

std::optional<QString> readValue(const QString &file, const QString &key)
{
    if (!readable(file))
        return std::nullopt;
    const QSettings store(file, QSettings::IniFormat);
    const QVariant value = store.value(key);
    if (!parsed(store) || !value.isValid())
        return std::nullopt;
    return value.toString();
}

bool hasGroup(const QString &file, const QString &group)
{
    if (!readable(file))
        return false;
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
    if (!canWrite(file) || !readable(file))
        return false;
    QSettings store(file, QSettings::IniFormat);
    if (!parsed(store))
        return false;
    store.setAtomicSyncRequired(true);
    store.setValue(key, value);
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace platform::settings
