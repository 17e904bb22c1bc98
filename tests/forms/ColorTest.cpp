#include "platform/forms/Color.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace platform::runtime;
using platform::forms::toOleColor;
using platform::forms::toQColor;

TEST(OleColor, RgbValuesKeepRedInTheLowByte)
{
    EXPECT_EQ(RGB(0x40, 0x60, 0xC0), 12607552); // the active button colour &HC06040
    EXPECT_EQ(toQColor(12607552), QColor(0x40, 0x60, 0xC0));
    EXPECT_EQ(toQColor(8421504), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(toOleColor(QColor(0x20, 0x20, 0x20)), 0x202020);
    EXPECT_EQ(toOleColor(toQColor(0xC0FFFF)), 0xC0FFFF);
}

TEST(OleColor, SystemColoursFollowThePalette)
{
    EXPECT_TRUE(isSystemColor(vbButtonFace));
    EXPECT_FALSE(isSystemColor(vbWhite));
    EXPECT_EQ(toQColor(vbButtonFace), QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(toQColor(vbWindowBackground), QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(toQColor(vbInfoBackground), QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase));
    EXPECT_EQ(toQColor(vbDesktop), QColor(0, 0, 0));
}

TEST(OleColor, ValuesThatNameNoColourAreRefused)
{
    for (const OleColor bad : {OleColor(0x80000019), OleColor(0x01000000), OleColor(0xFF000000)}) {
        EXPECT_FALSE(isValidColor(bad));
        try {
            toQColor(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), InvalidPropertyValue);
        }
    }
}
