#include "Com.h"

#include "ItemDialog.h"

#include <map>

namespace platform::shell {

namespace {

thread_local int32_t lastError = 0;
PlatformVersion platformVersion;

std::map<std::array<uint32_t, 4>, ClassFactory> &classes()
{
    static std::map<std::array<uint32_t, 4>, ClassFactory> registered;
    return registered;
}

std::array<uint32_t, 4> words(const GUID &id)
{
    auto word = [&](int first) {
        return uint32_t(id.Data4[first]) | uint32_t(id.Data4[first + 1]) << 8 | uint32_t(id.Data4[first + 2]) << 16 |
               uint32_t(id.Data4[first + 3]) << 24;
    };
    return {id.Data1, uint32_t(id.Data2) | uint32_t(id.Data3) << 16, word(0), word(4)};
}

} // namespace

const GUID IID_IUnknown = guid("{00000000-0000-0000-C000-000000000046}");

std::optional<GUID> GUID::parse(const QString &text)
{
    if (text.size() != 38 || text.front() != QLatin1Char('{') || text.back() != QLatin1Char('}'))
        return std::nullopt;
    for (int dash : {9, 14, 19, 24})
        if (text[dash] != QLatin1Char('-'))
            return std::nullopt;
    // Hex digits between the dashes, two to a byte.
    std::array<uint8_t, 16> bytes{};
    int count = 0;
    for (int i = 1; i < 37; ++i) {
        if (i == 9 || i == 14 || i == 19 || i == 24)
            continue;
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        bytes[count / 2] = uint8_t(bytes[count / 2] << 4 | digit);
        ++count;
    }
    GUID id;
    id.Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    id.Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    id.Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i)
        id.Data4[i] = bytes[8 + i];
    return id;
}

QString GUID::toString() const
{
    auto hex = [](uint32_t value, int digits) {
        return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
    };
    QString text = QLatin1Char('{') + hex(Data1, 8) + QLatin1Char('-') + hex(Data2, 4) + QLatin1Char('-') +
                   hex(Data3, 4) + QLatin1Char('-');
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            text += QLatin1Char('-');
        text += hex(Data4[i], 2);
    }
    return text + QLatin1Char('}');
}

GUID GUID::fromWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    GUID id;
    id.Data1 = w0;
    id.Data2 = uint16_t(w1);
    id.Data3 = uint16_t(w1 >> 16);
    for (int i = 0; i < 4; ++i) {
        id.Data4[i] = uint8_t(w2 >> (8 * i));
        id.Data4[4 + i] = uint8_t(w3 >> (8 * i));
    }
    return id;
}

GUID guid(const char *text) { return *GUID::parse(QString::fromLatin1(text)); }

void SetLastError(int32_t code) { lastError = code; }

int32_t GetLastError() { return lastError; }

void registerClass(const GUID &clsid, ClassFactory factory) { classes()[words(clsid)] = std::move(factory); }

void unregisterClass(const GUID &clsid) { classes().erase(words(clsid)); }

HRESULT CoCreateInstance(const GUID &clsid, const GUID &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const auto found = classes().find(words(clsid));
    IUnknown *made = found != classes().end() ? found->second() : createItemDialog(clsid);
    if (found == classes().end() && !made)
        return REGDB_E_CLASSNOTREG;
    if (!made)
        return E_FAIL;
    const HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
}

PlatformVersion GetVersionEx() { return platformVersion; }

void setPlatformVersion(PlatformVersion version) { platformVersion = version; }

} // namespace platform::shell
