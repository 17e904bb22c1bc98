#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

#include <gtest/gtest.h>

using namespace platform::runtime;

TEST(Variant, EmptyReadsAsZeroAndEmptyText)
{
    Variant v;
    EXPECT_TRUE(v.isEmpty());
    EXPECT_TRUE(v.isNumeric());
    EXPECT_EQ(v.toDouble(), 0);
    EXPECT_EQ(v.toString(), QString());
}

TEST(Variant, NullRaisesOnUse)
{
    const Variant v = Variant::null();
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(v.isNumeric());
    try {
        (void)v.toDouble();
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 94);
    }
}

TEST(Variant, TextsConvertWithTheUsersDecimalSeparator)
{
    EXPECT_EQ(Variant("12,5").toDouble(), 12.5); // the tests' French locale
    EXPECT_EQ(Variant("2770").toLong(), 2770);
    EXPECT_EQ(Variant(2.5).toInteger(), 2);
    EXPECT_EQ(Variant(1234567.5).toString(), QStringLiteral("1234567,5"));
    EXPECT_THROW((void)Variant("abc").toDouble(), Error);
    EXPECT_FALSE(Variant("abc").isNumeric());
}

TEST(Variant, BooleansAsTheRuntimeStoresThem)
{
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_FALSE(Variant("False").toBool());
    EXPECT_EQ(Variant(true).toDouble(), -1);
}
