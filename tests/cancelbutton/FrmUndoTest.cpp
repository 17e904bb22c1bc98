#include "cancelbutton/frmUndo.h"
#include "cancelbutton/modDrawForm.h"
#include "platform/runtime/App.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QPushButton>

using namespace cancelbutton;
using platform::runtime::Screen::twipsPerPixelX;
using platform::runtime::Screen::twipsPerPixelY;

class FrmUndoTest : public testsupport::TestEnvironment {
protected:
    frmUndo form;

    // Where every activation puts the window: 4 pixels inside the work area's corner.
    std::pair<int, int> corner() const
    {
        const WorkArea area = ReadWorkArea();
        return {int((area.bottom - form.height() - 4) * twipsPerPixelY()),
                int((area.right - form.width() - 4) * twipsPerPixelX())};
    }
    std::pair<int, int> place() const { return {form.topTwips(), form.leftTwips()}; }
};

TEST_F(FrmUndoTest, TheWindowHasItsDesignSizeButtonAndCaption)
{
    EXPECT_EQ(form.width(), int(4440 / twipsPerPixelX()));
    EXPECT_EQ(form.height(), int(4605 / twipsPerPixelY()));
    const auto *button = form.findChild<QPushButton *>(QStringLiteral("BurnButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->geometry(), QRect(10, 10, 272, 272));
    const auto *caption = form.findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QStringLiteral("Interrompre la gravure..."));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(FrmUndoTest, EveryActivationPlacesAndShapesTheWindowInTheCorner)
{
    form.Form_Activate();
    EXPECT_EQ(place(), corner());
    EXPECT_EQ(form.pos(), QPoint(int(corner().second / twipsPerPixelX()), int(corner().first / twipsPerPixelY())));
    const QRegion mask = form.mask();
    EXPECT_FALSE(mask.contains(QPoint(2, 2))) << "the corners are cut off";
    EXPECT_FALSE(mask.contains(QPoint(form.width() - 3, form.height() - 3)));
    EXPECT_TRUE(mask.contains(QPoint(form.width() / 2, 1)));
    EXPECT_TRUE(mask.contains(QPoint(form.width() / 2, form.height() / 2)));

    form.setCommandeText(QStringLiteral("POS120|2400"));
    EXPECT_EQ(place(), std::make_pair(120, 2400));
    form.Form_Activate();
    EXPECT_EQ(place(), corner());
}

TEST_F(FrmUndoTest, CommandsMoveTheWindowOrLeaveItAlone)
{
    const struct {
        const char *command;
        int top, left; // -1: where it was
    } cases[] = {
        {"POS120|2400", 120, 2400},
        {"POS300", 300, -1},          // no "|": the top only
        {"POS 45.9 | 60x", 45, 60},   // leading numbers
        {"POSabc|def", 0, 0},         // not numbers: the screen's edge
        {"POS1e30|75", -1, 75},       // beyond any screen: that side stays
        {"pos120|2400", -1, -1},      // capital letters only
        {"Undo", -1, -1},
        {"", -1, -1},
        {"Quitter", -1, -1},
    };
    for (const auto &test : cases) {
        form.setCommandeText(QStringLiteral("POS1000|2000"));
        form.setCommandeText(QString::fromUtf8(test.command));
        EXPECT_EQ(place(), std::make_pair(test.top < 0 ? 1000 : test.top, test.left < 0 ? 2000 : test.left))
            << test.command;
    }
}

TEST_F(FrmUndoTest, TheButtonSetsUndoAndEveryChangeIsTold)
{
    QStringList told;
    form.onCommandeChanged = [&] { told << form.commandeText(); };
    form.Form_Load();
    EXPECT_TRUE(told.isEmpty()) << "the text was already empty";
    form.findChild<QPushButton *>(QStringLiteral("BurnButton"))->click();
    EXPECT_EQ(form.commandeText(), QStringLiteral("Undo"));
    form.findChild<QPushButton *>(QStringLiteral("BurnButton"))->click();
    form.setCommandeText(QString());
    EXPECT_EQ(told, (QStringList{QStringLiteral("Undo"), QString()}));
}
