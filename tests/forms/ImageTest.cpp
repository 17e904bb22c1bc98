#include "platform/forms/Form.h"
#include "platform/forms/Image.h"

#include "platform/runtime/Error.h"

#include "tests/forms/ErrorNumber.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class ImageTest : public testsupport::TestEnvironment {
protected:
    QString logoFile()
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = scratch(QStringLiteral("logo.png"));
        image.save(path);
        return path;
    }
};

} // namespace

TEST_F(ImageTest, WithoutStretchTheControlTakesThePictureSize)
{
    Form form;
    Image &image = form.add<Image>(QStringLiteral("Image1"));
    image.move(0, 0, 735, 975);
    image.setPicture(LoadPicture(logoFile()));
    EXPECT_EQ(image.width(), 300);
    EXPECT_EQ(image.height(), 150);
    EXPECT_EQ(image.picture().type(), vbPicTypeBitmap);
    EXPECT_NEAR(image.picture().himetricSize().width(), 529.2, 0.1); // HiMetric of 20 pixels at 96 dpi
}

TEST_F(ImageTest, StretchedPicturesFillTheControl)
{
    Form form;
    Image &image = form.add<Image>(QStringLiteral("Image1"));
    image.setStretch(true);
    image.move(0, 0, 735, 975);
    image.setPicture(LoadPicture(logoFile()));
    EXPECT_EQ(image.width(), 735);
    form.show();
    const QImage shown = image.widget()->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(49, 65));
    EXPECT_EQ(QColor(shown.pixel(48, 64)), QColor(Qt::red));
    form.unload();
}

TEST_F(ImageTest, ClickAndMouseDownInTwips)
{
    Form form;
    Image &image = form.add<Image>(QStringLiteral("Image1"));
    image.setStretch(true);
    image.move(0, 0, 735, 975);
    int clicks = 0;
    std::vector<double> downs;
    image.onClick = [&] { ++clicks; };
    image.onMouseDown = [&](int button, int shift, double x, double y) {
        downs.insert(downs.end(), {double(button), double(shift), x, y});
    };
    form.show();
    std::vector<double> moves;
    image.onMouseMove = [&](int, int, double x, double y) { moves.insert(moves.end(), {x, y}); };
    QMouseEvent hover(QEvent::MouseMove, QPointF(4, 6), image.widget()->mapToGlobal(QPointF(4, 6)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(image.widget(), &hover);
    QTest::mouseClick(image.widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    EXPECT_EQ(clicks, 1);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(std::vector<double>(moves.begin(), moves.begin() + 2), (std::vector<double>{60, 90}));
    EXPECT_TRUE(image.widget()->hasMouseTracking()); // moves arrive with no button down
    EXPECT_EQ(downs, (std::vector<double>{vbLeftButton, vbShiftMask, 150, 300}));
    form.unload();
}

TEST_F(ImageTest, AnIconFileLoadsAsAnIconWhateverItsName)
{
    QImage pixels(16, 16, QImage::Format_ARGB32);
    pixels.fill(Qt::blue);
    const QString path = scratch(QStringLiteral("onglet.bmp"));
    ASSERT_TRUE(pixels.save(path, "ICO"));
    const Picture icon = LoadPicture(path);
    EXPECT_EQ(icon.type(), vbPicTypeIcon);
    EXPECT_EQ(icon.Width(), 423); // 16 pixels at 96 dpi
    EXPECT_NE(icon.handle(), 0);
    EXPECT_EQ(icon, Picture(icon.image(), vbPicTypeIcon));
    EXPECT_FALSE(icon == Picture(icon.image()));
    EXPECT_EQ(LoadPicture(logoFile()).type(), vbPicTypeBitmap);
}

TEST_F(ImageTest, MissingAndBrokenPictureFiles)
{
    EXPECT_EQ(testsupport::errorNumberOf([&] { LoadPicture(scratch(QStringLiteral("none.png"))); }), 53);
    EXPECT_EQ(testsupport::errorNumberOf([&] { LoadPicture(writeFile(QStringLiteral("broken.png"), "not a picture")); }), 481);
    EXPECT_TRUE(LoadPicture().isNothing());
}
