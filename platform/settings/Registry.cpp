#include "Registry.h"

#include "SettingsFile.h"

#include <QDir>

namespace platform::settings {

namespace {

QString groupOf(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const QString last = parts.isEmpty() ? QString() : parts.takeLast();
    return last.isEmpty() ? QString() : storedKey(parts, last);
}

QString machineConfigFolder()
{
    const QString dirs = QFile::decodeName(qgetenv("XDG_CONFIG_DIRS"));
    const QString first = dirs.section(QLatin1Char(':'), 0, 0);
    return QDir::isAbsolutePath(first) ? first : QStringLiteral("/etc/xdg");
}

QString valueKey(const QString &group, const QString &name)
{
    return group + QLatin1Char('/') + storedName(name);
}

} // namespace

QString hiveFile(Hive hive)
{
    return hive == Hive::LocalMachine
               ? machineConfigFolder() + QStringLiteral("/discwriter/registry/HKEY_LOCAL_MACHINE.ini")
               : configHome() + QStringLiteral("/registry/HKEY_CURRENT_USER.ini");
}

int32_t RegistryKey::create(Hive hive, const QString &path, RegistryKey &key)
{
    key.close();
    const QString file = hiveFile(hive);
    const QString group = groupOf(path);
    if (group.isEmpty() || !canWrite(file))
        return RegistryAccessDenied;
    key.file_ = file;
    key.group_ = group;
    key.writable_ = true;
    return RegistrySuccess;
}

int32_t RegistryKey::open(Hive hive, const QString &path, RegistryKey &key)
{
    key.close();
    const QString file = hiveFile(hive);
    const QString group = groupOf(path);
    if (group.isEmpty() || !hasGroup(file, group))
        return RegistryNotFound;
    key.file_ = file;
    key.group_ = group;
    return RegistrySuccess;
}

int32_t RegistryKey::setValue(const QString &name, const RegistryValue &value)
{
    if (!isOpen() || !writable_)
        return RegistryAccessDenied;
    const QString stored = QString::number(value.type) + QLatin1Char(':') + value.data;
    return writeValue(file_, valueKey(group_, name), stored) ? RegistrySuccess : RegistryAccessDenied;
}

int32_t RegistryKey::queryValue(const QString &name, RegistryValue &value) const
{
    if (!isOpen())
        return RegistryNotFound;
    const std::optional<QString> stored = readValue(file_, valueKey(group_, name));
    if (!stored)
        return RegistryNotFound;
    const qsizetype colon = stored->indexOf(QLatin1Char(':'));
    bool typed = false;
    const uint type = colon > 0 ? stored->left(colon).toUInt(&typed) : 0;
    value = typed ? RegistryValue{type, stored->mid(colon + 1)} : RegistryValue{REG_SZ, *stored};
    return RegistrySuccess;
}

void RegistryKey::close()
{
    file_.clear();
    group_.clear();
    writable_ = false;
}

} // namespace platform::settings
