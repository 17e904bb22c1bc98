#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

#include "platform/runtime/Error.h"

#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class ButtonsTest : public testsupport::TestEnvironment {};

} // namespace

TEST_F(ButtonsTest, ACommandButtonRaisesClickWhenPressed)
{
    Form form;
    CommandButton &button = form.add<CommandButton>(QStringLiteral("Commandpoke"));
    button.setCaption(QStringLiteral("P"));
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    form.show();
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    button.click();
    button.setEnabled(false);
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    form.unload();
}

TEST_F(ButtonsTest, OptionButtonsAreExclusiveWithinTheirContainer)
{
    Form form;
    Label &frame = form.add<Label>(QStringLiteral("Holder")); // any window can hold controls here
    (void)frame;
    OptionButton &a = form.add<OptionButton>(QStringLiteral("Option1"), 0);
    OptionButton &b = form.add<OptionButton>(QStringLiteral("Option1"), 1);
    OptionButton &c = form.add<OptionButton>(QStringLiteral("Option1"), 2);
    std::vector<int> clicks;
    for (OptionButton &option : form.controlArray<OptionButton>(QStringLiteral("Option1")))
        option.onClick = [&clicks, &option] { clicks.push_back(option.index()); };
    a.setValue(true);
    b.setValue(true);
    b.setValue(true);
    EXPECT_FALSE(a.value());
    EXPECT_TRUE(b.value());
    form.show();
    QTest::mouseClick(c.widget(), Qt::LeftButton);
    QTest::mouseClick(c.widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(b.value());
    EXPECT_TRUE(c.value());
    EXPECT_TRUE(static_cast<QRadioButton *>(c.widget())->isChecked());
    EXPECT_FALSE(static_cast<QRadioButton *>(b.widget())->isChecked());
    form.unload();
}

TEST_F(ButtonsTest, ACheckBoxRaisesClickWhenItsValueChanges)
{
    Form form;
    CheckBox &box = form.add<CheckBox>(QStringLiteral("Check1"));
    std::vector<int> seen;
    box.onClick = [&] { seen.push_back(box.value()); };
    box.setValue(vbChecked);
    box.setValue(vbChecked);
    box.setValue(vbGrayed);
    form.show();
    QTest::mouseClick(box.widget(), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<int>{vbChecked, vbGrayed, vbChecked}));
    EXPECT_THROW(box.setValue(3), platform::runtime::Error);
    form.unload();
}
