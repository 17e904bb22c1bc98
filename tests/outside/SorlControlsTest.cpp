/*
 * Drives the frame, option button and command controls on a shown form, partly through dispatch
 * identifiers and partly through simulated mouse clicks on their Qt widgets. The fixture puts two
 * control arrays of three option buttons in one frame before a test body runs. Their click
 * handlers append array name and index to one shared list, so a test can check which clicks were
 * raised and in what order.
 */
#include "platform/outside/SorlControls.h"

#include "platform/forms/Form.h"

#include "tests/support/TestEnvironment.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace platform::outside;
using platform::forms::Form;

namespace {

class SorlControlsTest : public testsupport::TestEnvironment {
protected:
    SorlControlsTest()
    {
        frame = &form.add<SorlFrame>(QStringLiteral("SorlFrame1"), 1);
        for (const char *name : {"DVDOptionButton1", "MultiSession"}) {
            for (int index = 0; index < 3; ++index) {
                auto &option = form.add<SorlOptionButton>(QString::fromUtf8(name), index, frame);
                // The arrays sit at tops 0, 300, 600 and 1000, 1300, 1600, so no button covers
                // another and a click lands on the one meant.
                option.move(120, 300.0 * index + (name[0] == 'M' ? 1000 : 0), 2415, 255);
                option.onClick = [this, &option](int index) { choices.push_back(option.name() + QString::number(index)); };
            }
        }
        form.show();
    }
    // The form is unloaded in the destructor body, while the list its click handlers write to
    // still exists.
    ~SorlControlsTest() override { form.unload(); }

    SorlOptionButton &option(const char *name, int index)
    {
        return form.controlArray<SorlOptionButton>(QString::fromUtf8(name))(index);
    }

    Form form;
    SorlFrame *frame = nullptr;
    std::vector<QString> choices;
};

} // namespace

TEST_F(SorlControlsTest, OptionsAreExclusiveWithinTheirArrayOnly)
{
    option("MultiSession", 0).dispatchSet(dispidOptionValue, Variant(int32_t(1)));
    option("DVDOptionButton1", 1).dispatchSet(dispidOptionValue, Variant(int32_t(1)));
    QTest::mouseClick(option("DVDOptionButton1", 0).widget(), Qt::LeftButton);
    QTest::mouseClick(option("DVDOptionButton1", 0).widget(), Qt::LeftButton); // already chosen
    EXPECT_EQ(option("DVDOptionButton1", 0).dispatchGet(dispidOptionValue).toLong(), 1);
    EXPECT_EQ(option("DVDOptionButton1", 1).value(), 0);
    EXPECT_EQ(option("MultiSession", 0).value(), 1); // same frame, other array: untouched
    // Four actions give three entries: both dispatch sets raise a click, and the second mouse
    // click on the chosen button adds nothing. DVDOptionButton11 is the name DVDOptionButton1
    // followed by index 1.
    EXPECT_EQ(choices, (std::vector<QString>{"MultiSession0", "DVDOptionButton11", "DVDOptionButton10"}));
}

TEST_F(SorlControlsTest, ADisabledOptionIgnoresTheUser)
{
    SorlOptionButton &doubleLayer = option("DVDOptionButton1", 1);
    doubleLayer.dispatchSet(dispidOptionEnabled, Variant(false));
    EXPECT_FALSE(doubleLayer.dispatchGet(dispidOptionEnabled).toBool());
    QTest::mouseClick(doubleLayer.widget(), Qt::LeftButton);
    EXPECT_EQ(doubleLayer.value(), 0);
    EXPECT_TRUE(choices.empty());
    doubleLayer.dispatchSet(dispidOptionEnabled, Variant(true));
    QTest::mouseClick(doubleLayer.widget(), Qt::LeftButton);
    EXPECT_EQ(doubleLayer.value(), 1);
}

TEST_F(SorlControlsTest, FramesAndPagesMoveIntoViewAndAreParked)
{
    Frame3D &page = form.add<Frame3D>(QStringLiteral("BurnDataContainer1"), 0);
    page.setCaption(QStringLiteral("Gravure"));
    // At 15 twips to the pixel, a top of 99000 parks the page 6600 pixels down; 990 brings it back
    // to 66.
    page.move(900, 99000, 8925, 6585);
    page.setTop(990);
    frame->setLeft(45000);
    EXPECT_EQ(page.widget()->y(), 66);
    EXPECT_EQ(frame->widget()->x(), 3000);
    frame->setLeft(45);
    EXPECT_EQ(frame->left(), 45);
    EXPECT_EQ(frame->widget()->x(), 3);
    EXPECT_EQ(page.dispatchGet(dispidCaption).toString(), QStringLiteral("Gravure"));
    EXPECT_TRUE(page.visible());
}

TEST_F(SorlControlsTest, ACommandRaisesItsClick)
{
    SorlCommand &search = form.add<SorlCommand>(QStringLiteral("TempSearch"));
    int clicks = 0;
    search.onClick = [&] { ++clicks; };
    QTest::mouseClick(search.widget(), Qt::LeftButton);
    // The caption changes before the count is read, so the 1 also shows that a new caption raises
    // no click.
    search.dispatchSet(dispidCaption, Variant(QStringLiteral("...")));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(search.caption(), QStringLiteral("..."));
}
