#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

// Pages of a wizard: containers moved into view at Top 990, parked at -20000.
class Pages : public Form {
public:
    Pages()
    {
        move(0, 0, 10755, 7605);
        for (int index : {0, 1, 2, 40}) {
            Label &page = add<Label>(QStringLiteral("Page"), index);
            page.move(900, 99000, 8925, 6585);
        }
    }
};

class GeometryTest : public testsupport::TestEnvironment {};

} // namespace

TEST_F(GeometryTest, TwipsReadBackExactlyAndPixelsAreDerived)
{
    Form form;
    Label &label = form.add<Label>(QStringLiteral("Label1"));
    struct Case {
        double left, top, width, height;
    };
    for (const Case &c : {Case{1800, 2520, 6540, 435}, Case{7, 8, 1, 29}, Case{-20000, 45000, 0, 100000}}) {
        label.move(c.left, c.top, c.width, c.height);
        EXPECT_EQ(label.left(), c.left);
        EXPECT_EQ(label.top(), c.top);
        EXPECT_EQ(label.width(), c.width);
        EXPECT_EQ(label.height(), c.height);
        const QRect pixels = label.widget()->geometry();
        EXPECT_EQ(pixels.x(), toPixelsX(c.left));
        EXPECT_EQ(pixels.y(), toPixelsY(c.top));
        EXPECT_EQ(pixels.width(), toPixelsX(c.width));
    }
    EXPECT_EQ(toPixelsX(1800), 120); // 15 twips a pixel at 96 dpi
    EXPECT_EQ(toPixelsX(7), 0);
    EXPECT_EQ(toPixelsX(8), 1);
}

TEST_F(GeometryTest, AWidgetMovedFromOutsideCarriesItsTwipsAlong)
{
    Form form;
    TextBox &box = form.add<TextBox>(QStringLiteral("Text1"));
    box.move(315, 1170, 6225, 285);
    form.show();
    box.widget()->move(30, 40);
    EXPECT_EQ(box.left(), 450);
    EXPECT_EQ(box.top(), 600);
    EXPECT_EQ(box.width(), 6225); // untouched values stay as set
    form.unload();
}

TEST_F(GeometryTest, TheClientAreaIsTheOuterSizeLessTheUsualFrame)
{
    struct Case {
        int borderStyle;
        QMargins frame;
    };
    for (const Case &c : {Case{vbBSNone, {}}, Case{vbFixedSingle, {3, 26, 3, 3}}, Case{vbFixedDialog, {3, 26, 3, 3}},
                          Case{vbSizable, {4, 27, 4, 4}}, Case{vbFixedToolWindow, {3, 20, 3, 3}},
                          Case{vbSizableToolWindow, {4, 21, 4, 4}}}) {
        Form form;
        form.setBorderStyle(c.borderStyle);
        form.setClientSize(6900, 2490);
        EXPECT_EQ(form.frameMetrics(), c.frame) << c.borderStyle;
        EXPECT_EQ(form.width(), 6900 + 15 * (c.frame.left() + c.frame.right())) << c.borderStyle;
        EXPECT_EQ(form.height(), 2490 + 15 * (c.frame.top() + c.frame.bottom())) << c.borderStyle;
        EXPECT_EQ(form.scaleWidth(), 6900) << c.borderStyle;
        EXPECT_EQ(form.scaleHeight(), 2490) << c.borderStyle;
        EXPECT_EQ(form.widget()->size(), QSize(460, 166)) << c.borderStyle;
        // A window manager's frame of another size changes nothing inside.
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.widget()->size(), QSize(460, 166)) << c.borderStyle;
        EXPECT_EQ(form.scaleHeight(), 2490) << c.borderStyle;
        form.unload();
    }
}

TEST_F(GeometryTest, ParkedPagesStayVisibleOutOfView)
{
    Pages form;
    form.show();
    auto pages = form.controlArray<Label>(QStringLiteral("Page"));
    for (Label &page : pages)
        page.setTop(-20000);
    pages(1).setTop(990);
    for (Label &page : pages) {
        EXPECT_TRUE(page.visible());
        EXPECT_TRUE(page.widget()->isVisible());
        const bool inView = form.widget()->rect().intersects(page.widget()->geometry());
        EXPECT_EQ(inView, page.index() == 1) << page.index();
    }
    EXPECT_EQ(pages(0).top(), -20000);
    EXPECT_EQ(pages(1).top(), 990);
    form.unload();
}

TEST_F(GeometryTest, FormGeometryAndScaleInPixels)
{
    Form form;
    form.setBorderStyle(vbBSNone);
    form.setStartUpPosition(vbStartUpManual);
    form.move(1500, 3000, 4440, 4605);
    form.setScaleMode(vbPixels);
    form.show();
    EXPECT_EQ(form.scaleWidth(), 296);
    EXPECT_EQ(form.scaleHeight(), 307);
    EXPECT_EQ(form.widget()->pos(), QPoint(100, 200));
    EXPECT_EQ(form.widget()->size(), QSize(296, 307));
    EXPECT_EQ(form.left(), 1500);
    form.setScaleMode(vbTwips);
    EXPECT_EQ(form.scaleWidth(), 4440);
    form.unload();

    Form centred; // centred on the screen's work area at its first show
    centred.setStartUpPosition(vbStartUpScreen);
    centred.move(0, 0, 4440, 4605);
    centred.show();
    const QRect area = centred.widget()->screen()->availableGeometry();
    QCoreApplication::processEvents(); // the frame arrives: the outer size stays as set
    const QRect frame = centred.widget()->frameGeometry();
    // The client area is the outer size less a sizable window's usual frame,
    // whatever frame the window system draws around it.
    EXPECT_EQ(centred.frameMetrics(), QMargins(4, 27, 4, 4));
    EXPECT_EQ(centred.widget()->size(), QSize(296 - 8, 307 - 31));
    EXPECT_EQ(centred.scaleHeight(), (307 - 31) * 15);
    EXPECT_EQ(centred.width(), 4440);
    EXPECT_EQ(frame.topLeft(), QPoint(area.x() + (area.width() - 296) / 2, area.y() + (area.height() - 307) / 2));
    EXPECT_EQ(centred.left(), toTwipsX(centred.widget()->frameGeometry().x()));
    centred.unload();
}
