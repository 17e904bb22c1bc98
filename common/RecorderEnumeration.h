// The recorder table filled from the disc master, and the names and capability
// bits of the recorders' profiles and of the physical medium types.
#pragma once

#include "platform/runtime/Variant.h"

#include <QString>

#include <cstdint>

namespace common {

// Fills IMAPI_2::Recorders: one row per recorder plus the spare row; a recorder
// that cannot be read keeps its row, marked. Returns the number of recorders, 0
// when there is no disc master to ask (the table is then left as it was).
int16_t EnumerateRecorders();

// `bits` with the capability bits of `profile` set.
int32_t ProfileMediaBits(int32_t bits, const platform::runtime::Variant &profile);
// `names` with the name of `profile` and ";" appended, unless it has no name or is there already.
QString AddProfileName(const QString &names, const platform::runtime::Variant &profile);
// The display name of a physical medium type, four blanks first; "" for a type without one.
QString MediaTypeText(const platform::runtime::Variant &mediaType);

} // namespace common
