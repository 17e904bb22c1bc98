/*
 * Checks colour translation, gradient painting, rectangle arithmetic and caption access keys by
 * calling the drawing helpers and reading the results back. Drawing goes to small in-memory device
 * contexts whose pixels are compared with expected colours. Those expectations come from literals,
 * from the application's active palette, or from a separate statement of the gradient formula, so
 * the helpers are not checked against themselves.
 */
#include "tabstrip/mXPWells.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

#include <gtest/gtest.h>

using namespace tabstrip::mXPWells;
using platform::runtime::RGB;

namespace {

ColorRef paletteColour(QPalette::ColorRole role)
{
    const QColor colour = QGuiApplication::palette().color(QPalette::Active, role);
    return RGB(colour.red(), colour.green(), colour.blue());
}

// The colour of gradient band n (0 at the start edge), from the gradient's formula.
ColorRef bandColour(ColorRef start, ColorRef end, int n, int step, int length)
{
    // Red is the lowest byte, so shifts 0, 8 and 16 pick red, green and blue. Band 0 needs its own
    // case because n - 1 would step back past the start colour, and a zero length would divide by
    // zero. Bands 0 and 1 therefore both show the start colour. Blue going from 40 to 41 over
    // length 22 reaches 40.5 at band 12 and rounds to 40.
    const auto component = [&](int shift) {
        const double s = start >> shift & 0xFF, e = end >> shift & 0xFF;
        if (n == 0 || length == 0)
            return int(s);
        return int(std::nearbyint(s + (e - s) * (n - 1) * step / length)); // halves to even
    };
    return RGB(component(0), component(8), component(16));
}

} // namespace

TEST(mXPWells, OffsetColorMovesEachComponentAndClamps)
{
    // Components saturate separately: 250 + 15 stops at 255 while 100 and 5 still move by the full
    // 15.
    const OffsetResult up = OffsetColor(RGB(250, 100, 5), 15);
    EXPECT_EQ(up.red, 255);
    EXPECT_EQ(up.green, 115);
    EXPECT_EQ(up.blue, 20);
    EXPECT_EQ(up.colour, RGB(255, 115, 20));
    EXPECT_EQ(OffsetColor(RGB(250, 100, 5), -35).colour, RGB(215, 65, 0));
    EXPECT_EQ(OffsetColor(RGB(1, 2, 3), 0).colour, RGB(1, 2, 3));
}

TEST(mXPWells, SystemColoursAreTranslatedEverywhere)
{
    const ColorRef buttonText = paletteColour(QPalette::ButtonText);
    const ColorRef buttonFace = paletteColour(QPalette::Button);
    EXPECT_EQ(OffsetColor(0x80000012, 0).colour, buttonText);

    DeviceContext dc(QSize(10, 10));
    DrawRect(dc, {0, 0, 10, 10}, 0x8000000F, true);
    EXPECT_EQ(dc.pixel(9, 9), buttonFace);
    DrawRect(dc, {0, 0, 10, 10}, 0x80000012, false);
    EXPECT_EQ(dc.pixel(0, 5), buttonText);
    DrawLine(dc, 2, 2, 6, 2, 0x80000012);
    EXPECT_EQ(dc.pixel(5, 2), buttonText);
    DrawPixel(dc, 4, 4, 0x80000012);
    EXPECT_EQ(dc.pixel(4, 4), buttonText);
    SetCaptionColor(dc, 0x80000012);
    EXPECT_EQ(dc.textColor(), buttonText);
}

