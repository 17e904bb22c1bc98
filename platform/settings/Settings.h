// The per-user settings store of the programs (GetSetting, SaveSetting): texts
// addressed by program name, section and key, kept in
// $XDG_CONFIG_HOME/<program name>/settings.ini, one INI section per section.
//
// An empty program name, section or key raises the runtime's error 5, as does a
// program name that cannot be a folder name ("/", ".", ".."), so a name never
// leads outside the configuration folder.
//
// A store that cannot be written, or is damaged (SettingsFile.h), raises error 75
// naming the file; the file on disk then stays as it was, and the value is kept
// for the rest of the session: GetSetting returns it until the program ends. A
// damaged store reads as empty, so every value takes its default.
#pragma once

#include <QString>

namespace platform::settings {

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &setting);

// The file that holds a program's settings.
QString settingsFile(const QString &appName);

} // namespace platform::settings
