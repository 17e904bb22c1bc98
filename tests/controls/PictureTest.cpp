#include "platform/controls/Parts.h"
#include "platform/forms/Picture.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>

using namespace platform::controls;
using platform::forms::Picture;
using platform::runtime::RGB;
using platform::runtime::Error;

class PictureTest : public testsupport::TestEnvironment {
protected:
    int32_t loadError(const QString &path)
    {
        try {
            Picture::load(path);
        } catch (const Error &error) {
            return error.number();
        }
        return 0;
    }
};

TEST_F(PictureTest, PictureFilesLoadByContentAndBadOnesRaiseTheRuntimeErrors)
{
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // The name says GIF; the content decides.
    const Picture loaded = Picture::load(writeFile(QStringLiteral("tab.gif"), bmp));
    EXPECT_EQ(loaded.pixelWidth(), 5);
    EXPECT_EQ(loaded.Height(), 106);
    EXPECT_TRUE(Picture::load({}).isNothing());
    EXPECT_EQ(loadError(writeFile(QStringLiteral("notes.bmp"), "not a picture")), 481);
    EXPECT_EQ(loadError(scratch(QStringLiteral("missing.bmp"))), 53);
}

TEST_F(PictureTest, TheCanvasKeepsItsDrawingWhenResizedAndClearsToItsBackColour)
{
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    PictureBox canvas(300, 150, RGB(255, 255, 255));
    ASSERT_EQ(canvas.canvas().size(), QSize(20, 10));
    canvas.PaintPicture(Picture(red), 15, 15, 60, 30); // stretched to 4 x 2 pixels at (1, 1)
    EXPECT_EQ(canvas.canvas().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(canvas.canvas().pixelColor(4, 2), QColor(Qt::red));
    EXPECT_EQ(canvas.canvas().pixelColor(5, 2), QColor(Qt::white));
    canvas.setWidth(600);
    EXPECT_EQ(canvas.canvas().size(), QSize(40, 10));
    EXPECT_EQ(canvas.canvas().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(canvas.canvas().pixelColor(30, 1), QColor(Qt::white));
    const Picture shown = canvas.Image();
    canvas.Cls();
    EXPECT_EQ(canvas.canvas().pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(shown.image().pixelColor(1, 1), QColor(Qt::red)); // the image taken before stays
    EXPECT_THROW(canvas.setWidth(-1), Error);
    canvas.setWidth(0);
    EXPECT_TRUE(canvas.Image().isNothing());
}
