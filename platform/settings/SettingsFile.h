// The INI files beneath the settings store and the registry stand-in.
//
// Each file is read and written through QSettings in INI form with atomic syncs:
// the new content is written beside the file and renamed over it, so a crash leaves
// the old file or the new one, never half of one. Group and key names keep "/" and
// "\" as ordinary characters (escaped as %2F and %5C), so a name never turns into a
// path of groups.
//
// A file that cannot be read, or does not read as INI (random bytes, a folder in
// its place), is damaged: it is neither read (every value reads as absent) nor
// written (writes fail), so what it holds stays as it is for the user to see or
// mend, and never turns into something worse.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::settings {

// $XDG_CONFIG_HOME, else ~/.config.
QString configHome();

// One group or key name as it is stored.
QString storedName(const QString &name);
// groups and key joined into the key of a file.
QString storedKey(const QStringList &groups, const QString &key);

std::optional<QString> readValue(const QString &file, const QString &key);
// Whether the file holds anything below the group path.
bool hasGroup(const QString &file, const QString &group);
// Whether the file can be written (its folder made, it or its folder writable).
bool canWrite(const QString &file);
// Writes one value and syncs atomically; false when the file could not be
// written or is damaged.
bool writeValue(const QString &file, const QString &key, const QString &value);

} // namespace platform::settings
