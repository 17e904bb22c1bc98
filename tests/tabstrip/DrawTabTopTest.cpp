/*
 * Compares the painted tab strip pixel by pixel with the expected layout, outlines, shading, edges
 * and captions. Most tests start from the same two tabs, change properties or send mouse and focus
 * events through the fixture, and then read the control's surface. That surface is read through a
 * reference that follows later drawings, so a test that needs an earlier state takes a copy first.
 * Tests that move the mouse over a tab end by moving it off the control, to leave no hover behind.
 */
#include "TabStripFixture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

#include <cmath>

using namespace tabtest;

namespace {

// The colours all differ, so an exact match tells which part of the control painted a pixel.
constexpr ColorRef back = RGB(200, 200, 200);
constexpr ColorRef frame = RGB(10, 20, 30);
constexpr ColorRef fore = RGB(1, 2, 3);
constexpr ColorRef active = RGB(4, 5, 6);
constexpr ColorRef hot = RGB(7, 8, 9);
constexpr ColorRef edgeOuter = RGB(232, 144, 40), edgeMiddle = RGB(255, 208, 56), edgeInner = RGB(255, 200, 56);

ColorRef at(const QImage &image, int x, int y)
{
    // QRgb keeps red in the high byte and ColorRef in the low one, so the channels are taken apart
    // and put together again.
    const QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

ColorRef offset(ColorRef colour, int by)
{
    // Each channel is clamped by itself: 200 - 15 gives 185, while 250 + 15 would stop at 255
    // instead of spilling into the next channel.
    const auto c = [&](int shift) { return std::clamp(int(colour >> shift & 0xFF) + by, 0, 255); };
    return RGB(c(0), c(8), c(16));
}

// Band n of a gradient of the given length with bands of 1 pixel.
ColorRef band(ColorRef start, ColorRef end, int n, int length)
{
    const auto c = [&](int shift) {
        const double s = start >> shift & 0xFF, e = end >> shift & 0xFF;
        // Bands 0 and 1 both have the start colour, and the last band stops short of the end
        // colour. From 185 to 205 over 22 bands, band 11 is 185 + 20 * 10 / 22 = 194.09, so 194,
        // and band 21 is 203.
        return n == 0 ? int(s) : int(std::nearbyint(s + (e - s) * (n - 1) / length));
    };
    return RGB(c(0), c(8), c(16));
}

// The extent of the pixels of one colour inside an area.
Rect extentOf(const QImage &image, ColorRef colour, Rect area)
{
    // Begins inverted, with the area's sides swapped, so the first matching pixel sets every side
    // and no match leaves it empty.
    Rect extent{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (at(image, x, y) == colour)
                extent = {std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x + 1),
                          std::max(extent.bottom, y + 1)};
    return extent.isEmpty() ? Rect{} : extent;
}

class DrawTabTopTest : public TabStripFixture {
protected:
    // Two tabs of 110 and 90 at offset 0 with tab height 22, no captions.
    void placeTwoTabs()
    {
        place(300, 120, {110, 90});
        tab.setBackColor(back);
        tab.setFrameColor(frame);
        tab.setForeColor(fore);
        tab.setForeColorActive(active);
        tab.setForeColorHot(hot);
        // Empty captions keep text out of the pixel checks, while the tabs keep the widths given
        // above.
        tab.setTabCaption(1, {});
        tab.setTabCaption(2, {});
        tab.setSelectedTab(1);
        // Drops the events raised by this preparation, so a test sees only its own.
        events.clear();
    }
    // A reference, not a copy: after a redraw it shows the new pixels.
    const QImage &image() const { return tab.surface(); }
};

} // namespace

TEST_F(DrawTabTopTest, TabsAreLaidOutTwoPixelsApartAndTheSelectedOneGrows)
{
    placeTwoTabs();
    EXPECT_EQ(tab.TabRect(1), (Rect{0, 0, 114, 24}));   // (2, 2, 112, 22) grown by 2
    // Tab 1 ends at 112 before it grows; 2 pixels of gap put tab 2 at 114, and its width of 90
    // takes it to 204. The selected tab grows over the gap, so the two rectangles just meet.
    EXPECT_EQ(tab.TabRect(2), (Rect{114, 2, 204, 22}));
    EXPECT_EQ(tab.PageRect(), (Rect{0, 22, 300, 120}));
    // The offset moves the tabs by 50, and growing still adds 2 on each side of whichever tab is
    // selected.
    tab.setTabOffset(50);
    EXPECT_EQ(tab.TabRect(1), (Rect{50, 0, 164, 24}));
    EXPECT_EQ(tab.TabRect(2), (Rect{164, 2, 254, 22}));
    tab.setSelectedTab(2);
    EXPECT_EQ(tab.TabRect(1), (Rect{52, 2, 162, 22}));
    EXPECT_EQ(tab.TabRect(2), (Rect{162, 0, 256, 24}));
}

TEST_F(DrawTabTopTest, PageFrameAndTheOpeningUnderTheSelectedTab)
{
    placeTwoTabs();
    const QImage &img = image();
    EXPECT_EQ(at(img, 299, 60), frame);  // right edge of the page
    EXPECT_EQ(at(img, 150, 119), frame); // bottom edge
    EXPECT_EQ(at(img, 150, 22), frame);  // top edge under the unselected tab
    EXPECT_EQ(at(img, 250, 22), frame);
    EXPECT_EQ(at(img, 50, 22), back);    // open under the selected tab
    EXPECT_EQ(at(img, 50, 23), back);
    EXPECT_EQ(at(img, 0, 23), frame);    // the pixel that restores the page's left edge
    EXPECT_EQ(at(img, 0, 60), frame);
    EXPECT_EQ(at(img, 150, 60), back);   // inside the page
    EXPECT_EQ(at(img, 250, 10), back);   // beside the tabs
}

TEST_F(DrawTabTopTest, OutlineOfTheSelectedTab)
{
    placeTwoTabs();
    const QImage &img = image();
    // Left and right edges from T+2 to B-2, the top from L+2 to R-2 (R = 114).
    for (int y = 2; y <= 22; ++y) {
        EXPECT_EQ(at(img, 0, y), frame) << y;
        // The right edge is painted in column R itself, which is one past the last column of the
        // half-open rectangle.
        EXPECT_EQ(at(img, 114, y), frame) << y;
    }
    EXPECT_EQ(at(img, 114, 23), back); // below the tab row lies the page
    for (int x = 2; x <= 112; ++x)
        EXPECT_EQ(at(img, x, 0), frame) << x;
    EXPECT_EQ(at(img, 113, 0), back);
    // The upper corners are cut: one pixel on the diagonal joins the side to the top, and its
    // outer neighbours keep the back colour.
    EXPECT_EQ(at(img, 1, 1), frame);
    EXPECT_EQ(at(img, 113, 1), frame);
    EXPECT_EQ(at(img, 1, 0), back);
    EXPECT_EQ(at(img, 0, 1), back);
    EXPECT_EQ(at(img, 50, 10), back); // flat
}

TEST_F(DrawTabTopTest, UnselectedTabShadesFromTheBottomUp)
{
    placeTwoTabs();
    const QImage &img = image();
    // With a back colour of 200 this runs from 185 at the bottom to 205 at the top.
    const ColorRef darker = offset(back, -15), lighter = offset(back, 5);
    // Bands of 1 pixel from row 21 up to row 0, between columns 115 and 203.
    for (int y = 0; y <= 21; ++y) {
        // The band number counts upwards from row 21, so row 10 is band 11. Rows 0 and 1 are
        // shaded as well, although the tab's rectangle only starts at row 2.
        if (y != 2) { // the top line
            EXPECT_EQ(at(img, 150, y), band(darker, lighter, 21 - y, 22)) << y;
        }
        if (y != 3) { // the corner pixel
            EXPECT_EQ(at(img, 203, y), band(darker, lighter, 21 - y, 22)) << y;
        }
    }
    for (int y = 4; y <= 21; ++y) {
        // Column 114 serves both tabs: it is also the right edge of the selected one.
        EXPECT_EQ(at(img, 114, y), frame) << y; // left edge, from t+2
        EXPECT_EQ(at(img, 204, y), frame) << y; // right edge
    }
    for (int x = 116; x <= 202; ++x)
        EXPECT_EQ(at(img, x, 2), frame) << x; // top line
    EXPECT_EQ(at(img, 115, 3), frame);
    EXPECT_EQ(at(img, 203, 3), frame);
    // Row 2 is band 21 - 2 = 19.
    EXPECT_EQ(at(img, 115, 2), band(darker, lighter, 19, 22)); // corners stay shaded
    EXPECT_EQ(at(img, 205, 10), back);
}

TEST_F(DrawTabTopTest, ThreeDimensionalTabsAndPageGradient)
{
    placeTwoTabs();
    tab.setIs3D(true);
    const QImage &img = image();
    // A wider range than on flat tabs: 165 to 215 for a back colour of 200.
    const ColorRef darker = offset(back, -35), lighter = offset(back, 15);
    EXPECT_EQ(at(img, 150, 10), band(darker, lighter, 11, 22));
    // The page: rows TabHeight+1 to H-2, columns 1 to W-2, length H - TabHeight - 3.
    const int length = 120 - 22 - 3;
    for (int y = 23; y <= 118; ++y) {
        EXPECT_EQ(at(img, 1, y), band(darker, lighter, 118 - y, length)) << y;
        // Both ends of each row are compared, so the gradient has to reach across the whole page.
        EXPECT_EQ(at(img, 298, y), at(img, 1, y)) << y;
    }
    EXPECT_EQ(at(img, 0, 60), frame);
    EXPECT_EQ(at(img, 299, 60), frame);
    EXPECT_EQ(at(img, 150, 119), frame);
    EXPECT_EQ(at(img, 150, 22), frame);
    EXPECT_EQ(at(img, 50, 22), back); // the opening stays flat
}

TEST_F(DrawTabTopTest, FocusEdgeOnTheSelectedTabOnly)
{
    placeTwoTabs();
    focus(true);
    EXPECT_TRUE(tab.HasFocus());
    const QImage &img = image();
    // The edge has three rows: the outer and middle ones leave out two columns on the left, and
    // the inner one in row 2 is a column longer at either end.
    for (int x = 2; x <= 112; ++x) {
        EXPECT_EQ(at(img, x, 0), edgeOuter) << x;
        EXPECT_EQ(at(img, x, 1), edgeMiddle) << x;
    }
    for (int x = 1; x <= 113; ++x)
        EXPECT_EQ(at(img, x, 2), edgeInner) << x;
    EXPECT_EQ(at(img, 114, 2), frame);
    // Searching the whole image shows that the other tab has no such edge.
    EXPECT_EQ(extentOf(img, edgeOuter, {0, 0, 300, 120}), (Rect{2, 0, 113, 1}));
    focus(false);
    EXPECT_FALSE(tab.HasFocus());
    // The same reference now shows the redrawn surface, with the plain frame back in place of the
    // edge.
    EXPECT_EQ(at(img, 50, 0), frame);
    EXPECT_EQ(extentOf(img, edgeInner, {0, 0, 300, 120}), Rect{});
}

TEST_F(DrawTabTopTest, HoverEdgeOnAnUnselectedTabButNotOnTheSelectedOne)
{
    placeTwoTabs();
    // This point is inside tab 2, whose rectangle is (114, 2, 204, 22). Its edge therefore starts
    // at row 2, not at row 0 as on the grown tab.
    moveTo({150, 10});
    ASSERT_EQ(tab.HotTab(), 2);
    const QImage &img = image();
    for (int x = 116; x <= 202; ++x) {
        EXPECT_EQ(at(img, x, 2), edgeOuter) << x;
        EXPECT_EQ(at(img, x, 3), edgeMiddle) << x;
    }
    for (int x = 115; x <= 203; ++x)
        EXPECT_EQ(at(img, x, 4), edgeInner) << x;
    // The selected tab does become the hot one, but no hover edge is drawn on it, and tab 2 loses
    // its own.
    moveTo({50, 10});
    ASSERT_EQ(tab.HotTab(), 1);
    EXPECT_EQ(extentOf(img, edgeOuter, {0, 0, 300, 120}), Rect{});
    EXPECT_EQ(at(img, 150, 2), frame);
    moveTo({400, 10}); // off the control
}

TEST_F(DrawTabTopTest, CaptionsArePlacedAfterThePictureAndCentredOnTheRow)
{
    placeTwoTabs();
    tab.setTabCaption(1, QStringLiteral("Disque"));
    tab.setTabCaption(2, QStringLiteral("Options"));
    // Magenta is the mask colour, and the two green corners mark where the picture begins and
    // ends.
    QImage bitmap(16, 16, QImage::Format_RGB32);
    bitmap.fill(qRgb(255, 0, 255));
    bitmap.setPixel(0, 0, qRgb(0, 255, 0));
    bitmap.setPixel(15, 15, qRgb(0, 255, 0));
    tab.setTabPicture(2, Picture(bitmap));
    const QImage &img = image();

    // A separate context gives the metrics of the tab's font without touching the control's
    // surface.
    DeviceContext probe(QSize(10, 10));
    probe.setFont(tab.Font().toQFont());
    const QFontMetrics metrics(probe.font(), &probe.image());
    const int textHeight = metrics.ascent() + metrics.descent();
    // Halves round to the even number: a text height of 14 gives 4, and 13 gives 4.5, which
    // becomes 4 too.
    const int dy = int(std::nearbyint((22 - textHeight) / 2.0));

    // The selected tab: caption at L + 8 (no picture), top T + dy = dy, in the active colour.
    const Rect first = extentOf(img, active, {0, 0, 114, 24});
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GE(first.left, 0 + 8);
    EXPECT_LE(first.right, 8 + metrics.horizontalAdvance(QStringLiteral("Disque")));
    EXPECT_GE(first.top, dy);
    EXPECT_LE(first.bottom, dy + textHeight);

    // The unselected tab with a 16 x 16 bitmap: picture at l + 4 and row dy, caption 24 pixels in.
    EXPECT_EQ(at(img, 114 + 4, dy), RGB(0, 255, 0));
    EXPECT_EQ(at(img, 114 + 4 + 15, dy + 15), RGB(0, 255, 0));
    EXPECT_EQ(extentOf(img, RGB(255, 0, 255), {0, 0, 300, 120}), Rect{}); // the mask colour is transparent
    const Rect second = extentOf(img, fore, {114, 0, 205, 24});
    ASSERT_FALSE(second.isEmpty());
    // The picture takes columns 4 to 19 of the tab, and the caption follows 4 pixels later, at 24.
    // The 2 pixels allowed next are for the blank that a glyph may have on its left.
    EXPECT_GE(second.left, 114 + 24);
    EXPECT_LE(second.left, 114 + 24 + 2);
    EXPECT_GE(second.top, 2 + dy);
    EXPECT_LE(second.bottom, 2 + dy + textHeight);

    // The same text drawn alone where the caption belongs gives the same pixels.
    DeviceContext expected(img.size());
    expected.setFont(tab.Font().toQFont());
    expected.fillRect({0, 0, img.width(), img.height()}, back);
    expected.setTextColor(fore);
    Rect place{114 + 24, 2 + dy, 114 + 24, 2 + dy};
    // The rectangle starts empty and must be sized first, or the drawing that follows would be
    // clipped to nothing.
    expected.drawText(QStringLiteral("Options"), place, DT_CALCRECT | DT_WORDBREAK);
    expected.drawText(QStringLiteral("Options"), place, 21);
    EXPECT_EQ(extentOf(expected.image(), fore, {114, 0, 205, 24}), second);
}

TEST_F(DrawTabTopTest, AnIconTabPictureKeepsItsRoomButIsNotPainted)
{
    placeTwoTabs();
    tab.setTabCaption(2, QStringLiteral("Options"));
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(qRgb(0, 255, 0));
    // The picture has the same size as a bitmap would, but its type is icon. No green may appear,
    // yet the caption still begins 24 pixels in.
    tab.setTabPicture(2, Picture(icon, platform::forms::vbPicTypeIcon));
    const QImage &img = image();
    EXPECT_EQ(extentOf(img, RGB(0, 255, 0), {0, 0, 300, 120}), Rect{});
    const Rect caption = extentOf(img, fore, {114, 0, 205, 24});
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_GE(caption.left, 114 + 24);
}

TEST_F(DrawTabTopTest, HotAndSelectedCaptionColours)
{
    placeTwoTabs();
    tab.setTabCaption(1, QStringLiteral("Un"));
    tab.setTabCaption(2, QStringLiteral("Deux"));
    EXPECT_FALSE(extentOf(image(), fore, {114, 0, 205, 24}).isEmpty());
    moveTo({150, 10});
    EXPECT_FALSE(extentOf(image(), hot, {114, 0, 205, 24}).isEmpty());
    // The hot colour replaces the normal one instead of being added to it, and the selected tab
    // keeps the active colour meanwhile.
    EXPECT_TRUE(extentOf(image(), fore, {114, 0, 205, 24}).isEmpty());
    EXPECT_FALSE(extentOf(image(), active, {0, 0, 114, 24}).isEmpty());
    moveTo({400, 10});
}

TEST_F(DrawTabTopTest, SystemColoursAreTranslatedForCaptionsAndFrames)
{
    placeTwoTabs();
    tab.setTabCaption(2, QStringLiteral("Deux"));
    // A value with the high bit set is the number of a system colour, not an RGB value. Here 0x12
    // is expected to become the palette's ButtonText and 0x10, below, its Mid colour.
    tab.setForeColor(0x80000012);
    tab.setFrameColor(0x80000010);
    const auto role = [](QPalette::ColorRole r) {
        const QColor c = QGuiApplication::palette().color(QPalette::Active, r);
        return RGB(c.red(), c.green(), c.blue());
    };
    EXPECT_EQ(at(image(), 299, 60), role(QPalette::Mid));
    EXPECT_FALSE(extentOf(image(), role(QPalette::ButtonText), {114, 0, 205, 24}).isEmpty());
}

TEST_F(DrawTabTopTest, WithoutTabsOnlyTheBackAndThePageFrameShow)
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("BackColor"), Value::color(back));
    bag.WriteProperty(QStringLiteral("FrameColor"), Value::color(frame));
    tab.load(bag);
    // The extent is given at 15 units to a pixel, so this is 100 x 60 pixels.
    tab.setExtent(100 * 15.0, 60 * 15.0);
    ASSERT_EQ(tab.NumberOfTabs(), 0);
    const QImage &img = image();
    int framePixels = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const ColorRef c = at(img, x, y);
            // A third colour anywhere ends the test, so nothing but back and frame can have been
            // drawn.
            ASSERT_TRUE(c == back || c == frame) << x << "," << y;
            framePixels += c == frame;
        }
    // The frame runs from row 25 to row 59: two full rows of 100, plus two sides of the 33 rows
    // between them, 266 pixels in all.
    EXPECT_EQ(framePixels, 2 * 100 + 2 * (60 - 25 - 2));
    EXPECT_EQ(extentOf(img, frame, {0, 0, 100, 60}), (Rect{0, 25, 100, 60}));
    EXPECT_EQ(tab.SelectedTab(), 1); // nothing to turn it into
}

