#include "platform/controls/PropertyBag.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QPainter>

using namespace platform::controls;
using platform::forms::Picture;
using platform::forms::Font;
using platform::runtime::Error;

namespace {

Picture checkerPicture()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFF00FF00 : 0xFF102030);
    return Picture(image);
}

PropertyBag everyKind()
{
    Font font(QStringLiteral("Arial"), 9.75);
    font.setBold(true);
    font.setItalic(true);
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Max"), int32_t(250), int32_t(100));
    bag.WriteProperty(QStringLiteral("Enable"), true, false);
    bag.WriteProperty(QStringLiteral("TabText1"), QStringLiteral("R&&D \"été\"\n\\fin"));
    bag.WriteProperty(QStringLiteral("BackColor"), Value::color(0x80000012));
    bag.WriteProperty(QStringLiteral("Ratio"), 0.5);
    bag.WriteProperty(QStringLiteral("Whole"), 2.0);
    bag.WriteProperty(QStringLiteral("Font"), font);
    bag.WriteProperty(QStringLiteral("TabPicture1"), checkerPicture(), Picture());
    return bag;
}

} // namespace

class PropertyBagTest : public testsupport::TestEnvironment {};

TEST_F(PropertyBagTest, DefaultValuesAreNotStoredAndReadBackAsTheirDefault)
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Max"), int32_t(100), int32_t(100));
    bag.WriteProperty(QStringLiteral("Pause"), false, false);
    bag.WriteProperty(QStringLiteral("TabPicture1"), Picture(), Picture());
    bag.WriteProperty(QStringLiteral("Value"), int32_t(7), int32_t(0));
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("Value")});
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Max"), int32_t(100)).toLong(), 100);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("value"), int32_t(0)).toLong(), 7); // keys ignore case
    // Writing the default over a stored value removes it.
    bag.WriteProperty(QStringLiteral("Value"), int32_t(0), int32_t(0));
    EXPECT_TRUE(bag.isEmpty());
}

TEST_F(PropertyBagTest, EveryKindOfValueSurvivesTheTextForm)
{
    const PropertyBag bag = everyKind();
    const QString text = bag.toText();
    EXPECT_TRUE(text.contains(QStringLiteral("Max = 250\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Enable = True\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("BackColor = &H80000012&\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("BeginProperty Font\n")));
    const PropertyBag back = PropertyBag::fromText(text);
    EXPECT_EQ(back, bag);
    EXPECT_EQ(back.keys(), bag.keys());
    EXPECT_EQ(back.ReadProperty(QStringLiteral("Whole")).type(), Value::Type::Double);
    EXPECT_EQ(back.ReadProperty(QStringLiteral("TabText1")).toString(), QStringLiteral("R&&D \"été\"\n\\fin"));
    EXPECT_TRUE(back.ReadProperty(QStringLiteral("Font")).toFont().bold());
    EXPECT_EQ(back.ReadProperty(QStringLiteral("TabPicture1")).toPicture().image().pixel(1, 0), 0xFF00FF00u);
}

TEST_F(PropertyBagTest, UnreadableTextIsRefusedWithItsLine)
{
    const struct {
        const char *text;
        int line;
    } cases[] = {
        {"Max = 1\nValue 3\n", 2},
        {"Max = 1\nName = \"open\n", 2},
        {"Max = 1\nBeginProperty Font\n   Name = \"Arial\"\n", 2},
        {"Pic = Picture \"not a picture\"\n", 1},
        {"9Key = 1\n", 1},
        {"Max = 1x\n", 1},
    };
    for (const auto &c : cases) {
        try {
            PropertyBag::fromText(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text;
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), 380) << c.text;
            EXPECT_TRUE(error.description().contains(QStringLiteral("ligne %1").arg(c.line)))
                << c.text << " " << error.description().toStdString();
        }
    }
}

TEST_F(PropertyBagTest, KeysMustBeNames)
{
    PropertyBag bag;
    try {
        bag.WriteProperty(QStringLiteral("Tab Text"), int32_t(1));
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), 5);
    }
}

TEST_F(PropertyBagTest, DesignFileKeepsTheControlsOfAWindow)
{
    PropertyBag gauge;
    gauge.WriteProperty(QStringLiteral("Limit"), int32_t(91), int32_t(80));
    const QList<DesignEntry> entries{
        {QStringLiteral("Qorv7Bar.Qorv7CalcProgressBar"), QStringLiteral("Gauge"), gauge},
        {QStringLiteral("Qorv7Bar.Qorv7BarWait"), QStringLiteral("Wait"), everyKind()},
        {QStringLiteral("Qorv7Bar.Qorv7ProgressBar"), QStringLiteral("Empty"), PropertyBag()},
    };
    const QString path = scratch(QStringLiteral("FrmMain.design"));
    saveDesignFile(path, entries);
    EXPECT_EQ(loadDesignFile(path), entries);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Begin Qorv7Bar.Qorv7CalcProgressBar Gauge\n   Limit = 91\nEnd\n"));
}

TEST_F(PropertyBagTest, NamesTheTextFormCannotHoldAreRefusedBeforeAnythingIsWritten)
{
    const QString path = writeFile(QStringLiteral("FrmMain.design"), "Begin A.B C\nEnd\n");
    for (const DesignEntry &bad : {DesignEntry{QStringLiteral("Qorv7Bar.Qorv7ProgressBar"), QStringLiteral("Bar 1")},
                                   DesignEntry{QStringLiteral("Qorv7Bar Qorv7ProgressBar"), QStringLiteral("Bar1")},
                                   DesignEntry{QStringLiteral("Qorv7Bar."), QStringLiteral("Bar1")}}) {
        try {
            saveDesignFile(path, {bad});
            ADD_FAILURE() << bad.progId.toStdString() << " " << bad.name.toStdString();
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), 5);
        }
    }
    EXPECT_EQ(loadDesignFile(path).front().name, QStringLiteral("C"));
}

TEST_F(PropertyBagTest, FilesThatCannotBeWrittenOrReadRaiseTheRuntimeErrors)
{
    const QString blocker = writeFile(QStringLiteral("plain"), "x");
    try {
        saveDesignFile(blocker + QStringLiteral("/FrmMain.design"), {});
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), 75);
    }
    try {
        loadDesignFile(scratch(QStringLiteral("missing.design")));
        FAIL();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), 53);
    }
}

TEST_F(PropertyBagTest, AnIconComesBackAsAnIconAndABitmapAsABitmap)
{
    QImage pixels(16, 16, QImage::Format_ARGB32);
    pixels.fill(0xFF3366CCu);
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Icon"), Picture(pixels, platform::forms::vbPicTypeIcon));
    bag.WriteProperty(QStringLiteral("Bitmap"), Picture(pixels));
    const PropertyBag back = PropertyBag::fromText(bag.toText());
    const Picture icon = back.ReadProperty(QStringLiteral("Icon")).toPicture();
    EXPECT_EQ(icon.type(), platform::forms::vbPicTypeIcon);
    EXPECT_EQ(icon.image().pixel(7, 7), 0xFF3366CCu);
    EXPECT_EQ(back.ReadProperty(QStringLiteral("Bitmap")).toPicture().type(), platform::forms::vbPicTypeBitmap);
}
