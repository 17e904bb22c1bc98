// The system's string tables, our own: libraries known by file name (letter case
// ignored) that hold texts by number, read through a handle as the platform's
// resource calls do. No library is present until one is installed, so programs
// fall back on their own texts; tests and translations install tables.
#pragma once

#include "Com.h"

#include <QString>

#include <map>

namespace platform::shell {

using HMODULE = intptr_t;

// The only way a library is loaded here: for its resources, no code runs.
constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 2;

void installStringTable(const QString &library, std::map<uint32_t, QString> strings);
void removeStringTable(const QString &library);

// A handle of the library, or 0 when it is unknown (last error 2).
HMODULE LoadLibraryEx(const QString &fileName, DWORD flags);
// Copies string `id` into buffer, cut to bufferMax - 1 characters and ended by a
// NUL: the number of characters copied, 0 when the string is missing or empty.
int32_t LoadString(HMODULE library, uint32_t id, QChar *buffer, int32_t bufferMax);
bool FreeLibrary(HMODULE library);
// How many handles are not freed (tests look for leaks).
size_t loadedLibraries();

} // namespace platform::shell
