// Numeric conversions with the language runtime's rules: rounding half to even
// when a number becomes an integer, and error 6 (overflow) outside the range.
#pragma once

#include <cstdint>

namespace platform::runtime {

// Rounds half to even (2.5 -> 2, 3.5 -> 4), as conversions to integers do.
double vbRound(double value);

int16_t CInt(double value);  // 16-bit Integer; raises Overflow outside -32768..32767
int32_t CLng(double value);  // 32-bit Long; raises Overflow outside its range
int64_t CLngLng(double value);

} // namespace platform::runtime
