// The recorder table filled from the disc master, and the names and capability
// bits of the recorders' profiles and of the physical medium types.
#pragma once

#include "platform/discmaster/DiscMaster.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace common {

// Fills IMAPI_2::Recorders: one row per recorder plus the spare row; a recorder
// that cannot be read keeps its row, marked. Returns the number of recorders, 0
// when there is no disc master to ask (the table is then left as it was).
int16_t EnumerateRecorders();

// The text of a recorder that cannot be used: unreadable at the enumeration, or gone since.
extern const QString UnavailableRecorderText;

// Opens the recorder of table row `row` by the row's unique identifier, never by
// its position in a fresh enumeration: drives come and go, and a position may
// name another drive by now. IMAPI_2::DiscMaster becomes a fresh disc master. A
// row outside the table raises SubscriptOutOfRange; a recorder that is no
// longer connected raises E_INVALIDARG with UnavailableRecorderText.
std::shared_ptr<platform::discmaster::MsftDiscRecorder2> OpenRecorder(int32_t row);

// `bits` with the capability bits of `profile` set.
int32_t ProfileMediaBits(int32_t bits, const platform::runtime::Variant &profile);
// `names` with the name of `profile` and ";" appended, unless it has no name or is there already.
QString AddProfileName(const QString &names, const platform::runtime::Variant &profile);
// The display name of a physical medium type, four blanks first; "" for a type without one.
QString MediaTypeText(const platform::runtime::Variant &mediaType);

} // namespace common
