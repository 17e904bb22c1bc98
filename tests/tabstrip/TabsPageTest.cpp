/*
 * Tests the property pages of the strip by working the page's own widgets and then reading the
 * control. The fixture builds a strip with three tabs, opens the pages on it and keeps a pointer
 * to the first page. Text, width and picture edits wait in the boxes until they are applied, which
 * happens on apply, on OK, on moving to another tab or on adding one, whereas adding and deleting
 * tabs act on the strip at once. File dialogs and messages are answered by the responder, whose
 * replies must be queued before the click that needs them.
 */
#include "TabStripFixture.h"

#include "tabstrip/Tabs.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

using namespace tabtest;
using platform::runtime::FileDialogRequest;

namespace {

class TabsPageTest : public TabStripFixture {
protected:
    TabsPageTest()
    {
        // The strip is filled before the pages open, because opening loads the first tab's values
        // into the boxes.
        place(400, 200, {110, 90, 70});
        tab.setTabCaption(1, QStringLiteral("Disque"));
        tab.setTabCaption(2, QStringLiteral("Options"));
        tab.setTabCaption(3, QStringLiteral("Journal"));
        QImage bitmap(8, 8, QImage::Format_RGB32);
        bitmap.fill(Qt::blue);
        first = Picture(bitmap);
        tab.setTabPicture(1, first);
        site = ShowPropertyPages(tab);
        // A borrowed pointer into site, null if the first page has another type; the first test
        // checks that.
        page = dynamic_cast<Tabs *>(&site->page(0));
    }

    // Encodes a 5 x 4 picture as BMP in memory and writes it out. The size differs from the 8 x 8
    // picture of tab 1, so a test can tell the two apart.
    QString bitmapFile(const QString &name)
    {
        QImage image(5, 4, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return writeFile(name, bytes);
    }

    // Hides the fixture's mouse helper of the same name. Qt signals a change only when the value
    // differs, so moving to the index already shown does nothing.
    void moveTo(int index) { page->hsb->setValue(index); }

    Picture first;
    // Destroyed before the base class unloads the strip, so the pages go before the control they
    // edit.
    std::unique_ptr<PageSite> site;
    Tabs *page = nullptr;
};

} // namespace

TEST_F(TabsPageTest, TheSiteHoldsTheThreePagesInOrder)
{
    ASSERT_EQ(site->pageCount(), 3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->caption(), QStringLiteral("Onglets..."));
    EXPECT_NE(dynamic_cast<StandardFontPage *>(&site->page(1)), nullptr);
    EXPECT_NE(dynamic_cast<StandardColorPage *>(&site->page(2)), nullptr);
    EXPECT_EQ(page->cmdAddTab->text(), QStringLiteral("Ajouter"));
    EXPECT_EQ(page->cmdDelete->text(), QStringLiteral("Supprimer"));
    EXPECT_EQ(page->lbl[3]->text(), QStringLiteral("Index :"));
    // At 15 twips to the pixel, 1470 / 15 = 98, 600 / 15 = 40, 3255 / 15 = 217 and 285 / 15 = 19.
    EXPECT_EQ(page->txt[0]->geometry(), QRect(98, 40, 217, 19)); // 1470, 600, 3255 x 285 twips
}

TEST_F(TabsPageTest, OpeningShowsTheFirstTab)
{
    EXPECT_EQ(page->EditedControl(), &tab);
    EXPECT_EQ(page->txtIndex->text(), QStringLiteral("1"));
    EXPECT_EQ(page->CurrentIndex(), 1);
    EXPECT_EQ(page->hsb->minimum(), 1);
    EXPECT_EQ(page->hsb->maximum(), 3);
    EXPECT_EQ(page->txt[0]->text(), QStringLiteral("Disque"));
    EXPECT_EQ(page->txt[1]->text(), QStringLiteral("110"));
    EXPECT_EQ(page->picTab->Picture(), first);
    EXPECT_TRUE(page->Changed()); // filling the boxes marks the page
    EXPECT_TRUE(page->cmdDelete->isEnabled());
}

TEST_F(TabsPageTest, MovingToAnotherTabAppliesTheEditsOfTheTabShown)
{
    page->txt[0]->setText(QStringLiteral("&Disque de données"));
    page->txt[1]->setText(QStringLiteral("130"));
    // The boxes are written to tab 1 before those of tab 2 are loaded over them; in the other
    // order the edits would be lost.
    moveTo(2);
    EXPECT_EQ(tab.TabCaption(1), QStringLiteral("&Disque de données"));
    EXPECT_EQ(tab.TabWidth(1), 130);
    EXPECT_EQ(page->txtIndex->text(), QStringLiteral("2"));
    EXPECT_EQ(page->txt[0]->text(), QStringLiteral("Options"));
    EXPECT_EQ(page->txt[1]->text(), QStringLiteral("90"));
    EXPECT_TRUE(page->picTab->Picture().isNothing());
    EXPECT_EQ(tab.AccessKeyString(), QStringLiteral("d"));
}

TEST_F(TabsPageTest, WidthBoxRules)
{
    struct Case {
        const char *box;
        int32_t width;
    };
    // An empty box gives the default of 60, and a comma is read as the decimal sign, so 12,6
    // rounds to 13. Text that is no number and a number too large for the type leave the width at
    // 110.
    const Case cases[] = {{"", 60}, {"75", 75}, {"large", 110}, {"12,6", 13}, {"99999999999", 110}};
    for (const Case &c : cases) {
        // Reset while tab 2 is shown, so that the move to tab 1 loads 110 into the box. In the
        // first pass tab 1 is already shown with 110.
        tab.setTabWidth(1, 110);
        moveTo(1);
        page->txt[1]->setText(QString::fromUtf8(c.box));
        site->apply();
        EXPECT_EQ(tab.TabWidth(1), c.width) << c.box;
        EXPECT_EQ(tab.TabCaption(1), QStringLiteral("Disque")) << c.box; // the caption goes in all the same
        EXPECT_FALSE(page->Changed());
        // Leaves tab 1, or the moveTo(1) of the next pass would not reload the boxes.
        moveTo(2);
    }
}

TEST_F(TabsPageTest, ApplyButtonFollowsTheChangedFlag)
{
    EXPECT_TRUE(site->applyButton->isEnabled());
    site->applyButton->click();
    EXPECT_FALSE(site->applyButton->isEnabled());
    page->txt[0]->setText(QStringLiteral("Graver"));
    EXPECT_TRUE(site->applyButton->isEnabled());
    // OK applies the pending edit by itself, without a press on Apply.
    site->okButton->click();
    EXPECT_EQ(tab.TabCaption(1), QStringLiteral("Graver"));
}

TEST_F(TabsPageTest, CancellingTheOpenDialogChangesNothing)
{
    // Opening already marks the page as changed, so the flag is cleared first; otherwise it could
    // not show that cancelling leaves it alone.
    site->apply();
    // No value stands for a cancelled dialog. The request is still recorded, so its title and
    // filter can be checked.
    responder.answerFileDialog(std::nullopt);
    page->cmdOpenDlg->click();
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    const FileDialogRequest &request = responder.fileDialogs().front();
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::OpenFile);
    EXPECT_EQ(request.title, QStringLiteral("Load Picture"));
    EXPECT_EQ(request.filter, QStringLiteral("All Picture Files|*.bmp;*.ico;*.gif"));
    EXPECT_EQ(page->picTab->Picture(), first);
    EXPECT_FALSE(page->Changed());
}

