// Shortcut files written for the tests: Windows shortcuts in the Shell Link
// binary format, built field by field from the format's public description.
#pragma once

#include <QByteArray>
#include <QString>

namespace shelltest {

struct WindowsShortcut {
    QString localBasePath;     // "X:\..." of the link information; none when empty
    QString commonPathSuffix;  // appended to it
    bool unicodeLinkInfo = false;
    QString name;              // the description string
    QString relativePath;      // ".\..."; none when empty
    bool unicodeStrings = true;
    bool withIdList = true;    // an item-identifier list before the link information (never read)
};

QByteArray windowsShortcut(const WindowsShortcut &link);

} // namespace shelltest
