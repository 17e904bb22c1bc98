/*
 * Pins down the drawing rules of DeviceContext by painting on a small image and then bounding or
 * counting the pixels of one exact colour. The fixture starts each test from a white 40 x 30
 * context, so whatever has another colour was drawn by the test. Text tests take their expected
 * sizes from QFontMetrics on the context's own font, so the numbers follow the font in use.
 */
#include "platform/controls/DeviceContext.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace platform::controls;

namespace {

// A ColorRef keeps red in its lowest byte, so blue is 0xFF0000. QRgb has the opposite order, which
// matters where a QImage is filled with qRgb().
constexpr ColorRef white = 0xFFFFFF;
constexpr ColorRef red = 0x0000FF;
constexpr ColorRef blue = 0xFF0000;

// Every pixel of the context that has the colour, as a rectangle (empty when none).
Rect extentOf(const DeviceContext &dc, ColorRef colour)
{
    // Starts inside out, so the first hit sets all four sides: a lone pixel at (3, 4) gives {3, 4,
    // 4, 5}. Without a hit it stays inverted and counts as empty.
    Rect extent{dc.size().width(), dc.size().height(), 0, 0};
    for (int y = 0; y < dc.size().height(); ++y)
        for (int x = 0; x < dc.size().width(); ++x)
            if (dc.pixel(x, y) == colour)
                extent = {std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x + 1),
                          std::max(extent.bottom, y + 1)};
    return extent.isEmpty() ? Rect{} : extent;
}

int countOf(const DeviceContext &dc, ColorRef colour)
{
    int count = 0;
    for (int y = 0; y < dc.size().height(); ++y)
        for (int x = 0; x < dc.size().width(); ++x)
            count += dc.pixel(x, y) == colour;
    return count;
}

QFont testFont()
{
    // A size in pixels keeps the text independent of the screen's resolution.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

class DeviceContextTest : public testing::Test {
protected:
    DeviceContextTest() { dc.fillRect({0, 0, 40, 30}, white); }
    DeviceContext dc{QSize(40, 30)};
};

} // namespace

TEST_F(DeviceContextTest, FillCoversLeftAndTopButNotRightAndBottom)
{
    dc.fillRect({3, 4, 7, 9}, red);
    EXPECT_EQ(extentOf(dc, red), (Rect{3, 4, 7, 9}));
    // Columns 3 to 6 and rows 4 to 8, which makes 20 pixels.
    EXPECT_EQ(countOf(dc, red), 4 * 5);
}

TEST_F(DeviceContextTest, FrameIsOnePixelInsideTheRectangle)
{
    dc.frameRect({2, 2, 8, 6}, red);
    EXPECT_EQ(extentOf(dc, red), (Rect{2, 2, 8, 6}));
    // Two rows of 6, plus two sides of the 2 rows between them, so that corners are counted once:
    // 16 pixels.
    EXPECT_EQ(countOf(dc, red), 2 * 6 + 2 * 2);
    EXPECT_EQ(dc.pixel(3, 3), white);
}

TEST_F(DeviceContextTest, EmptyAndOutsideRectanglesDrawNothingAndDoNotFail)
{
    // In turn: no width, right and bottom before left and top, an empty frame, and a rectangle
    // wholly off the image.
    dc.fillRect({5, 5, 5, 9}, red);
    dc.fillRect({9, 9, 4, 4}, red);
    dc.frameRect({3, 3, 3, 3}, red);
    dc.fillRect({-10, -10, -2, -2}, red);
    dc.setPixel(-1, 3, red);
    // Column 40 is the first one past the right edge.
    dc.setPixel(40, 3, red);
    EXPECT_EQ(countOf(dc, red), 0);
    // Only the part on the image is painted, columns and rows 0 and 1.
    dc.fillRect({-5, -5, 2, 2}, red);
    EXPECT_EQ(extentOf(dc, red), (Rect{0, 0, 2, 2}));
}

TEST_F(DeviceContextTest, LinesLeaveOutTheirEndPoint)
{
    struct Case {
        int x1, y1, x2, y2;
        Rect extent;
        int pixels;
    };
    const Case cases[] = {
        {2, 5, 10, 5, {2, 5, 10, 6}, 8},  // to the right
        {10, 7, 2, 7, {3, 7, 11, 8}, 8},  // to the left: starts at 10, stops before 2
        {4, 1, 4, 6, {4, 1, 5, 6}, 5},    // down
        {1, 1, 5, 5, {1, 1, 5, 5}, 4},    // diagonal
        {6, 6, 6, 6, {}, 0},              // a line to its own start is nothing
    };
    for (const Case &c : cases) {
        // Each case gets a context of its own, so pixels of earlier lines are not counted.
        DeviceContext lines(QSize(20, 20));
        lines.fillRect({0, 0, 20, 20}, white);
        lines.setPen(red);
        lines.moveTo(c.x1, c.y1);
        lines.lineTo(c.x2, c.y2);
        EXPECT_EQ(extentOf(lines, red), c.extent) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_EQ(countOf(lines, red), c.pixels);
    }
}

