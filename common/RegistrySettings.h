// modQorvRegSettings of the folder variant: one text value per key name under
// SOFTWARE\<application>\Settings\<section>, in the current user's hive or the
// machine's, with numbered errors and French texts. The hives are the registry
// stand-in of platform/settings.
#pragma once

#include <QString>

#include <cstdint>

namespace common {

// The runtime's base for errors of the program's own objects.
constexpr int32_t vbObjectError = int32_t(0x80040000);

void SaveRegSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Value,
                    bool LocalMachine = false);
QString GetRegSetting(const QString &AppName, const QString &Section, const QString &Key,
                      const QString &Default = QString(), bool LocalMachine = false);

} // namespace common
