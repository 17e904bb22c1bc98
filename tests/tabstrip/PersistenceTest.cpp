/*
 * Checks the two ways a strip gets its starting state, initNew for a new control and load for one
 * read back from a PropertyBag, together with the save that fills such a bag. The tests compare
 * the defaults of both paths, fix the order of the saved keys, send a furnished strip through the
 * bag's text form and back, and load bags holding unreadable or out-of-range values. Strips made
 * inside a test are unloaded there, because the fixture unloads only its own.
 */
#include "TabStripFixture.h"

using namespace tabtest;

namespace {

class PersistenceTest : public TabStripFixture {};

} // namespace

TEST_F(PersistenceTest, ANewInstanceAndARestoredOneDiffer)
{
    AmbientProperties ambient;
    ambient.BackColor = RGB(12, 34, 56);
    ambient.Font = platform::forms::Font(QStringLiteral("Arial"), 9);
    // Has to come before initNew, which takes the background and the font from it: BackColor comes
    // out as RGB(12, 34, 56) and the font as Arial.
    tab.setAmbient(ambient);
    tab.initNew();
    EXPECT_EQ(tab.TabHeight(), 22);
    EXPECT_EQ(tab.BackColor(), RGB(12, 34, 56));
    EXPECT_EQ(tab.ForeColor(), 0x80000012u);
    EXPECT_EQ(tab.NumberOfTabs(), 1);
    EXPECT_EQ(tab.TabCaption(1), QStringLiteral("Tab1"));
    EXPECT_EQ(tab.TabWidth(1), 60);
    EXPECT_EQ(tab.Font().name(), QStringLiteral("Arial"));
    EXPECT_EQ(tab.ForeColorActive(), RGB(56, 80, 152));
    EXPECT_EQ(tab.ForeColorHot(), RGB(0, 0, 255));
    EXPECT_EQ(tab.FrameColor(), RGB(152, 160, 160));
    EXPECT_EQ(tab.MaskColor(), RGB(255, 0, 255));
    EXPECT_EQ(count(eventTabPressed), 0);

    TestTab restored;
    int pressed = 0;
    // Connected before load, or the TabPressed raised during loading would go uncounted.
    restored.connectEvents([&](DispId id, const QString &, Arguments &) { pressed += id == eventTabPressed; });
    restored.setAmbient(ambient);
    // An empty bag leaves only the defaults of loading. They differ from those of initNew: height
    // 25 instead of 22, no tab instead of one, and a fixed background although the ambient is set.
    // The last four colours agree, since 0x985038 is RGB(56, 80, 152) with red in the low byte.
    restored.load(PropertyBag());
    EXPECT_EQ(restored.TabHeight(), 25);
    EXPECT_EQ(restored.BackColor(), 0xE0F0F0u);
    EXPECT_EQ(restored.ForeColor(), 0x80000012u);
    EXPECT_EQ(restored.NumberOfTabs(), 0);
    EXPECT_EQ(restored.SelectedTab(), 1);
    EXPECT_EQ(restored.Alignment(), tTop);
    EXPECT_EQ(restored.ForeColorActive(), 0x985038u);
    EXPECT_EQ(restored.ForeColorHot(), 0xFF0000u);
    EXPECT_EQ(restored.FrameColor(), 0xA0A098u);
    EXPECT_EQ(restored.MaskColor(), 0xFF00FFu);
    EXPECT_EQ(pressed, 1); // raised while the properties are read
    restored.unload();
}

TEST_F(PersistenceTest, EveryKeyIsWrittenInOrderAndPicturesOnlyWhenThere)
{
    place(300, 120, {110, 90});
    tab.setTabCaption(1, QStringLiteral("Disque de données"));
    tab.setTabCaption(2, QStringLiteral("Options..."));
    const PropertyBag bag = tab.save();
    // NumberOfTabs stands before the numbered keys, which start at 1 and are grouped tab by tab.
    // Neither tab has a picture yet, so there is no TabPicture key.
    EXPECT_EQ(bag.keys(), (QStringList{"Alignment", "TabHeight", "BackColor", "ForeColor", "TabOffset", "Is3D",
                                       "ForeColorActive", "ForeColorHot", "FrameColor", "MaskColor", "SelectedTab",
                                       "Font", "NumberOfTabs", "TabWidth1", "TabText1", "TabWidth2", "TabText2"}));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Alignment")).toLong(), 0); // stored although it is 0
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("TabText1")).toString(), QStringLiteral("Disque de données"));

    QImage bitmap(3, 2, QImage::Format_RGB32);
    bitmap.fill(qRgb(9, 8, 7));
    // The picture key closes the group of its own tab, so for the last tab it becomes the last key
    // of the bag.
    tab.setTabPicture(2, Picture(bitmap));
    EXPECT_EQ(tab.save().keys().last(), QStringLiteral("TabPicture2"));
}

