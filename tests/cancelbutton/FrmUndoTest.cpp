#include "cancelbutton/frmUndo.h"
#include "cancelbutton/modDrawForm.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Program.h"
#include "platform/runtime/App.h"
#include "tests/support/FormLayout.h"
#include "tests/support/TestEnvironment.h"

using namespace cancelbutton;
using platform::runtime::Screen::twipsPerPixelX;
using platform::runtime::Screen::twipsPerPixelY;

class FrmUndoTest : public testsupport::TestEnvironment {
protected:
    frmUndo form;

    // Where every activation puts the window: 4 pixels inside the work area's corner.
    std::pair<double, double> corner() const
    {
        const WorkArea area = ReadWorkArea();
        return {(area.bottom - form.scaleHeight() - 4) * twipsPerPixelY(),
                (area.right - form.scaleWidth() - 4) * twipsPerPixelX()};
    }
    std::pair<double, double> place() const { return {form.top(), form.left()}; }
};

TEST_F(FrmUndoTest, TheWindowHasItsDesignValues)
{
    EXPECT_EQ(form.width(), 4440);
    EXPECT_EQ(form.height(), 4605);
    EXPECT_EQ(form.scaleWidth(), 296);
    EXPECT_EQ(form.borderStyle(), platform::forms::vbBSNone);
    EXPECT_FALSE(form.showInTaskbar());
    EXPECT_EQ(form.linkTopic(), QStringLiteral("Undo"));
    EXPECT_EQ(form.linkMode(), platform::forms::vbLinkSource);
    EXPECT_EQ(&form.control("BurnButton", 2), &form.BurnButton);
    EXPECT_EQ(form.BurnButton.width(), 4080);
    EXPECT_FALSE(form.Commande.visible());
    EXPECT_EQ(form.Commande.linkItem(), QStringLiteral("Commande"));
    EXPECT_EQ(form.Label1.caption(), QStringLiteral("Interrompre la gravure..."));
}

TEST_F(FrmUndoTest, EveryActivationPlacesAndShapesTheWindowInTheCorner)
{
    form.show();
    form.activate();
    EXPECT_EQ(place(), corner());
    EXPECT_TRUE(form.topMost());
    const QRegion region = form.windowRegion();
    const int w = 296, h = 307;
    EXPECT_FALSE(region.contains(QPoint(2, 2))) << "the corners are cut off";
    EXPECT_FALSE(region.contains(QPoint(w - 3, h - 3)));
    EXPECT_TRUE(region.contains(QPoint(w / 2, 1)));
    EXPECT_TRUE(region.contains(QPoint(w / 2, h / 2)));

    form.Commande.setText(QStringLiteral("POS120|2400"));
    EXPECT_EQ(place(), std::make_pair(120.0, 2400.0));
    platform::forms::Form other;
    other.show();
    other.activate();
    form.activate();
    EXPECT_EQ(place(), corner()) << "the next activation puts it back";
}

TEST_F(FrmUndoTest, TheWindowStaysFourPixelsInsideWhateverTheTaskBarLeaves)
{
    const struct {
        const char *bar;
        QRect area;
    } cases[] = {{"bottom", QRect(0, 0, 1024, 728)}, {"right", QRect(0, 0, 960, 768)},
                 {"left", QRect(64, 0, 960, 768)}, {"top", QRect(0, 40, 1024, 728)}};
    form.show();
    platform::forms::Form other;
    other.show();
    for (const auto &test : cases) {
        platform::forms::Desktop::setWorkAreaOverride(test.area);
        other.activate();
        form.activate();
        EXPECT_EQ(form.left(), (test.area.left() + test.area.width() - 296 - 4) * 15.0) << test.bar;
        EXPECT_EQ(form.top(), (test.area.top() + test.area.height() - 307 - 4) * 15.0) << test.bar;
    }
    platform::forms::Desktop::setWorkAreaOverride(std::nullopt);
}

TEST_F(FrmUndoTest, CommandsMoveTheWindowOrLeaveItAlone)
{
    const struct {
        const char *command;
        double top, left; // -1: where it was
    } cases[] = {
        {"POS120|2400", 120, 2400},
        {"POS300", 300, -1},          // no "|": the top only
        {"POS 45.5 | 60x", 45.5, 60}, // leading numbers
        {"POSabc|def", 0, 0},         // not numbers: the screen's edge
        {"POS1e30|75", -1, 75},       // beyond any screen: that side stays
        {"pos120|2400", -1, -1},      // capital letters only
        {"Undo", -1, -1},
        {"", -1, -1},
        {"Quitter", -1, -1},
    };
    for (const auto &test : cases) {
        form.Commande.setText(QStringLiteral("POS1000|2000"));
        form.Commande.setText(QString::fromUtf8(test.command));
        EXPECT_EQ(place(), std::make_pair(test.top < 0 ? 1000.0 : test.top, test.left < 0 ? 2000.0 : test.left))
            << test.command;
    }
}

TEST_F(FrmUndoTest, TheButtonSetsUndo)
{
    form.load();
    EXPECT_EQ(form.Commande.text(), QString());
    form.BurnButton.click();
    EXPECT_EQ(form.Commande.text(), QStringLiteral("Undo"));
}

TEST_F(FrmUndoTest, QuitInAnyLetterCaseEndsTheProgram)
{
    for (const char *word : {"QUIT", "Quit", "qUiT"}) {
        try {
            form.Commande.setText(QString::fromLatin1(word));
            ADD_FAILURE() << word << " did not end the program";
        } catch (const platform::forms::ProgramEnd &end) {
            EXPECT_EQ(end.exitCode, 0) << word;
        }
        form.Commande.setText(QString());
    }
}

TEST_F(FrmUndoTest, TheButtonAndItsCaptionLieInsideTheWindow)
{
    form.show();
    EXPECT_EQ(testsupport::controlsOutside(form), QStringList());
    EXPECT_EQ(form.widget()->size(), QSize(296, 307)) << "no frame: the window is its client area";
    form.unload();
}
