#include "platform/outside/QorvKnob.h"

#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"

#include "tests/forms/ErrorNumber.h"
#include "tests/support/TestEnvironment.h"

#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace platform::outside;
using platform::forms::Form;

namespace {

class QorvKnobTest : public testsupport::TestEnvironment {
protected:
    QorvKnobTest()
    {
        for (int index = 0; index < 4; ++index) {
            QorvKnob &knob = form.add<QorvKnob>(QStringLiteral("QorvKnob2"), index);
            knob.move(2535.0 * index, 0, 2535, 2535);
            knob.onClick = [this](int index) { clicks.push_back(index); };
        }
        form.move(0, 0, 12000, 3000);
        form.show();
    }
    ~QorvKnobTest() override { form.unload(); }

    QorvKnob &knob(int index) { return form.controlArray<QorvKnob>(QStringLiteral("QorvKnob2"))(index); }

    void paintGrey(QorvKnob &button)
    {
        button.dispatchSet(dispidBackColor, Variant(int32_t(knobGreyColor)));
        button.dispatchSet(dispidKnobBackOver, Variant(int32_t(knobGreyColor)));
    }


    Form form;
    std::vector<int> clicks;
};

} // namespace

TEST_F(QorvKnobTest, ClickCarriesTheIndexInTheArray)
{
    QTest::mouseClick(knob(3).widget(), Qt::LeftButton);
    QTest::mouseClick(knob(1).widget(), Qt::LeftButton);
    knob(0).click();
    EXPECT_EQ(clicks, (std::vector<int>{3, 1, 0}));
}

// Two quick clicks reach the button as a press, a release, a double click and a
// release: both are clicks.
TEST_F(QorvKnobTest, AQuickSecondClickIsAClickToo)
{
    QWidget *face = knob(2).widget();
    const QPointF middle(face->width() / 2.0, face->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, middle, face->mapToGlobal(middle), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(face, &event);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
}

TEST_F(QorvKnobTest, AGreyKnobIgnoresItsClickUntilItIsActiveAgain)
{
    paintGrey(knob(0));
    EXPECT_TRUE(knob(0).grey());
    QTest::mouseClick(knob(0).widget(), Qt::LeftButton);
    knob(0).click();
    EXPECT_TRUE(clicks.empty());
    knob(0).dispatchSet(dispidBackColor, Variant(int32_t(knobActiveColor)));
    QTest::mouseClick(knob(0).widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, (std::vector<int>{0}));
}

TEST_F(QorvKnobTest, ColoursAndHandleByDispatchIdentifier)
{
    QorvKnob &button = knob(2);
    EXPECT_EQ(button.dispatchGet(dispidBackColor).toLong(), knobActiveColor);
    paintGrey(button);
    EXPECT_EQ(button.backColor(), knobGreyColor);
    EXPECT_EQ(button.dispatchGet(dispidKnobBackOver).toLong(), knobGreyColor);
    EXPECT_EQ(button.dispatchGet(dispidHwnd).toLong(), button.hWnd());
    EXPECT_NE(button.hWnd(), knob(1).hWnd());
    EXPECT_EQ(testsupport::errorNumberOf([&] { button.dispatchSet(dispidHwnd, Variant(int32_t(5))); }), 383);
    EXPECT_EQ(testsupport::errorNumberOf([&] { button.dispatchGet(0x68030099); }), 438);
    EXPECT_EQ(testsupport::errorNumberOf([&] { button.dispatchSet(dispidBackColor, Variant(int32_t(0x7F000000))); }), 380);
    button.dispatchSet(dispidCaption, Variant(QStringLiteral("Disque CD")));
    EXPECT_EQ(button.caption(), QStringLiteral("Disque CD"));
}

TEST_F(QorvKnobTest, TheLookShowsActiveAndGrey)
{
    const auto faceColour = [](QorvKnob &button) {
        const QImage face = button.widget()->grab().toImage();
        return QColor(face.pixel(face.width() / 2, face.height() / 2 + 30));
    };
    const QColor active = faceColour(knob(1));
    paintGrey(knob(1));
    const QColor grey = faceColour(knob(1));
    EXPECT_EQ(grey, QColor(0x80, 0x80, 0x80)); // flat grey
    EXPECT_NE(active, grey);
    EXPECT_LT(std::abs(active.blue() - 0xC0), 0x30); // the blue of &HC06040, lit
    EXPECT_GT(active.blue(), active.red());
}

TEST_F(QorvKnobTest, TheExtenderMethodBringsTheButtonToTheFront)
{
    knob(3).zOrder(1);
    knob(3).dispatchCall(dispidExtenderToFront);
    EXPECT_EQ(form.widget()->children().last(), knob(3).widget());
    EXPECT_EQ(testsupport::errorNumberOf([&] { knob(3).dispatchCall(1); }), 438);
}
