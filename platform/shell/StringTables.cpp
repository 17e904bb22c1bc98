#include "StringTables.h"

#include <algorithm>

namespace platform::shell {

namespace {

constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_INVALID_HANDLE = 6;

std::map<QString, std::map<uint32_t, QString>> &tables()
{
    static std::map<QString, std::map<uint32_t, QString>> installed;
    return installed;
}

// The open handles and the library each reads.
std::map<HMODULE, QString> &handles()
{
    static std::map<HMODULE, QString> open;
    return open;
}

HMODULE lastHandle = 0x10000;

QString key(const QString &library) { return library.toLower(); }

} // namespace

void installStringTable(const QString &library, std::map<uint32_t, QString> strings)
{
    tables()[key(library)] = std::move(strings);
}

void removeStringTable(const QString &library) { tables().erase(key(library)); }

HMODULE LoadLibraryEx(const QString &fileName, DWORD flags)
{
    if (!(flags & LOAD_LIBRARY_AS_DATAFILE) || !tables().contains(key(fileName))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    lastHandle += 0x10000;
    handles()[lastHandle] = key(fileName);
    return lastHandle;
}

int32_t LoadString(HMODULE library, uint32_t id, QChar *buffer, int32_t bufferMax)
{
    const auto handle = handles().find(library);
    if (handle == handles().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!buffer || bufferMax < 1)
        return 0;
    buffer[0] = QChar(0);
    const auto table = tables().find(handle->second);
    if (table == tables().end())
        return 0;
    const auto text = table->second.find(id);
    if (text == table->second.end())
        return 0;
    const int32_t length = std::min<int32_t>(int32_t(text->second.size()), bufferMax - 1);
    std::copy_n(text->second.constData(), length, buffer);
    buffer[length] = QChar(0);
    return length;
}

bool FreeLibrary(HMODULE library) { return handles().erase(library) == 1; }

size_t loadedLibraries() { return handles().size(); }

} // namespace platform::shell
