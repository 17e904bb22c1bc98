// How the dialog class reads the values its callers give.
#pragma once

#include <QString>

namespace shelldialogs {

// The decimal text of a whole number, blanks around it allowed; number receives
// its value, or a value outside every 32-bit range when it has more digits than fit.
bool readsAsNumber(const QString &text, qlonglong &number);

} // namespace shelldialogs
