#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"

#include "platform/runtime/Error.h"

#include "tests/forms/ErrorNumber.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class ComboBoxTest : public testsupport::TestEnvironment {
protected:
    ComboBoxTest()
    {
        combo.setStyle(vbComboDropdownList);
        combo.onClick = [this] { clicks.push_back(combo.listIndex()); };
        for (const char *row : {"HL-DT-ST:DVDRAM (/media/a)", "ASUS:BW-16D1HT (/media/b)", "HL-DT-ST:DVDRAM (/media/a)"})
            combo.addItem(QString::fromUtf8(row));
    }


    Form form;
    ComboBox &combo = form.add<ComboBox>(QStringLiteral("Combo1"));
    std::vector<int> clicks;
};

} // namespace

TEST_F(ComboBoxTest, AssigningTheListIndexFromCodeRaisesClickEachTime)
{
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.text(), QString());
    // Restoring a saved choice: every equal row is assigned; the last one stays.
    for (int i = 0; i < combo.listCount(); ++i)
        if (combo.list(i) == QStringLiteral("HL-DT-ST:DVDRAM (/media/a)"))
            combo.setListIndex(i);
    combo.setListIndex(2);
    EXPECT_EQ(clicks, (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(combo.text(), QStringLiteral("HL-DT-ST:DVDRAM (/media/a)"));
    EXPECT_EQ(static_cast<QComboBox *>(combo.widget())->currentIndex(), 2);
    combo.setListIndex(-1);
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(combo.text(), QString());
}

TEST_F(ComboBoxTest, TheUsersChoiceRaisesClickOnce)
{
    form.show();
    auto *box = static_cast<QComboBox *>(combo.widget());
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(clicks, (std::vector<int>{1}));
    EXPECT_EQ(combo.text(), QStringLiteral("ASUS:BW-16D1HT (/media/b)"));
    form.unload();
}

TEST_F(ComboBoxTest, RowsAreAddedRemovedAndClearedWithTheirErrors)
{
    combo.setListIndex(1);
    combo.addItem(QStringLiteral("first"), 0);
    EXPECT_EQ(combo.listIndex(), 2); // the chosen row moved down
    combo.removeItem(2);
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.listCount(), 3);
    EXPECT_EQ(combo.list(7), QString());
    EXPECT_EQ(testsupport::errorNumberOf([&] { combo.setListIndex(3); }), 380);
    EXPECT_EQ(testsupport::errorNumberOf([&] { combo.setListIndex(-2); }), 380);
    EXPECT_EQ(testsupport::errorNumberOf([&] { combo.addItem(QStringLiteral("x"), 5); }), 5);
    EXPECT_EQ(testsupport::errorNumberOf([&] { combo.removeItem(3); }), 5);
    EXPECT_EQ(testsupport::errorNumberOf([&] { combo.setText(QStringLiteral("nothing")); }), 383);
    combo.setText(QStringLiteral("first"));
    EXPECT_EQ(combo.listIndex(), 0);
    combo.clear();
    EXPECT_EQ(combo.listCount(), 0);
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
}

TEST_F(ComboBoxTest, ADropDownComboTakesAnyText)
{
    ComboBox &edit = form.add<ComboBox>(QStringLiteral("Combo2"));
    int changes = 0;
    edit.onChange = [&] { ++changes; };
    edit.addItem(QStringLiteral("Mode 1"));
    edit.setText(QStringLiteral("typed"));
    EXPECT_EQ(edit.text(), QStringLiteral("typed"));
    EXPECT_EQ(edit.listIndex(), -1);
    edit.setText(QStringLiteral("Mode 1"));
    EXPECT_EQ(edit.listIndex(), 0);
    EXPECT_EQ(changes, 2);
}
