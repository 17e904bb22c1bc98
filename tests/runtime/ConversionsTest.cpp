/*
 * Pins the number conversions to their edge cases: rounding of halves, integer ranges, and reading
 * a number from the front of a text. The integer conversions raise Error when the rounded value
 * does not fit, while Val gives 0 for text without a leading number.
 */
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform::runtime;

TEST(Conversions, RoundHalfToEven)
{
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0},
                                               {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(vbRound(in), out) << in;
}

TEST(Conversions, IntegerRangesRaiseOverflow)
{
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768); // half to even stays in range
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    // The range is checked after rounding: 32767.5 goes to 32768 and overflows, while 32767.4 goes
    // to 32767 and fits.
    for (double bad : {32767.5, -32769.0, std::numeric_limits<double>::quiet_NaN()}) {
        try {
            CInt(bad);
            // Reached only when CInt raised nothing.
            ADD_FAILURE() << bad;
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), Overflow);
            EXPECT_EQ(e.description(), QStringLiteral("Dépassement de capacité"));
        }
    }
    EXPECT_THROW(CLng(2147483647.5), Error);
    EXPECT_THROW(CLngLng(9.3e18), Error);
    EXPECT_EQ(CLngLng(8.0e18), int64_t(8000000000000000000));
}

TEST(Conversions, ValReadsTheLeadingNumber)
{
    // Spaces, tabs and line breaks are skipped even between digits, so "1 2 3" reads as 123. Hex
    // that fits in 16 bits is read as signed: &HFFFF is -1, but &H10000 is 65536.
    const std::pair<const char *, double> cases[] = {
        {"16x", 16},        {"Maximum", 0},     {"", 0},           {"  42", 42},
        {"1 2 3", 123},     {"\t-7.5 km", -7.5}, {"3,5", 3},        {".5", 0.5},
        {"1.2.3", 1.2},     {"2e3", 2000},      {"2D-2", 0.02},    {"1e", 1},
        {"1e+", 1},         {"-", 0},           {"+8", 8},         {"&HFF", 255},
        {"&HFFFF", -1},     {"&H10000", 65536}, {"&O17", 15},      {"&Hzz", 0},
        {"12\n34", 1234},   {"9é", 9},          {"1e-999", 0},     {"007", 7},
    };
    for (const auto &[text, number] : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(text)), number) << text;
}

TEST(Conversions, ValIgnoresTheUsersDecimalSeparatorAndRaisesOverflow)
{
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1.25")), 1.25); // the tests run with the French locale
    EXPECT_THROW(Val(QStringLiteral("1e999")), Error);
    // Eight hex digits fill 32 bits and are read as signed, so &HFFFFFFFF is -1; this value needs
    // a 33rd bit and overflows.
    EXPECT_THROW(Val(QStringLiteral("&H100000000")), Error);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("&HFFFFFFFF")), -1);
}
