#include "Conversions.h"

#include "Error.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform::runtime {

double vbRound(double value)
{
    return std::nearbyint(value); // the default floating-point mode rounds half to even
}

namespace {

template <class Int>
Int toInteger(double value)
{
    const double rounded = vbRound(value);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<Int>::min())
        || rounded > double(std::numeric_limits<Int>::max()))
        raiseError(Overflow);
    return Int(rounded);
}

} // namespace

int16_t CInt(double value) { return toInteger<int16_t>(value); }
int32_t CLng(double value) { return toInteger<int32_t>(value); }

int64_t CLngLng(double value)
{
    const double rounded = vbRound(value);
    // 2^63 is the first double past the range.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        raiseError(Overflow);
    return int64_t(rounded);
}

namespace {

bool isSkipped(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

// The text without the characters Val skips, as plain ASCII; reading stops at the
// first other character that is not ASCII, as no number continues past it.
std::string valCharacters(const QString &text)
{
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (isSkipped(c))
            continue;
        if (c.unicode() > 0x7F)
            break;
        out.push_back(char(c.unicode()));
    }
    return out;
}

// The digit's value, or -1 when it is none in this radix.
int digitValue(char c, int radix)
{
    const char lower = char(c | 0x20);
    const int value = c >= '0' && c <= '9' ? c - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    return value < radix ? value : -1;
}

double radixNumber(const std::string &s, size_t from, int radix)
{
    double value = 0;
    for (size_t i = from; i < s.size() && digitValue(s[i], radix) >= 0; ++i)
        value = value * radix + digitValue(s[i], radix);
    if (value <= 0xFFFF)
        return double(int16_t(uint16_t(value)));
    if (value > 0xFFFFFFFFu)
        raiseError(Overflow);
    return double(int32_t(uint32_t(value)));
}

size_t digitsFrom(const std::string &s, size_t i)
{
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    return i;
}

} // namespace

double Val(const QString &text)
{
    std::string s = valCharacters(text);
    if (s.size() >= 2 && s[0] == '&') {
        const char prefix = char(s[1] | 0x20);
        if (prefix == 'h')
            return radixNumber(s, 2, 16);
        if (prefix == 'o')
            return radixNumber(s, 2, 8);
        return 0;
    }
    // The longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const size_t intStart = i;
    i = digitsFrom(s, i);
    bool anyDigit = i > intStart;
    if (i < s.size() && s[i] == '.') {
        const size_t fracStart = i + 1;
        const size_t fracEnd = digitsFrom(s, fracStart);
        anyDigit = anyDigit || fracEnd > fracStart;
        i = fracEnd;
    }
    if (!anyDigit)
        return 0;
    size_t end = i;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            negativeExponent = s[j++] == '-';
        const size_t expEnd = digitsFrom(s, j);
        if (expEnd > j) {
            s[i] = 'e';
            end = expEnd;
        }
    }
    // from_chars reads "." whatever the process locale is, and no leading "+".
    const size_t start = s[0] == '+' ? 1 : 0;
    double value = 0;
    if (std::from_chars(s.data() + start, s.data() + end, value).ec == std::errc::result_out_of_range) {
        if (negativeExponent)
            return 0; // too small to hold: the nearest double
        raiseError(Overflow);
    }
    return value;
}

} // namespace platform::runtime