TEST_F(TabsPageTest, AFileThatIsNoPictureIsRefusedWithAMessage)
{
    // The name ends in .bmp but the content is text, so the refusal has to come from reading the
    // file and not from its extension.
    const QString path = writeFile(QStringLiteral("faux.bmp"), "pas une image");
    responder.answerFileDialog(QStringList{path});
    responder.answerMessage(platform::runtime::vbOK, QStringLiteral("Format d'image incorrect !"));
    page->cmdOpenDlg->click();
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages().front().style, 16);
    EXPECT_EQ(responder.messages().front().title, QStringLiteral("QorvTabs"));
    EXPECT_EQ(page->picTab->Picture(), first);
    EXPECT_FALSE(page->Changed());
}

TEST_F(TabsPageTest, APictureChosenFromAnyPathReachesTheTab)
{
    QString deep = QStringLiteral("images");
    // "images" has 6 characters and each round adds 29, so eleven rounds give 325. The assertion
    // below makes sure that the full path really is longer than 260.
    while (deep.size() < 300)
        deep += QStringLiteral("/un dossier au nom assez long");
    const QString path = bitmapFile(deep + QStringLiteral("/onglet é.bmp"));
    ASSERT_GT(path.size(), 260);
    responder.answerFileDialog(QStringList{path});
    page->cmdOpenDlg->click();
    EXPECT_EQ(page->picTab->Picture().image().size(), QSize(5, 4));
    EXPECT_TRUE(page->Changed());
    site->apply();
    EXPECT_EQ(tab.TabPicture(1).image().size(), QSize(5, 4));

    // Empties the picture box only; cmdDelete is the button that removes a tab. The strip keeps
    // its picture until the next apply.
    page->cmdDel->click();
    EXPECT_TRUE(page->picTab->Picture().isNothing());
    site->apply();
    EXPECT_TRUE(tab.TabPicture(1).isNothing());
}

TEST_F(TabsPageTest, DeletingRemovesTheLastTabButNeverTheOnlyOne)
{
    // Removes the tab from the strip without waiting for apply. Of the three clicks the last finds
    // one tab left and changes nothing.
    page->cmdDelete->click();
    EXPECT_EQ(tab.NumberOfTabs(), 2);
    EXPECT_EQ(page->hsb->maximum(), 2);
    page->cmdDelete->click();
    page->cmdDelete->click();
    EXPECT_EQ(tab.NumberOfTabs(), 1);
    EXPECT_EQ(page->hsb->maximum(), 1);
    EXPECT_TRUE(page->Changed());
}

