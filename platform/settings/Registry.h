// The registry stand-in: keys of values in two hives, each hive one INI file.
//
//   current user  $XDG_CONFIG_HOME/registry/HKEY_CURRENT_USER.ini
//   machine       <first of $XDG_CONFIG_DIRS, else /etc/xdg>/discwriter/registry/HKEY_LOCAL_MACHINE.ini
//
// An ordinary user cannot write the machine file, so opening a machine key for
// writing fails with 5 (access denied), as the real calls do. Key paths use "\"
// between their parts. A value is stored as "<type>:<data>" so that its type comes
// back as written; a value a person put there by hand without a type reads as text.
// A key exists while it holds a value or a key below it: a key created and left
// empty is not kept. Writes are atomic (SettingsFile.h).
#pragma once

#include <QString>

#include <cstdint>

namespace platform::settings {

enum class Hive : uint32_t { CurrentUser = 0x80000001, LocalMachine = 0x80000002 };

// Result codes of the registry calls.
enum RegistryResult : int32_t { RegistrySuccess = 0, RegistryNotFound = 2, RegistryAccessDenied = 5 };

enum RegistryType : uint32_t { REG_SZ = 1, REG_DWORD = 4 };

struct RegistryValue {
    uint32_t type = REG_SZ;
    QString data; // the text, or the decimal number of a REG_DWORD
};

QString hiveFile(Hive hive);

// An open key. Closing it (or its end) releases nothing but the handle itself.
class RegistryKey {
public:
    // Creates or opens a key for reading and writing: 0, or 5 when its hive cannot be written.
    static int32_t create(Hive hive, const QString &path, RegistryKey &key);
    // Opens an existing key for reading: 0, or 2 when there is no such key.
    static int32_t open(Hive hive, const QString &path, RegistryKey &key);

    bool isOpen() const { return !file_.isEmpty(); }
    // 0, or 5 when the key was opened for reading only or the hive cannot be written.
    int32_t setValue(const QString &name, const RegistryValue &value);
    // 0, or 2 when the key holds no value of that name.
    int32_t queryValue(const QString &name, RegistryValue &value) const;
    void close();

private:
    QString file_;
    QString group_;
    bool writable_ = false;
};

} // namespace platform::settings
