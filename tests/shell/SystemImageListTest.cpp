/*
 * Exercises the lookup from a path to an icon index and the small and large image lists that the
 * index points into. The tests ask for an index by name alone or by looking at the file on disk,
 * then read pixels back from a list and compare them with the colours of the test theme. The lists
 * come from a static getter and are not reset here, so most expectations are relative: an index is
 * compared with another lookup or with the count taken just before. Index 0, the unknown type, is
 * the one fixed number.
 */
#include "IconTheme.h"

#include "platform/shell/SystemImageList.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <fcntl.h>
#include <unistd.h>

using namespace platform::shell;
using testicons::mix;
using testicons::near;

namespace {

// The path need not exist, as true makes the name alone decide. An empty result makes value()
// throw, which fails the test at once instead of comparing a made-up index.
int32_t indexByName(const QString &path) { return fileIconInfo(path, IconSize::Small, true).value().index; }

// With false the file itself is looked at, so an empty result is an ordinary outcome and is handed
// on for the tests to expect.
std::optional<int32_t> indexOfFile(const QString &path)
{
    const std::optional<FileIconInfo> info = fileIconInfo(path, IconSize::Small, false);
    return info ? std::optional<int32_t>(info->index) : std::nullopt;
}

// The colour of the icon's opaque part, read in its bottom right corner.
QColor colourOf(int32_t index, IconSize size = IconSize::Small)
{
    // The test icons have a transparent quarter at the top left, so the far corner is sure to be
    // opaque: pixel (15, 15) of a 16 x 16 icon.
    const QImage image = SystemImageList::get(size).pixmap(index).toImage();
    return image.pixelColor(image.width() - 1, image.height() - 1);
}

// At 40 x 40 there is room left around a 16-pixel icon at (10, 20) or a 24-pixel one at (4, 4), so
// pixels just outside the icon can be checked too.
QImage white(int width = 40, int height = 40)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

using SystemImageListTest = testsupport::TestEnvironment;

TEST_F(SystemImageListTest, UnknownTypeIsIndexZero)
{
    for (const char *name : {"sans_extension", "archive.zz9qq", ""})
        EXPECT_EQ(indexByName(QString::fromUtf8(name)), 0) << name;
    // Index 0 is a real entry with a picture of its own, not an error value.
    EXPECT_TRUE(near(colourOf(0), testicons::unknownColour));
}

TEST_F(SystemImageListTest, OneExtensionOneIndexWhereverTheFileIs)
{
    const int32_t text = indexByName(QStringLiteral("a.txt"));
    // The folders named here do not exist and D.TXT is in capitals: only the extension counts,
    // whatever its case.
    for (const char *name : {"b.txt", "/nowhere/at/all/c.txt", "D.TXT", "relative/e.txt"})
        EXPECT_EQ(indexByName(QString::fromUtf8(name)), text) << name;
    EXPECT_TRUE(near(colourOf(text), testicons::textColour));
}

TEST_F(SystemImageListTest, DistinctIconsTakeTheNextIndexInOrderOfFirstUse)
{
    const SystemImageList &list = SystemImageList::get(IconSize::Small);
    struct Case {
        const char *name;
        QColor colour;
    };
    const Case cases[] = {{"photo.png", testicons::imageColour},
                          {"notes.txt", testicons::textColour},
                          {"main.cpp", testicons::genericTextColour},
                          {"photo2.png", testicons::imageColour}};
    QList<int32_t> seen;
    for (const Case &c : cases) {
        // Read before the lookup, which may add an icon. With 3 icons in the list, a new one must
        // get index 3 and bring the count to 4, while a known one gets 0, 1 or 2. Either outcome
        // is accepted, since an earlier test may have loaded the icon already.
        const int32_t before = list.count();
        const int32_t index = indexByName(QString::fromUtf8(c.name));
        if (index == before)
            EXPECT_EQ(list.count(), before + 1) << c.name;
        else
            EXPECT_LT(index, before) << c.name << ": a new icon must take the next free index";
        EXPECT_TRUE(near(colourOf(index), c.colour)) << c.name;
        seen.append(index);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
    // The second .png must find the icon of the first instead of adding another.
    EXPECT_EQ(seen[3], seen[0]);
    // Two types drawn with the same theme icon share it.
    EXPECT_EQ(indexByName(QStringLiteral("script.py")), seen[2]);
}

TEST_F(SystemImageListTest, TypesTheThemeCannotDrawTakeThePlainFileIcon)
{
    const int32_t archive = indexByName(QStringLiteral("a.zip"));
    // Unlike types share one index here, and the next lines show that this fallback is neither the
    // unknown-type entry 0 nor the text icon.
    EXPECT_EQ(indexByName(QStringLiteral("b.pdf")), archive);
    EXPECT_NE(archive, 0);
    EXPECT_NE(archive, indexByName(QStringLiteral("c.txt")));
    EXPECT_FALSE(SystemImageList::get(IconSize::Small).pixmap(archive).isNull());
}

TEST_F(SystemImageListTest, TheFileItselfOrItsNameAlone)
{
    // Neither this file nor the picture has an extension, so by name both are unknown and only
    // their contents can tell them apart.
    const QString notes = writeFile(QStringLiteral("notes"), "Une ligne de texte.\n");
    QImage png(4, 4, QImage::Format_ARGB32);
    png.fill(Qt::red);
    const QString picture = scratch(QStringLiteral("image"));
    // The format has to be named, because save() otherwise takes it from the suffix and this path
    // has none.
    ASSERT_TRUE(png.save(picture, "PNG"));

    EXPECT_EQ(indexByName(notes), 0);
    EXPECT_EQ(indexOfFile(notes), indexByName(QStringLiteral("x.txt")));
    EXPECT_EQ(indexByName(picture), 0);
    EXPECT_EQ(indexOfFile(picture), indexByName(QStringLiteral("x.png")));
}

TEST_F(SystemImageListTest, AMissingFileHasNoIconOfItsOwn)
{
    EXPECT_FALSE(indexOfFile(scratch(QStringLiteral("absent.txt"))));
    EXPECT_FALSE(indexOfFile(QString()));
    // The same absent path still gets the text icon when only its name is used.
    EXPECT_EQ(indexByName(scratch(QStringLiteral("absent.txt"))), indexByName(QStringLiteral("x.txt")));
}

TEST_F(SystemImageListTest, AFolderLookedAtIsAFolder)
{
    const QString folder = scratch(QStringLiteral("Photos"));
    QDir().mkpath(folder);
    const std::optional<int32_t> index = indexOfFile(folder);
    // Stops the test here, as the next line dereferences the optional.
    ASSERT_TRUE(index);
    EXPECT_TRUE(near(colourOf(*index), testicons::folderColour));
    // A trailing slash must not change the answer.
    EXPECT_EQ(indexOfFile(folder + QLatin1Char('/')), index);
    // By its name alone a folder is a file of unknown type.
    EXPECT_EQ(indexByName(folder), 0);
}

TEST_F(SystemImageListTest, StrangeFileNames)
{
    const int32_t text = indexByName(QStringLiteral("x.txt"));
    // These names would break if they were read as options, shell text, escapes or wildcards, or
    // if blanks and line ends were trimmed. All end in .txt and the files hold text, so both ways
    // of looking must agree.
    for (const char *name : {"-n.txt", "--help.txt", "  blancs  au bord  .txt", "guillemets \"'$(echo x)`.txt",
                             "retour\nà la ligne.txt", "anti\\oblique.txt", "accentué éèà.txt", "*?[].txt"}) {
        const QString path = writeFile(QString::fromUtf8(name), "du texte\n");
        EXPECT_EQ(indexByName(path), text) << name;
        EXPECT_EQ(indexOfFile(path), text) << name;
    }
}

TEST_F(SystemImageListTest, ANameThatIsNotUtf8)
{
    // The bytes FF and FE never occur in valid UTF-8, so the file is created with open() from raw
    // bytes instead of through a QString.
    const QByteArray bytes = QFile::encodeName(scratch()) + "/octets \xff\xfe invalides.txt";
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Decoding replaces the invalid bytes, so this path encodes back to a different name, under
    // which no file exists.
    const QString path = QFile::decodeName(bytes);
    // The name's extension still says what the file is; the file itself cannot be
    // reached through a name that lost its bytes, and that costs no more than its own icon.
    EXPECT_EQ(indexByName(path), indexByName(QStringLiteral("x.txt")));
    EXPECT_FALSE(indexOfFile(path));
}

TEST_F(SystemImageListTest, TwoListsOneNumbering)
{
    SystemImageList &small = SystemImageList::get(IconSize::Small);
    SystemImageList &large = SystemImageList::get(IconSize::Large);
    EXPECT_NE(small.handle(), large.handle());
    for (int32_t handle : {small.handle(), large.handle()})
        EXPECT_TRUE(handle != 0 && handle != -1);
    // The very same object must come back, so addresses are compared.
    EXPECT_EQ(SystemImageList::fromHandle(small.handle()), &small);
    EXPECT_EQ(SystemImageList::fromHandle(large.handle()), &large);
    // Handles that belong to no list must give a null pointer.
    for (int32_t handle : {0, -1, 3})
        EXPECT_EQ(SystemImageList::fromHandle(handle), nullptr) << handle;

    const std::optional<FileIconInfo> inSmall = fileIconInfo(QStringLiteral("a.png"), IconSize::Small, true);
    const std::optional<FileIconInfo> inLarge = fileIconInfo(QStringLiteral("a.png"), IconSize::Large, true);
    ASSERT_TRUE(inSmall && inLarge);
    EXPECT_EQ(inSmall->imageList, small.handle());
    EXPECT_EQ(inLarge->imageList, large.handle());
    // One index serves both sizes, and the handle alone says which list to read it from. The equal
    // counts below show that the two lists grow together.
    EXPECT_EQ(inSmall->index, inLarge->index);
    EXPECT_EQ(small.pixmap(inSmall->index).size(), QSize(16, 16));
    EXPECT_EQ(large.pixmap(inLarge->index).size(), QSize(32, 32));
    EXPECT_EQ(small.count(), large.count());
}

TEST_F(SystemImageListTest, IndexesOutsideTheListHaveNoIcon)
{
    const SystemImageList &list = SystemImageList::get(IconSize::Small);
    // The count is the first index past the end, as valid ones run from 0 to count - 1.
    for (int32_t index : {-1, list.count(), 100000}) {
        EXPECT_TRUE(list.icon(index).isNull()) << index;
        EXPECT_TRUE(list.pixmap(index).isNull()) << index;
        QImage image = white();
        QPainter painter(&image);
        list.draw(index, painter, 0, 0, ILD_TRANSPARENT);
        // Painting must be finished before the image is read and compared.
        painter.end();
        EXPECT_EQ(image, white()) << index;
    }
}

TEST_F(SystemImageListTest, DrawingStyles)
{
    const SystemImageList &list = SystemImageList::get(IconSize::Small);
    const int32_t text = indexByName(QStringLiteral("x.txt"));
    // The last case passes an invalid blend colour, for which the system highlight is expected to
    // stand in.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    struct Case {
        unsigned style;
        QColor blend;
        QColor expected;
    };
    const Case cases[] = {
        {ILD_NORMAL, {}, testicons::textColour},
        {ILD_TRANSPARENT, {}, testicons::textColour},
        {ILD_TRANSPARENT | ILD_BLEND50, QColor(0, 0, 255), mix(testicons::textColour, QColor(0, 0, 255), 0.5)},
        {ILD_TRANSPARENT | ILD_BLEND25, QColor(0, 0, 255), mix(testicons::textColour, QColor(0, 0, 255), 0.25)},
        {ILD_TRANSPARENT | ILD_BLEND50, {}, mix(testicons::textColour, highlight, 0.5)},
    };
    for (const Case &c : cases) {
        QImage image = white();
        QPainter painter(&image);
        list.draw(text, painter, 10, 20, c.style, c.blend);
        painter.end();
        // Drawn at (10, 20), the 16 x 16 icon covers columns 10 to 25 and rows 20 to 35. Both (22,
        // 32) and (25, 35) lie in its opaque part.
        EXPECT_TRUE(near(image.pixelColor(10 + 12, 20 + 12), c.expected)) << c.style;
        EXPECT_TRUE(near(image.pixelColor(10 + 15, 20 + 15), c.expected)) << c.style;
        // Through the mask: the icon's transparent quarter leaves the page as it was.
        EXPECT_EQ(image.pixelColor(10 + 2, 20 + 2), QColor(Qt::white)) << c.style;
        // Nothing outside the icon.
        EXPECT_EQ(image.pixelColor(10 + 16, 20 + 12), QColor(Qt::white)) << c.style;
        // Column 9 is the last one before the icon, as column 26 above is the first one after it.
        EXPECT_EQ(image.pixelColor(9, 20 + 12), QColor(Qt::white)) << c.style;
    }
}

TEST_F(SystemImageListTest, DisabledIconsAreGreyAtTheSizeAsked)
{
    const int32_t text = indexByName(QStringLiteral("x.txt"));
    QImage image = white();
    QPainter painter(&image);
    // A 16-pixel icon is asked for at 24 x 24, so it must be scaled to fill columns and rows 4 to
    // 27. The pixel read below, (26, 26), would stay white if the icon kept its own size and ended
    // at 19.
    drawDisabledIcon(painter, 4, 4, QSize(24, 24), SystemImageList::get(IconSize::Small).icon(text));
    painter.end();
    const QColor drawn = image.pixelColor(4 + 22, 4 + 22);
    EXPECT_FALSE(near(drawn, testicons::textColour));
    EXPECT_FALSE(near(drawn, Qt::white));
    // Grey means three nearly equal channels; a difference of up to 8 is allowed for rounding and
    // scaling.
    EXPECT_LE(std::abs(drawn.red() - drawn.green()), 8) << drawn.name().toStdString();
    EXPECT_LE(std::abs(drawn.red() - drawn.blue()), 8) << drawn.name().toStdString();
    EXPECT_EQ(image.pixelColor(4 + 4, 4 + 4), QColor(Qt::white));
    // Column 28 is the first beyond the scaled icon.
    EXPECT_EQ(image.pixelColor(4 + 24, 4 + 22), QColor(Qt::white));
}

TEST(DisplayColourDepth, IsTheScreens)
{
    // primaryScreen() needs a running QGuiApplication, which main() creates before the tests
    // start.
    EXPECT_EQ(displayColourDepth(), QGuiApplication::primaryScreen()->depth());
    EXPECT_GT(displayColourDepth(), 0);
}
