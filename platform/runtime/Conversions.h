// Numeric conversions with the language runtime's rules: rounding half to even
// when a number becomes an integer, and error 6 (overflow) outside the range.
#pragma once

#include <QString>

#include <cstdint>

namespace platform::runtime {

// Rounds half to even (2.5 -> 2, 3.5 -> 4), as conversions to integers do.
double vbRound(double value);

int16_t CInt(double value);  // 16-bit Integer; raises Overflow outside -32768..32767
int32_t CLng(double value);  // 32-bit Long; raises Overflow outside its range
int64_t CLngLng(double value);

// The number that the text begins with, 0 when it begins with none ("16x" is 16,
// "Maximum" 0). Blanks, tabs and line feeds are skipped wherever they stand; the
// decimal point is always "." whatever the locale; an exponent (E or D) and the
// prefixes &H (hexadecimal) and &O (octal) are read. A hexadecimal or octal
// number of 16 or 32 bits reads as a signed integer of that width (&HFFFF is -1);
// a wider one, or a number beyond a double, raises Overflow.
double Val(const QString &text);

} // namespace platform::runtime
