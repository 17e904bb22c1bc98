// The one-line message for a result code of the disc services, or for any other
// error number: French for the codes users meet most, the service's own English
// description for the other codes it knows, a numbered French text otherwise.
#pragma once

#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

#include <QString>

namespace common {

// `code` holds an error number. A negative number is read as its unsigned 32-bit
// value, and that value is stored back into `code` (callers log it afterwards).
QString ImapiErrorText(platform::runtime::Variant &code);

// The same for a caught error: its number is used; nothing is written back.
QString ImapiErrorText(const platform::runtime::Error &code);

} // namespace common
