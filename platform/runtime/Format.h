// The runtime's Format for the patterns the programs use, and its FormatPercent.
//
// Numbers: a pattern is digit placeholders, "0" (always shown) or "#" (shown when
// significant), optionally a "." followed by more of them: "0.00",
// "##############0.00", "##…#". The decimal separator is the user's (the default
// QLocale); no grouping. Numbers round half away from zero on the fifteen
// significant digits a double holds, as the runtime rounds when it formats
// (2.345 with "0.00" gives 2,35); a result of zero carries no minus sign.
// Another pattern raises InvalidProcedureCall: it would be a programming error.
//
// Dates: yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s; "m" or "mm" right after an
// hour means minutes ("yyyymmdd-hhmmss"); every other character is copied.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform::runtime {

QString Format(double value, const QString &pattern);
QString Format(const QDateTime &value, const QString &pattern);

// The fraction as a percentage with the user's default number of decimals and
// the locale's grouping, then "%" (0.25 gives 25,00% in French). The locale
// services give no default decimal count of their own; two is every common
// locale's setting.
QString FormatPercent(double fraction);

} // namespace platform::runtime