TEST_F(TabsPageTest, AddingATabAppliesTheEditsAndMovesToTheNewTab)
{
    page->txt[0]->setText(QStringLiteral("Premier"));
    page->cmdAddTab->click();
    EXPECT_EQ(tab.TabCaption(1), QStringLiteral("Premier"));
    EXPECT_EQ(tab.NumberOfTabs(), 4);
    EXPECT_EQ(page->hsb->maximum(), 4);
    // Qt holds a scroll bar's value within its range, so the maximum must have grown to 4 before
    // the value can get there.
    EXPECT_EQ(page->hsb->value(), 4);
    EXPECT_EQ(page->txtIndex->text(), QStringLiteral("4"));
    EXPECT_EQ(page->CurrentIndex(), 4);
    EXPECT_EQ(page->txt[0]->text(), QStringLiteral("Tab4"));
    EXPECT_EQ(page->txt[1]->text(), QStringLiteral("60"));
    EXPECT_TRUE(page->picTab->Picture().isNothing());
    // Typed after the move, so this must go to tab 4 while tab 1 keeps the caption applied by the
    // click.
    page->txt[0]->setText(QStringLiteral("Quatrième"));
    site->apply();
    EXPECT_EQ(tab.TabCaption(4), QStringLiteral("Quatrième"));
    EXPECT_EQ(tab.TabCaption(1), QStringLiteral("Premier"));
    EXPECT_EQ(tab.TabPicture(1), first);
}

TEST_F(TabsPageTest, ANewSelectionStartsAtItsFirstTabAndLeavesItAlone)
{
    moveTo(3);
    // Left unapplied on purpose. Changing the selection sends the scroll bar from 3 back to 1, and
    // that move must not write this text to either strip.
    page->txt[0]->setText(QStringLiteral("Modifié"));
    TestTab other;
    other.initNew();
    other.AddTab(80, QStringLiteral("Deux"));
    other.AddTab(90, QStringLiteral("Trois"));
    page->setSelectedControls({&other});
    EXPECT_EQ(page->hsb->value(), 1);
    EXPECT_EQ(page->txt[0]->text(), QStringLiteral("Tab1"));
    EXPECT_EQ(other.TabCaption(1), QStringLiteral("Tab1"));
    EXPECT_EQ(other.TabCaption(3), QStringLiteral("Trois"));
    EXPECT_EQ(tab.TabCaption(3), QStringLiteral("Journal")); // never applied
    other.unload();
}

TEST_F(TabsPageTest, TheStandardPagesEditFontAndColours)
{
    // Casting to a reference throws if the page has another type, so no null check is needed.
    auto &font = dynamic_cast<StandardFontPage &>(site->page(1));
    EXPECT_DOUBLE_EQ(font.fontSize->value(), tab.Font().size());
    EXPECT_FALSE(font.Changed());
    font.fontSize->setValue(12);
    font.bold->setChecked(true);
    EXPECT_TRUE(font.Changed());

    auto &colour = dynamic_cast<StandardColorPage &>(site->page(2));
    QStringList names;
    for (int i = 0; i < colour.property->count(); ++i)
        names << colour.property->itemText(i);
    EXPECT_EQ(names, (QStringList{"BackColor", "ForeColor", "ForeColorActive", "FrameColor", "MaskColor",
                                  "ForeColorHot"}));
    EXPECT_FALSE(colour.Changed());
    // Picking a colour concerns only the property chosen here. Switching to ForeColor afterwards
    // shows that property's own colour and must not count as an edit of it.
    colour.property->setCurrentIndex(int(names.indexOf(QStringLiteral("FrameColor"))));
    const auto rows = colour.colours->findItems(QStringLiteral("Rouge"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    colour.colours->setCurrentItem(rows.front());
    colour.property->setCurrentIndex(int(names.indexOf(QStringLiteral("ForeColor"))));
    EXPECT_EQ(colour.colours->currentItem()->text(), QStringLiteral("Texte des boutons")); // its system colour

    // Applies the pages together, so the font and the colour arrive in one call. Red is 0x0000FF
    // because it sits in the low byte.
    site->apply();
    EXPECT_DOUBLE_EQ(tab.Font().size(), 12);
    EXPECT_TRUE(tab.Font().bold());
    EXPECT_EQ(tab.FrameColor(), 0x0000FFu);
    EXPECT_EQ(tab.ForeColor(), 0x80000012u); // untouched
}

TEST_F(TabsPageTest, WithoutATabStripThePageDoesNothing)
{
    Tabs alone;
    alone.setSelectedControls({});
    // The range has to be widened first, or the value would not move to 2 and the page's reaction
    // to a move would not be tried.
    alone.hsb->setMaximum(3);
    alone.hsb->setValue(2);
    alone.cmdAddTab->click();
    alone.cmdDelete->click();
    alone.ApplyChanges();
    EXPECT_EQ(alone.EditedControl(), nullptr);
    // The fixture's strip was never handed to this page, so it keeps its three tabs.
    EXPECT_EQ(tab.NumberOfTabs(), 3);
}
