#include "common/cSysImageList.h"

#include "platform/forms/Color.h"
#include "platform/shell/SystemImageList.h"
#include "tests/shell/IconTheme.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

using common::cSysImageList;
using common::StdPicture;
using platform::runtime::Variant;
namespace rt = platform::runtime;
namespace shell = platform::shell;
using testicons::mix;
using testicons::near;

namespace {

QColor palette(QPalette::ColorRole role) { return QGuiApplication::palette().color(QPalette::Active, role); }

QImage white()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

int32_t knownIcons() { return shell::SystemImageList::get(shell::IconSize::Small).count(); }

} // namespace

class SysImageListTest : public testsupport::TestEnvironment {
protected:
    SysImageListTest()
    {
        list.setIconSizeX(16);
        list.setIconSizeY(16);
        list.Create();
    }

    // Draws the icon of a key at (8, 8) on a white page.
    QImage drawn(const Variant &key, bool selected, bool cut, bool disabled,
                 rt::OleColor dither = rt::vbWindowBackground, int32_t external = 0) const
    {
        QImage image = white();
        QPainter painter(&image);
        list.DrawImage(key, painter, 8, 8, selected, cut, disabled, dither, external);
        painter.end();
        return image;
    }

    cSysImageList list;
};

TEST(SysImageList, StartsWithoutAListAt16Pixels)
{
    cSysImageList list;
    EXPECT_EQ(list.IconSizeX(), 16);
    EXPECT_EQ(list.IconSizeY(), 16);
    EXPECT_EQ(list.hIml(), 0);
    EXPECT_TRUE(list.ItemPicture(QStringLiteral("a.txt")).isNothing());
    EXPECT_TRUE(list.ItemCopyOfIcon(QStringLiteral("a.txt")).isNull());
    EXPECT_TRUE(list.ImagePictureStrip({QStringLiteral("a.txt")}, rt::vbWhite).isNothing());
}

TEST_F(SysImageListTest, SmallListBelow32PixelsLargeFrom32)
{
    const int32_t small = shell::SystemImageList::get(shell::IconSize::Small).handle();
    const int32_t large = shell::SystemImageList::get(shell::IconSize::Large).handle();
    EXPECT_EQ(list.hIml(), small);
    for (const auto &[size, handle] : {std::pair{31, small}, std::pair{32, large}, std::pair{48, large}, std::pair{16, small}}) {
        list.setIconSizeX(size);
        EXPECT_TRUE(list.Create()) << size;
        EXPECT_EQ(list.hIml(), handle) << size;
    }
    list.Destroy();
    EXPECT_EQ(list.hIml(), 0);
    list.Clear();
    EXPECT_EQ(list.hIml(), small);
}

TEST_F(SysImageListTest, ANumberIsAnIndexAlready)
{
    const int32_t before = knownIcons();
    const std::pair<Variant, int32_t> cases[] = {{Variant(int32_t(12)), 12}, {Variant(QStringLiteral("12")), 12},
                                                 {Variant(int16_t(3)), 3},   {Variant(QStringLiteral(" 7 ")), 7},
                                                 {Variant(2.0), 2},          {Variant(int32_t(-1)), -1}};
    for (const auto &[key, index] : cases)
        EXPECT_EQ(list.ItemIndex(key), index) << key.toString().toStdString();
    EXPECT_EQ(knownIcons(), before);
}

TEST_F(SysImageListTest, ByTheFileOrByItsExtension)
{
    const QString notes = writeFile(QStringLiteral("notes"), "Du texte, rien que du texte.\n");
    const int32_t text = list.ItemIndex(QStringLiteral("x.txt"));
    EXPECT_NE(text, 0);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("/pas/de/fichier/ici.txt")), text);
    EXPECT_EQ(list.ItemIndex(notes, false), 0);
    EXPECT_EQ(list.ItemIndex(notes, true), text);
    // The shell cannot look at a missing file: index 0, which still has a picture.
    EXPECT_EQ(list.ItemIndex(scratch(QStringLiteral("absent.png")), true), 0);
    EXPECT_FALSE(list.ItemPicture(0).isNothing());
}

