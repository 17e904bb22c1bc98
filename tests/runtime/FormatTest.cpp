#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

using namespace platform::runtime;

namespace {

struct NumberCase {
    double value;
    const char *pattern;
    const char *text; // "," is the French decimal separator the tests run with
};

} // namespace

TEST(Format, NumberPatterns)
{
    const QString hashes(34, QLatin1Char('#'));
    const QByteArray h = hashes.toLatin1();
    const NumberCase cases[] = {
        {0, "0.00", "0,00"},
        {1.5, "0.00", "1,50"},
        {2.345, "0.00", "2,35"}, // fifteen digits first, then half away from zero
        {0.125, "0.00", "0,13"},
        {-1.005, "0.00", "-1,01"},
        {-0.001, "0.00", "0,00"},
        {1234567.891, "0.00", "1234567,89"},
        {99.999, "0.00", "100,00"},
        {4.7, "##############0.00", "4,70"},
        {0.07, "##############0.00", "0,07"},
        {123456789012.345, "##############0.00", "123456789012,35"},
        {0, h.constData(), ""},
        {2000, h.constData(), "2000"},
        {4700000000.0, h.constData(), "4700000000"},
        {2.5, h.constData(), "3"},
        {1e20, h.constData(), "100000000000000000000"},
        {5, "#.##", "5,"},
        {0.5, "#.00", ",50"},
        {7, "000", "007"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(Format(c.value, QLatin1String(c.pattern)), QString::fromUtf8(c.text)) << c.value << " " << c.pattern;
}

TEST(Format, TheDecimalSeparatorIsTheLocales)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = Format(1.5, QStringLiteral("0.00"));
    const QString percent = FormatPercent(0.25);
    QLocale::setDefault(saved);
    EXPECT_EQ(english, QStringLiteral("1.50"));
    EXPECT_EQ(percent, QStringLiteral("25.00%"));
}

TEST(Format, UnknownPatternsAndInfinityRaise)
{
    EXPECT_THROW(Format(1.0, QStringLiteral("Currency")), Error);
    EXPECT_THROW(Format(1.0, QStringLiteral("0.0#0")), Error);
    EXPECT_THROW(Format(std::numeric_limits<double>::infinity(), QStringLiteral("0.00")), Error);
}

TEST(Format, PercentWithTheDefaultDecimals)
{
    EXPECT_EQ(FormatPercent(0.25), QStringLiteral("25,00%"));
    EXPECT_EQ(FormatPercent(1), QStringLiteral("100,00%"));
    EXPECT_EQ(FormatPercent(0), QStringLiteral("0,00%"));
    EXPECT_EQ(FormatPercent(0.123456), QStringLiteral("12,35%"));
    EXPECT_EQ(FormatPercent(-0.5), QStringLiteral("-50,00%"));
    EXPECT_EQ(FormatPercent(12.5), QStringLiteral("1") + QLocale().groupSeparator() + QStringLiteral("250,00%"));
}

TEST(Format, DatePatterns)
{
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(Format(at, QStringLiteral("yyyymmdd-hhmmss")), QStringLiteral("20260307-090504"));
    EXPECT_EQ(Format(at, QStringLiteral("yyyymmdd-hhmmss")).size(), 15);
    EXPECT_EQ(Format(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)), QStringLiteral("yyyymmdd-hhmmss")),
              QStringLiteral("20261231-235958"));
    EXPECT_EQ(Format(at, QStringLiteral("dd/mm/yy h:nn")), QStringLiteral("07/03/26 9:05"));
}
