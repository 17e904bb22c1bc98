/*
 * Turns numbers, percentages and dates into text for the user. Both number paths go through
 * roundedDigits, which does the rounding on decimal digits held as text; Format then shapes the
 * result by the parsed pattern, while FormatPercent uses fixed decimals and adds grouping. The
 * minus sign is decided last, from the rounded digits. Dates take a separate path that walks the
 * pattern one run of equal letters at a time.
 */
#include "Format.h"

#include "Error.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace platform::runtime {

namespace {

constexpr int defaultDecimals = 2;

// The digits of |value| rounded half away from zero at `decimals` places, taken
// from its fifteen significant decimal digits.
struct Digits {
    QString integer;  // without leading zeros; empty for 0
    QString fraction; // exactly `decimals` digits
};

Digits roundedDigits(double value, int decimals)
{
    // Infinity and NaN would print as words, which the fixed offsets below cannot read.
    if (!std::isfinite(value))
        raiseError(Overflow, {}, QStringLiteral("Format"));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value)); // d.dddddddddddddde±x
    // Offset 0 is the first digit, 1 the point, 2 to 15 the other fourteen digits, 16 the "e" and
    // 17 the exponent's sign, where atoi starts.
    QString digits = QLatin1String(buffer, 1) + QLatin1String(buffer + 2, 14);
    const int exponent = std::atoi(buffer + 17);
    // digits hold the number digits × 10^(pointAt - 15)
    int pointAt = exponent + 1;
    // For 0.001 the exponent -3 gives pointAt -2, so two zeros go in front and the point moves to
    // the start: 001 after it.
    if (pointAt < 0) {
        digits.prepend(QString(-pointAt, QLatin1Char('0')));
        pointAt = 0;
    }
    // Guarantees that the digit after the last kept place exists, since the rounding reads it.
    if (digits.size() < pointAt + decimals + 1)
        digits.append(QString(pointAt + decimals + 1 - digits.size(), QLatin1Char('0')));
    // Working on the printed digits makes 1.005 round to 1.01 at two places, although the stored
    // double lies slightly below 1.005.
    const bool roundUp = digits.at(pointAt + decimals) >= QLatin1Char('5');
    digits.truncate(pointAt + decimals);
    digits.prepend(QLatin1Char('0')); // room for a carry
    ++pointAt;
    // The carry runs left through nines: 9.999 at two places is cut to 0999, becomes 1000, and
    // splits into 10 and 00.
    for (int i = digits.size() - 1; roundUp && i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    Digits result{digits.left(pointAt), digits.mid(pointAt)};
    int leading = 0;
    while (leading < result.integer.size() && result.integer[leading] == QLatin1Char('0'))
        ++leading;
    result.integer.remove(0, leading);
    return result;
}

// Tests the rounded digits, not the value, so -0.001 at two places counts as zero and gets no
// minus sign.
bool isZero(const Digits &digits)
{
    return digits.integer.isEmpty() && digits.fraction.count(QLatin1Char('0')) == digits.fraction.size();
}

// Only "0" counts in the integer part, since "#" there never adds a digit; in the fraction, both
// count as places.
struct NumberPattern {
    int integerZeros = 0;
    bool hasPoint = false;
    int fractionZeros = 0;
    int fractionPlaces = 0;
};

NumberPattern parseNumberPattern(const QString &pattern)
{
    NumberPattern parsed;
    bool inFraction = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('.') && !inFraction) {
            inFraction = parsed.hasPoint = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            if (inFraction) {
                // a "#" after a "0" would let trailing zeros go and others stay; unused
                if (zero && parsed.fractionPlaces > parsed.fractionZeros)
                    raiseError(InvalidProcedureCall, {}, QStringLiteral("Format"));
                parsed.fractionZeros += zero;
                ++parsed.fractionPlaces;
            } else {
                parsed.integerZeros += zero;
            }
        } else {
            // A second "." also lands here, as the first branch takes only one.
            raiseError(InvalidProcedureCall, {}, QStringLiteral("Format"));
        }
    }
    return parsed;
}

} // namespace

QString Format(double value, const QString &pattern)
{
    const NumberPattern parsed = parseNumberPattern(pattern);
    const Digits digits = roundedDigits(value, parsed.fractionPlaces);
    QString text = digits.integer;
    if (text.size() < parsed.integerZeros)
        text.prepend(QString(parsed.integerZeros - text.size(), QLatin1Char('0')));
    if (parsed.hasPoint) {
        QString fraction = digits.fraction;
        // Optional places lose their trailing zeros: 2.5 with "0.0##" is cut from 500 to 5. The
        // separator stays even when no fraction digit is left.
        while (fraction.size() > parsed.fractionZeros && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        text += QLocale().decimalPoint() + fraction;
    }
    if (value < 0 && !isZero(digits))
        text.prepend(QLocale().negativeSign());
    return text;
}

QString FormatPercent(double fraction)
{
    const double percent = fraction * 100;
    const Digits digits = roundedDigits(percent, defaultDecimals);
    const QLocale locale;
    // A value below one percent has an empty integer part; here it always shows a 0, whereas
    // Format shows one only if the pattern asks for it.
    const QString integer = digits.integer.isEmpty() ? QStringLiteral("0") : digits.integer;
    QString grouped;
    for (int i = 0; i < integer.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += locale.groupSeparator();
        grouped += integer[i];
    }
    QString text = grouped + locale.decimalPoint() + digits.fraction + QLatin1Char('%');
    if (percent < 0 && !isZero(digits))
        text.prepend(locale.negativeSign());
    return text;
}

QString Format(const QDateTime &value, const QString &pattern)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString text;
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        auto field = [&text](int number, int shortest) {
            text += QString::number(number).rightJustified(shortest, QLatin1Char('0'));
        };
        const bool twoDigits = run >= 2;
        bool hour = false;
        if (c == QLatin1Char('y') && run >= 4) {
            field(date.year(), 4);
        } else if (c == QLatin1Char('y') && run >= 2) {
            field(date.year() % 100, 2);
        } else if (c == QLatin1Char('m') && run <= 2) {
            // afterHour lasts for just one run, so "hhmm" gives minutes, but in "hh:mm" the colon
            // clears it and "mm" gives the month; "nn" gives minutes in both places.
            field(afterHour ? time.minute() : date.month(), twoDigits ? 2 : 1);
        } else if (c == QLatin1Char('d') && run <= 2) {
            field(date.day(), twoDigits ? 2 : 1);
        } else if (c == QLatin1Char('h') && run <= 2) {
            field(time.hour(), twoDigits ? 2 : 1);
            hour = true;
        } else if (c == QLatin1Char('n') && run <= 2) {
            field(time.minute(), twoDigits ? 2 : 1);
        } else if (c == QLatin1Char('s') && run <= 2) {
            field(time.second(), twoDigits ? 2 : 1);
        } else {
            // Copied from the pattern itself, not from the lowered letter, so case is kept; runs
            // of unsupported length such as "mmm" also end here.
            text += pattern.mid(i, run);
        }
        afterHour = hour;
        i += run;
    }
    return text;
}

} // namespace platform::runtime