TEST_F(DrawTabTopTest, SelectedTabZeroIsDrawnAsTabOne)
{
    tab.initNew(); // its first tab is drawn at once, which turns the new instance's 0 into 1
    EXPECT_EQ(tab.SelectedTab(), 1);
    // Turning 0 into 1 while drawing is not reported as a change of selection.
    EXPECT_TRUE(events.empty());
    tab.setExtent(300 * 15.0, 120 * 15.0);
    tab.setSelectedTab(0);
    EXPECT_EQ(tab.SelectedTab(), 1);
    EXPECT_EQ(tab.TabRect(1), (Rect{0, 0, 64, 24})); // "Tab1", 60 wide, grown
}

TEST_F(DrawTabTopTest, SelectionOrHoverBeyondTheTabsDrawsEveryTabUnselected)
{
    placeTwoTabs();
    moveTo({150, 10});
    ASSERT_EQ(tab.HotTab(), 2);
    // One value lies past the two tabs and one below them. Both are kept as they were set, and no
    // tab grows or opens to the page.
    for (const int32_t selected : {5, -1}) {
        EXPECT_NO_THROW(tab.setSelectedTab(selected));
        EXPECT_EQ(tab.SelectedTab(), selected);
        EXPECT_EQ(tab.TabRect(1), (Rect{2, 2, 112, 22}));
        EXPECT_EQ(at(image(), 50, 22), frame); // closed page under every tab
        // Row 10 is band 11 of the shading for unselected tabs, so even tab 1 is drawn as one of
        // them.
        EXPECT_EQ(at(image(), 50, 10), band(offset(back, -15), offset(back, 5), 11, 22));
    }
    tab.setSelectedTab(1);
    EXPECT_NO_THROW(tab.DeleteTab()); // the hot tab 2 is gone
    // The hot number still points at the deleted tab, and drawing has to cope with that without
    // painting an edge anywhere.
    EXPECT_EQ(tab.HotTab(), 2);
    EXPECT_EQ(extentOf(image(), edgeOuter, {0, 0, 300, 120}), Rect{});
    moveTo({400, 10});
}