TEST_F(SysImageListTest, PicturesAreIconsOfTheListsSize)
{
    const StdPicture picture = list.ItemPicture(QStringLiteral("photo.png"));
    ASSERT_FALSE(picture.isNothing());
    EXPECT_EQ(picture.type, StdPicture::Icon);
    EXPECT_EQ(picture.pixmap.size(), QSize(16, 16));
    EXPECT_TRUE(near(picture.pixmap.toImage().pixelColor(15, 15), testicons::imageColour));

    list.setIconSizeX(32);
    list.Create();
    EXPECT_EQ(list.ItemPicture(QStringLiteral("photo.png")).pixmap.size(), QSize(32, 32));
    const QPixmap copy = list.ItemCopyOfIcon(QStringLiteral("photo.png"));
    EXPECT_EQ(copy.size(), QSize(32, 32));
    EXPECT_EQ(copy.toImage(), list.ItemPicture(QStringLiteral("photo.png")).pixmap.toImage());
}

TEST_F(SysImageListTest, NoPictureForAnIndexOutsideTheList)
{
    for (const Variant &key : {Variant(int32_t(-1)), Variant(int32_t(knownIcons())), Variant(int32_t(100000))}) {
        EXPECT_TRUE(list.ItemPicture(key).isNothing()) << key.toString().toStdString();
        EXPECT_TRUE(list.ItemCopyOfIcon(key).isNull()) << key.toString().toStdString();
        EXPECT_EQ(drawn(key, false, false, false), white()) << key.toString().toStdString();
    }
}

TEST_F(SysImageListTest, TheStripHoldsTheIconsSideBySide)
{
    const QString folder = scratch(QStringLiteral("Dossier"));
    QDir().mkpath(folder);
    QImage png(4, 4, QImage::Format_ARGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(scratch(QStringLiteral("b.png")), "PNG"));
    const std::vector<Variant> keys{writeFile(QStringLiteral("a.txt"), "texte\n"), scratch(QStringLiteral("b.png")), folder};
    for (int32_t width : {16, 20}) {
        list.setIconSizeX(width);
        const StdPicture strip = list.ImagePictureStrip(keys, rt::RGB(255, 255, 0), true);
        ASSERT_FALSE(strip.isNothing()) << width;
        EXPECT_EQ(strip.type, StdPicture::Bitmap);
        EXPECT_EQ(strip.pixmap.size(), QSize(3 * width, 16));
        const QImage image = strip.pixmap.toImage();
        const QColor colours[] = {testicons::textColour, testicons::imageColour, testicons::folderColour};
        for (int position = 0; position < 3; ++position) {
            EXPECT_TRUE(near(image.pixelColor(position * width + 15, 15), colours[position])) << position;
            // The icons' transparent quarter shows the back colour.
            EXPECT_TRUE(near(image.pixelColor(position * width + 1, 1), QColor(255, 255, 0))) << position;
        }
    }
}

TEST_F(SysImageListTest, StripsThatCannotBeMade)
{
    EXPECT_TRUE(list.ImagePictureStrip({}, rt::vbWhite).isNothing());
    list.setIconSizeX(0);
    EXPECT_TRUE(list.ImagePictureStrip({QStringLiteral("a.txt")}, rt::vbWhite).isNothing());
}

TEST_F(SysImageListTest, StripBackColours)
{
    const std::pair<rt::OleColor, QColor> cases[] = {{rt::RGB(1, 2, 3), QColor(1, 2, 3)},
                                                     {rt::vbButtonFace, palette(QPalette::Button)},
                                                     {rt::OleColor(0x80000099), palette(QPalette::Base)},
                                                     {rt::OleColor(0x01000005), palette(QPalette::Base)}};
    for (const auto &[back, colour] : cases) {
        const QImage image = list.ImagePictureStrip({QStringLiteral("a.txt")}, back).pixmap.toImage();
        EXPECT_TRUE(near(image.pixelColor(0, 0), colour)) << std::hex << back;
    }
}