TEST_F(PersistenceTest, ARoundTripThroughTheTextFormGivesTheSameControl)
{
    // The main window's tab strip.
    place(600, 400, {110, 90});
    tab.setTabCaption(1, QStringLiteral("Disque de données"));
    tab.setTabCaption(2, QStringLiteral("&Options..."));
    tab.setTabHeight(32);
    tab.setBackColor(12607552);
    tab.setForeColor(12632256);
    tab.setForeColorActive(33023);
    tab.setForeColorHot(49407);
    tab.setFrameColor(16761024);
    tab.setMaskColor(16711935);
    tab.setTabOffset(50);
    tab.setIs3D(true);
    tab.setFont(platform::forms::Font(QStringLiteral("MS Sans Serif"), 8.25));
    QImage bitmap(16, 16, QImage::Format_RGB32);
    // The fill equals the mask colour set above, 16711935 or 0xFF00FF, which leaves the green
    // pixel as the only one that differs from it.
    bitmap.fill(qRgb(255, 0, 255));
    bitmap.setPixel(5, 5, qRgb(0, 128, 0));
    tab.setTabPicture(1, Picture(bitmap));
    tab.setSelectedTab(2);

    const PropertyBag restoredBag = PropertyBag::fromText(tab.save().toText());
    TestTab restored;
    restored.load(restoredBag);
    // The size is not among the saved keys, so it is given again, at 15 units per pixel. Without
    // equal extents the two surfaces could not match.
    restored.setExtent(600 * 15.0, 400 * 15.0);
    EXPECT_EQ(restored.NumberOfTabs(), 2);
    EXPECT_EQ(restored.TabCaption(1), QStringLiteral("Disque de données"));
    EXPECT_EQ(restored.TabCaption(2), QStringLiteral("&Options..."));
    EXPECT_EQ(restored.TabWidth(1), 110);
    EXPECT_EQ(restored.TabWidth(2), 90);
    EXPECT_EQ(restored.TabPicture(1), Picture(bitmap));
    EXPECT_TRUE(restored.TabPicture(2).isNothing());
    EXPECT_EQ(restored.AccessKeyString(), QStringLiteral("o"));
    EXPECT_EQ(restored.SelectedTab(), 2);
    EXPECT_EQ(restored.TabHeight(), 32);
    EXPECT_EQ(restored.BackColor(), 12607552u);
    EXPECT_EQ(restored.ForeColor(), 12632256u);
    EXPECT_EQ(restored.ForeColorActive(), 33023u);
    EXPECT_EQ(restored.ForeColorHot(), 49407u);
    EXPECT_EQ(restored.FrameColor(), 16761024u);
    EXPECT_EQ(restored.MaskColor(), 16711935u);
    EXPECT_EQ(restored.TabOffset(), 50);
    EXPECT_TRUE(restored.Is3D());
    EXPECT_EQ(restored.Font(), tab.Font());
    tab.setExtent(600 * 15.0, 400 * 15.0);
    EXPECT_EQ(restored.surface(), tab.surface());
    restored.unload();
}

TEST_F(PersistenceTest, ValuesThatCannotBeReadAreSkipped)
{
    PropertyBag bag;
    // Unreadable text is not treated like an absent key: an absent TabHeight gives 25, while this
    // one keeps the 0 of a strip that never ran initNew. The keys after it are still read.
    bag.WriteProperty(QStringLiteral("TabHeight"), QStringLiteral("haut"));
    bag.WriteProperty(QStringLiteral("TabOffset"), int32_t(7));
    bag.WriteProperty(QStringLiteral("NumberOfTabs"), int32_t(2));
    bag.WriteProperty(QStringLiteral("TabWidth1"), QStringLiteral("large"));
    bag.WriteProperty(QStringLiteral("TabText1"), QStringLiteral("Un"));
    bag.WriteProperty(QStringLiteral("TabWidth2"), int32_t(70));
    tab.load(bag);
    EXPECT_EQ(tab.TabHeight(), 0); // left as it was
    EXPECT_EQ(tab.TabOffset(), 7);
    EXPECT_EQ(tab.NumberOfTabs(), 2);
    EXPECT_EQ(tab.TabWidth(1), 0);
    EXPECT_EQ(tab.TabCaption(1), QStringLiteral("Un"));
    EXPECT_EQ(tab.TabWidth(2), 70);
    EXPECT_EQ(tab.TabCaption(2), QString()); // a missing key gives nothing
    EXPECT_TRUE(tab.TabPicture(2).isNothing());

    // A count the control does not accept gives no tabs at all; it is not cut down to the nearest
    // limit.
    for (const int32_t count : {-4, 100000}) {
        PropertyBag odd;
        odd.WriteProperty(QStringLiteral("NumberOfTabs"), count);
        TestTab other;
        other.load(odd);
        EXPECT_EQ(other.NumberOfTabs(), 0) << count;
        other.unload();
    }
}
