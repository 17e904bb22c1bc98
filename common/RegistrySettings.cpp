#include "RegistrySettings.h"

#include "platform/runtime/Error.h"
#include "platform/settings/Registry.h"

namespace common {

namespace {

using platform::settings::Hive;
using platform::settings::RegistryKey;
using platform::settings::RegistryValue;

enum class Access { Write, Read };

// Blanks only, as the language's Trim does.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

[[noreturn]] void raiseRegistryError(int32_t offset, const char *description)
{
    platform::runtime::raiseError(vbObjectError + offset, QString::fromUtf8(description));
}

// Checks the names in their order and returns the key path.
QString keyPath(const QString &AppName, const QString &Section, const QString &Key, Access access)
{
    const QString application = trimBlanks(AppName);
    const QString section = trimBlanks(Section);
    if (application.isEmpty())
        raiseRegistryError(1000, "AppName doit être renseigné");
    if (section.isEmpty())
        raiseRegistryError(1001, "Section doit être renseigné");
    if (trimBlanks(Key).isEmpty())
        raiseRegistryError(1002, access == Access::Write ? "Key doit être renseigné" : "Key  doit être renseigné");
    return QStringLiteral("SOFTWARE\\") + application + QStringLiteral("\\Settings\\") + section;
}

Hive hiveOf(bool LocalMachine) { return LocalMachine ? Hive::LocalMachine : Hive::CurrentUser; }

} // namespace

void SaveRegSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Value,
                    bool LocalMachine)
{
    const QString path = keyPath(AppName, Section, Key, Access::Write);
    RegistryKey key;
    if (const int32_t result = RegistryKey::create(hiveOf(LocalMachine), path, key))
        raiseRegistryError(2000 + result, "Impossible d'ouvrir ou de créer la clef de registre");
    if (const int32_t result = key.setValue(Key, {platform::settings::REG_SZ, Value}))
        raiseRegistryError(2000 + result, "Impossible d'écrire la clef de registre");
}

QString GetRegSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Default,
                      bool LocalMachine)
{
    const QString path = keyPath(AppName, Section, Key, Access::Read);
    RegistryKey key;
    const int32_t opened = RegistryKey::open(hiveOf(LocalMachine), path, key);
    if (opened == platform::settings::RegistryNotFound)
        return Default;
    if (opened != platform::settings::RegistrySuccess)
        raiseRegistryError(2000 + opened, "Impossible d'ouvrir cette clef de registre");
    RegistryValue value;
    if (key.queryValue(Key, value) != platform::settings::RegistrySuccess)
        return Default;
    if (value.type != platform::settings::REG_SZ)
        raiseRegistryError(2000 + int32_t(value.type),
                           "Les données de la clef de registre ne sont pas une chaine de caractères");
    return value.data;
}

} // namespace common