TEST_F(SysImageListTest, DrawingStyles)
{
    const QColor blue(0, 0, 255);
    struct Case {
        const char *what;
        bool selected, cut, disabled;
        rt::OleColor dither;
        QColor expected;
    };
    const Case cases[] = {
        {"normal", false, false, false, rt::vbWindowBackground, testicons::textColour},
        {"selected", true, false, false, rt::vbWindowBackground, mix(testicons::textColour, palette(QPalette::Highlight), 0.5)},
        {"cut", false, true, false, rt::vbBlue, mix(testicons::textColour, blue, 0.5)},
        {"cut and selected", true, true, false, rt::vbBlue, mix(testicons::textColour, blue, 0.5)},
        {"cut, no colour", false, true, false, rt::OleColor(0x7F000000), mix(testicons::textColour, palette(QPalette::Base), 0.5)},
        {"cut and disabled", false, true, true, rt::vbBlue, mix(testicons::textColour, blue, 0.5)},
    };
    for (const Case &c : cases) {
        const QImage image = drawn(QStringLiteral("x.txt"), c.selected, c.cut, c.disabled, c.dither);
        EXPECT_TRUE(near(image.pixelColor(8 + 15, 8 + 15), c.expected)) << c.what;
        EXPECT_EQ(image.pixelColor(8 + 1, 8 + 1), QColor(Qt::white)) << c.what;
        EXPECT_EQ(image.pixelColor(8 + 16, 8 + 15), QColor(Qt::white)) << c.what;
    }
}

TEST_F(SysImageListTest, DisabledIsGreyAtTheClassIconSize)
{
    list.setIconSizeX(24);
    list.setIconSizeY(24);
    const QImage image = drawn(QStringLiteral("x.txt"), false, false, true);
    const QColor grey = image.pixelColor(8 + 22, 8 + 22);
    EXPECT_FALSE(near(grey, Qt::white));
    EXPECT_FALSE(near(grey, testicons::textColour));
    EXPECT_LE(std::abs(grey.red() - grey.green()), 8) << grey.name().toStdString();
    EXPECT_LE(std::abs(grey.red() - grey.blue()), 8) << grey.name().toStdString();
    EXPECT_EQ(image.pixelColor(8 + 24, 8 + 22), QColor(Qt::white));
}

TEST_F(SysImageListTest, DrawingFromAnotherList)
{
    const int32_t large = shell::SystemImageList::get(shell::IconSize::Large).handle();
    const QImage image = drawn(QStringLiteral("x.txt"), false, false, false, rt::vbWindowBackground, large);
    EXPECT_TRUE(near(image.pixelColor(8 + 31, 8 + 31), testicons::textColour));
    EXPECT_EQ(drawn(QStringLiteral("x.txt"), false, false, false, rt::vbWindowBackground, 77), white());
}

TEST_F(SysImageListTest, NothingDrawnWithoutAList)
{
    list.Destroy();
    for (const auto &[selected, cut, disabled] : {std::tuple{false, false, false}, std::tuple{true, false, false},
                                                  std::tuple{false, true, false}, std::tuple{false, false, true}})
        EXPECT_EQ(drawn(QStringLiteral("x.txt"), selected, cut, disabled), white());
}

TEST(SysImageList, TranslateColor)
{
    const std::pair<rt::OleColor, int32_t> cases[] = {
        {rt::RGB(10, 20, 30), rt::RGB(10, 20, 30)},
        {rt::vbHighlight, platform::forms::toOleColor(palette(QPalette::Highlight))},
        {rt::vbWindowBackground, platform::forms::toOleColor(palette(QPalette::Base))},
        {rt::OleColor(0x80000099), -1},
        {rt::OleColor(0x01000005), -1},
        {rt::OleColor(-1), -1},
    };
    for (const auto &[colour, rgb] : cases)
        EXPECT_EQ(cSysImageList::TranslateColor(colour), rgb) << std::hex << colour;
}

TEST(SysImageList, PicturesOwnWhatTheyAreGiven)
{
    QPixmap pixels(4, 4);
    pixels.fill(Qt::red);
    EXPECT_EQ(cSysImageList::IconToPicture(pixels).type, StdPicture::Icon);
    EXPECT_EQ(cSysImageList::BitmapToPicture(pixels).type, StdPicture::Bitmap);
    EXPECT_TRUE(cSysImageList::IconToPicture(QPixmap()).isNothing());
    EXPECT_TRUE(cSysImageList::BitmapToPicture(QPixmap()).isNothing());
    EXPECT_EQ(cSysImageList::BitmapToPicture(QPixmap()).type, StdPicture::None);
}

TEST(SysImageList, SystemColourDepth)
{
    EXPECT_EQ(cSysImageList().SystemColourDepth(), shell::displayColourDepth());
}