TEST(mXPWells, GradientBandsFollowTheFormula)
{
    struct Case {
        int length;
        int bottom;
    };
    const ColorRef start = RGB(10, 200, 40), end = RGB(250, 0, 41);
    for (const Case c : {Case{22, 30}, Case{3, 10}, Case{600, 700}}) {
        // Length 600 gives a step of 2 and 301 bands, which cover 602 rows, 98 to 699; lengths
        // below 510 use one-row bands.
        const int step = std::max(c.length / 255, 1);
        const int bands = c.length / step + 1;
        DeviceContext dc(QSize(4, c.bottom + 2));
        // The gradient's red stays within 10 to 250, so this background cannot be mistaken for a
        // band.
        DrawRect(dc, {0, 0, 4, c.bottom + 2}, RGB(1, 1, 1), true);
        Rect rect{1, 0, 3, c.bottom};
        // The end colour is passed before the start colour, and rect is modified by the call.
        DrawGradient(dc, end, start, rect, c.length, false);
        for (int n = 0; n < bands; ++n)
            for (int row = c.bottom - (n + 1) * step; row < c.bottom - n * step; ++row) {
                if (row < 0)
                    continue;
                ASSERT_EQ(dc.pixel(1, row), bandColour(start, end, n, step, c.length))
                    << "length " << c.length << " band " << n << " row " << row;
                ASSERT_EQ(dc.pixel(2, row), dc.pixel(1, row));
                ASSERT_EQ(dc.pixel(0, row), RGB(1, 1, 1)); // columns left..right-1 only
            }
        // The rectangle ends as the edge of the last band.
        EXPECT_EQ(rect.bottom, c.bottom - bands * step);
        EXPECT_EQ(dc.pixel(1, c.bottom), RGB(1, 1, 1));
    }
}

TEST(mXPWells, AGradientOfNoLengthIsOneBandOfTheStartColour)
{
    DeviceContext dc(QSize(4, 6));
    DrawRect(dc, {0, 0, 4, 6}, RGB(1, 1, 1), true);
    Rect rect{0, 0, 4, 5};
    DrawGradient(dc, RGB(200, 200, 200), RGB(20, 30, 40), rect, 0, false);
    EXPECT_EQ(dc.pixel(2, 4), RGB(20, 30, 40));
    EXPECT_EQ(dc.pixel(2, 3), RGB(1, 1, 1));
    // Top moves as well as bottom, leaving an empty rectangle on the band's upper edge.
    EXPECT_EQ(rect, (Rect{0, 4, 4, 4}));
}

TEST(mXPWells, VerticalGradientRunsFromTheRight)
{
    DeviceContext dc(QSize(8, 2));
    Rect rect{0, 0, 8, 2};
    // Length 7 gives eight one-column bands: columns 7 and 6 hold 70, then each column loses 10.
    DrawGradient(dc, RGB(0, 0, 0), RGB(70, 70, 70), rect, 7, true);
    EXPECT_EQ(dc.pixel(7, 0), RGB(70, 70, 70));
    EXPECT_EQ(dc.pixel(6, 1), RGB(70, 70, 70));
    EXPECT_EQ(dc.pixel(5, 0), RGB(60, 60, 60));
    EXPECT_EQ(dc.pixel(0, 0), RGB(10, 10, 10)); // one step short of the end colour
}

TEST(mXPWells, RectangleHelpers)
{
    Rect rect{10, 20, 30, 40};
    MoveRectangle(rect, 5, -3);
    EXPECT_EQ(rect, (Rect{15, 17, 35, 37}));
    // Inflating changes the argument and also returns the result; negative amounts shrink each
    // side.
    EXPECT_EQ(InflateRectangle(rect, 2, 2), (Rect{13, 15, 37, 39}));
    EXPECT_EQ(rect, (Rect{13, 15, 37, 39}));
    InflateRectangle(rect, -3, -1);
    EXPECT_EQ(rect, (Rect{16, 16, 34, 38}));
}

TEST(mXPWells, AccessKeyOfCaptions)
{
    // A doubled ampersand is a literal one and is consumed as a pair, so "&&&X" still yields x. A
    // trailing single ampersand gives no key, and keys come back in lower case, accented letters
    // included.
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},           {"Sans", ""},        {"&Disque", "d"},     {"Op&tions", "t"},   {"A&&B", ""},
        {"R&&D &Plan", "p"}, {"Fin&", ""},       {"&&&X", "x"},        {"A&&B&&C", ""},     {"&É", "é"},
        {"x&&y&", ""},
    };
    for (const auto &[caption, key] : cases)
        EXPECT_EQ(AccessKeyOf(QString::fromUtf8(caption)), QString::fromUtf8(key)) << caption;
}