TEST_F(DeviceContextTest, PrefixesResolveToTextAndOneUnderlinedCharacter)
{
    struct Case {
        const char *caption;
        const char *text;
        int underlined;
    };
    // A doubled ampersand becomes a plain one, a trailing one disappears, and of several marks the
    // first wins. The index counts in the resolved text: in "R&D Plan" the P is character 4. No
    // underline is -1.
    const Case cases[] = {
        {"&Disque", "Disque", 0}, {"Op&tions", "Options", 2}, {"A&&B", "A&B", -1},
        {"R&&D &Plan", "R&D Plan", 4}, {"Fin&", "Fin", -1}, {"&a&b", "ab", 0},
    };
    for (const Case &c : cases) {
        const PrefixedText resolved = resolvePrefixes(QString::fromUtf8(c.caption));
        EXPECT_EQ(resolved.text, QString::fromUtf8(c.text)) << c.caption;
        EXPECT_EQ(resolved.underlined, c.underlined) << c.caption;
    }
}

TEST_F(DeviceContextTest, MeasuringIgnoresPrefixesAndBreaksAtBlanks)
{
    dc.setFont(testFont());
    const QFontMetrics metrics(dc.font(), &dc.image());
    const int lineHeight = metrics.ascent() + metrics.descent();

    Rect one{5, 3, 200, 3};
    // DT_CALCRECT paints nothing. It keeps left and top, moves right and bottom to fit the text,
    // and returns the height.
    EXPECT_EQ(dc.drawText(QStringLiteral("&Disque"), one, DT_CALCRECT | DT_WORDBREAK), lineHeight);
    EXPECT_EQ(one, (Rect{5, 3, 5 + metrics.horizontalAdvance(QStringLiteral("Disque")), 3 + lineHeight}));

    const int firstTwo = metrics.horizontalAdvance(QStringLiteral("Disque de"));
    const int widest = std::max(firstTwo, metrics.horizontalAdvance(QStringLiteral("données")));
    // Exactly as wide as "Disque de", so only the last word moves down; the blank at the break
    // takes no room.
    Rect two{0, 0, firstTwo, 0};
    dc.drawText(QStringLiteral("Disque de données"), two, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(two, (Rect{0, 0, widest, 2 * lineHeight}));
    // One pixel less and "de" no longer fits beside "Disque", so each word has its own line.
    Rect three{0, 0, firstTwo - 1, 0};
    dc.drawText(QStringLiteral("Disque de données"), three, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(three.bottom, 3 * lineHeight);
    // Without DT_WORDBREAK the width of 10 is no limit, and the rectangle grows to one full line.
    Rect unbroken{0, 0, 10, 0};
    dc.drawText(QStringLiteral("Disque de"), unbroken, DT_CALCRECT);
    EXPECT_EQ(unbroken, (Rect{0, 0, firstTwo, lineHeight}));

    Rect longWord{0, 0, 4, 0}; // a word wider than the line stays whole and widens the rectangle
    dc.drawText(QStringLiteral("Options"), longWord, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(longWord.right, metrics.horizontalAdvance(QStringLiteral("Options")));
    EXPECT_EQ(longWord.bottom, lineHeight);

    Rect empty{2, 2, 50, 2};
    EXPECT_EQ(dc.drawText({}, empty, DT_CALCRECT | DT_WORDBREAK), 0);
    // Empty text pulls the right side back from 50 to the left side at 2 and has no height.
    EXPECT_EQ(empty, (Rect{2, 2, 2, 2}));
}

TEST_F(DeviceContextTest, TextIsDrawnInItsColourInsideTheRectangleWithoutBackground)
{
    dc.setFont(testFont());
    dc.fillRect({0, 0, 40, 30}, blue);
    dc.setTextColor(red);
    Rect box{4, 4, 4, 4};
    // Measured first, since box starts empty and the clipping rectangle is derived from the
    // result.
    dc.drawText(QStringLiteral("&Wx"), box, DT_CALCRECT | DT_WORDBREAK);
    Rect clip{box.left, box.top, box.right - 3, box.bottom}; // the last columns are clipped away
    dc.drawText(QStringLiteral("&Wx"), clip, DT_WORDBREAK);
    const Rect drawn = extentOf(dc, red);
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_GE(drawn.left, clip.left);
    EXPECT_LE(drawn.right, clip.right);
    EXPECT_GE(drawn.top, clip.top);
    EXPECT_LE(drawn.bottom, clip.bottom);
    // Red and blue must add up to all 1200 pixels. A smoothed edge would bring in a third colour
    // and a text background would cover the blue, if in another colour.
    EXPECT_EQ(countOf(dc, red) + countOf(dc, blue), 40 * 30); // no background, no blending
}

TEST_F(DeviceContextTest, TheAccessKeyIsUnderlined)
{
    dc.setFont(testFont());
    const QFontMetrics metrics(dc.font(), &dc.image());
    // The baseline lies the ascent below the box's top at 2, and the underline at least one pixel
    // below that.
    const int underlineRow = 2 + metrics.ascent() + std::max(metrics.underlinePos(), 1);
    // Repaints the whole context for each caption, then counts red in the underline's row only. An
    // "i" has nothing below the baseline, so without an underline the count is 0.
    const auto underlinePixels = [&](const QString &caption) {
        dc.fillRect({0, 0, 40, 30}, white);
        dc.setTextColor(red);
        Rect box{2, 2, 40, 30};
        dc.drawText(caption, box, 0);
        int count = 0;
        for (int x = 0; x < 40; ++x)
            count += dc.pixel(x, underlineRow) == red;
        return count;
    };
    EXPECT_EQ(underlinePixels(QStringLiteral("ii")), 0);
    EXPECT_GE(underlinePixels(QStringLiteral("&ii")), metrics.horizontalAdvance(QLatin1Char('i')));
    // Both letters are equally wide, so moving the mark must not change the underline's length.
    EXPECT_EQ(underlinePixels(QStringLiteral("&ii")), underlinePixels(QStringLiteral("i&i")));
    Rect box{2, 2, 40, 30};
    dc.fillRect({0, 0, 40, 30}, white);
    dc.drawText(QStringLiteral("&ii"), box, DT_NOPREFIX);
    EXPECT_GT(countOf(dc, red), 0);
}

TEST_F(DeviceContextTest, CentredAndSingleLineAlignment)
{
    dc.setFont(testFont());
    const QFontMetrics metrics(dc.font(), &dc.image());
    const int width = metrics.horizontalAdvance(QStringLiteral("i"));
    const int height = metrics.ascent() + metrics.descent();
    dc.setTextColor(red);
    Rect box{0, 0, 40, 30};
    dc.drawText(QStringLiteral("i"), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const Rect drawn = extentOf(dc, red);
    // The bounds are those of the text's cell, as the ink may be narrower. For an "i" 3 pixels
    // wide they are columns 18 to 20.
    EXPECT_GE(drawn.left, (40 - width) / 2);
    EXPECT_LE(drawn.right, (40 - width) / 2 + width);
    EXPECT_GE(drawn.top, (30 - height) / 2);
    EXPECT_LE(drawn.bottom, (30 - height) / 2 + height);

    // Without a single line, vertical centring does nothing: the text stays on top.
    dc.fillRect({0, 0, 40, 30}, white);
    dc.drawText(QStringLiteral("i"), box, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    EXPECT_LT(extentOf(dc, red).bottom, height + 1);
}

TEST_F(DeviceContextTest, TransparentCopyKeepsTheDestinationUnderTheMaskColour)
{
    QImage source(4, 3, QImage::Format_RGB32);
    source.fill(qRgb(255, 0, 255));
    source.setPixel(1, 1, qRgb(0, 0, 255)); // blue
    source.setPixel(3, 2, qRgb(255, 0, 0)); // red
    dc.fillRect({0, 0, 40, 30}, white);
    // Source pixel (1, 1) lands on (11, 21) and (3, 2) on (13, 22). The other ten have the mask
    // colour and leave the white as it was.
    dc.transparentCopy(10, 20, 4, 3, source, 0, 0, 0xFF00FF);
    EXPECT_EQ(dc.pixel(11, 21), blue);
    EXPECT_EQ(dc.pixel(13, 22), red);
    EXPECT_EQ(countOf(dc, white), 40 * 30 - 2);

    // A source offset, and blocks reaching beyond either image, are clipped.
    dc.fillRect({0, 0, 40, 30}, white);
    // Only columns 38 and 39 of row 29 exist at the destination. They take source pixels (1, 1),
    // which is blue, and (2, 1), which is masked, so a single pixel changes.
    dc.transparentCopy(38, 29, 4, 3, source, 1, 1, 0xFF00FF);
    EXPECT_EQ(dc.pixel(38, 29), blue);
    EXPECT_EQ(countOf(dc, white), 40 * 30 - 1);
}
