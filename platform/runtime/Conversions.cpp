#include "Conversions.h"

#include "Error.h"

#include <cmath>
#include <limits>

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

} // namespace platform::runtime