TEST_F(DrawTabTopTest, LeftAlignmentDrawsAsTopAndRightOrBottomDrawNothing)
{
    placeTwoTabs();
    // A copy is needed, because the surface itself changes with each drawing.
    const QImage top = image().copy();
    tab.setAlignment(tLeft);
    EXPECT_EQ(image(), top);
    tab.setAlignment(tRight);
    // Black would show at once if the setter led to a drawing, so equal images mean that the
    // surface was left alone.
    tab.setBackColor(RGB(0, 0, 0)); // no drawing follows
    EXPECT_EQ(image(), top);
    tab.setAlignment(tBottom);
    // Selecting the other tab would move the opening and the outline, which makes it a second
    // probe for the same rule.
    tab.setSelectedTab(2);
    EXPECT_EQ(image(), top);
}

TEST_F(DrawTabTopTest, TheSurfaceShowsTheDrawing)
{
    placeTwoTabs();
    const QImage shown = tab.renderImage();
    EXPECT_EQ(shown.pixel(0, 60), image().pixel(0, 60));
    EXPECT_EQ(shown.pixel(150, 10), image().pixel(150, 10));
}

TEST_F(DrawTabTopTest, ALongCaptionBreaksWithinItsTabAndRisesToStayCentred)
{
    placeTwoTabs();
    // Leaves room for two lines of text.
    tab.setTabHeight(40);
    tab.setTabCaption(2, QStringLiteral("Disque de données"));
    DeviceContext probe(QSize(10, 10));
    probe.setFont(tab.Font().toQFont());
    const QFontMetrics metrics(probe.font(), &probe.image());
    const int lineHeight = metrics.ascent() + metrics.descent();
    // The test makes sense only if the caption is wider than its tab of 90, as it would not break
    // otherwise.
    ASSERT_GT(metrics.horizontalAdvance(QStringLiteral("Disque de données")), 90);
    // Centred on two lines instead of one: with a line height of 14 the text starts at 6, where a
    // single line would start at 13.
    const int dy = int(std::nearbyint((40 - 2 * lineHeight) / 2.0));
    const Rect caption = extentOf(image(), fore, {114, 0, 205, 42});
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_GE(caption.top, 2 + dy);
    // The ink reaches below the first line, which proves the break.
    EXPECT_GT(caption.bottom, 2 + dy + lineHeight); // a second line
    EXPECT_LE(caption.bottom, 2 + dy + 2 * lineHeight);
}

TEST_F(DrawTabTopTest, TheHotColourTakesEffectAtTheNextDrawing)
{
    placeTwoTabs();
    tab.setTabCaption(2, QStringLiteral("Deux"));
    moveTo({150, 10});
    // Taken while tab 2 is hot, so the caption already shows the old hot colour.
    const QImage before = image().copy();
    // The setter only stores the colour. The surface stays as it is until DrawTab() below paints
    // it anew.
    tab.setForeColorHot(RGB(200, 0, 0));
    EXPECT_EQ(image(), before);
    tab.DrawTab();
    EXPECT_FALSE(extentOf(image(), RGB(200, 0, 0), {114, 0, 205, 24}).isEmpty());
    moveTo({400, 10});
}
