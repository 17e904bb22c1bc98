#include "TabStripFixture.h"

#include "platform/controls/ComponentRegistry.h"
#include "platform/forms/Capture.h"
#include "platform/runtime/Error.h"

#include <QWidget>

using namespace tabtest;
using platform::runtime::Error;
namespace Capture = platform::forms::Capture;

namespace {

class QorvTabTest : public TabStripFixture {
protected:
    // Three tabs of 60 pixels: "Tab1" at 2..62, "Tab2" at 64..124, "Tab3" at 126..186.
    void placeThree() { place(300, 120, {60, 60, 60}); }

    std::vector<int16_t> pressedPrevious() const
    {
        std::vector<int16_t> previous;
        for (const RaisedEvent &event : events)
            if (event.id == eventTabPressed)
                previous.push_back(event.args.at(0).toInteger());
        return previous;
    }
};

} // namespace

TEST_F(QorvTabTest, EveryAssignmentRaisesTabPressedWithThePreviousTab)
{
    placeThree();
    tab.setSelectedTab(2);
    tab.setSelectedTab(2); // the same value again
    tab.setSelectedTab(3);
    EXPECT_EQ(pressedPrevious(), (std::vector<int16_t>{0, 2, 2})); // 0 before the first assignment
    EXPECT_EQ(tab.PreviousTab(), 3);
    EXPECT_TRUE(tab.changedProperties().contains(QStringLiteral("SelectedTab")));
}

TEST_F(QorvTabTest, TheSelectionIsStoredBeforeTheEventAndWhatTheHandlerDoesToTheArgumentIsLost)
{
    placeThree();
    int32_t seen = 0;
    onEvent = [&](DispId id, Arguments &args) {
        if (id != eventTabPressed)
            return;
        seen = tab.SelectedTab();
        args.at(0).assign(Value(int16_t(7)));
    };
    tab.setSelectedTab(3);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(tab.PreviousTab(), 3);
}

// A host that refuses the change (the main window while it burns) undoes it in its
// handler; the undo has to hold on every later press too.
TEST_F(QorvTabTest, AHandlerThatUndoesTheChangeKeepsUndoingIt)
{
    placeThree();
    onEvent = [&](DispId id, Arguments &args) {
        if (id == eventTabPressed && tab.SelectedTab() != args.at(0).value().toLong())
            tab.setSelectedTab(args.at(0).value().toLong());
    };
    for (int click = 0; click < 3; ++click) {
        press({90, 10}); // on tab 2
        EXPECT_EQ(tab.SelectedTab(), 1) << click;
        EXPECT_EQ(tab.PreviousTab(), 1) << click;
    }
    key(Qt::Key_Right);
    EXPECT_EQ(tab.SelectedTab(), 1);
}

TEST_F(QorvTabTest, ArrowKeysMoveAndRepeatAtTheEnds)
{
    placeThree();
    struct Step {
        int key;
        int32_t selected;
    };
    const Step steps[] = {{Qt::Key_Left, 1}, {Qt::Key_Up, 1},    {Qt::Key_Right, 2}, {Qt::Key_Down, 3},
                          {Qt::Key_Right, 3}, {Qt::Key_Left, 2}, {Qt::Key_Up, 1}};
    int raised = 0;
    for (const Step &step : steps) {
        key(step.key);
        EXPECT_EQ(tab.SelectedTab(), step.selected);
        EXPECT_EQ(count(eventTabPressed), ++raised);
    }
    key(Qt::Key_A);
    key(Qt::Key_Home);
    EXPECT_EQ(count(eventTabPressed), raised);
}

TEST_F(QorvTabTest, AccessKeysOfTheCaptions)
{
    placeThree();
    tab.setTabCaption(1, QStringLiteral("Sans"));
    tab.setTabCaption(2, QStringLiteral("&Disque"));
    tab.setTabCaption(3, QStringLiteral("Op&tions"));
    EXPECT_EQ(tab.AccessKeyString(), QStringLiteral("dt"));
    EXPECT_EQ(tab.AccessKeys(), QStringLiteral("dt"));
    tab.AccessKeyPress('d');
    EXPECT_EQ(tab.SelectedTab(), 2);
    tab.AccessKeyPress('t');
    EXPECT_EQ(tab.SelectedTab(), 3);
    EXPECT_EQ(count(eventTabPressed), 2);
    EXPECT_EQ(tab.GetTabAccessKey('s'), 0);
    tab.setTabCaption(1, QStringLiteral("A&&B"));
    tab.setTabCaption(3, QStringLiteral("R&&D &Plan"));
    EXPECT_EQ(tab.AccessKeyString(), QStringLiteral("dp"));
    EXPECT_EQ(tab.GetTabAccessKey('p'), 3);
    EXPECT_EQ(tab.GetTabAccessKey('b'), 0);
}

TEST_F(QorvTabTest, AddTabAndDeleteTab)
{
    place(300, 120, {60, 60});
    EXPECT_EQ(tab.AddTab(), 3);
    EXPECT_EQ(tab.TabCaption(3), QStringLiteral("Tab3"));
    EXPECT_EQ(tab.TabWidth(3), 60);
    EXPECT_EQ(tab.AddTab(80, QStringLiteral("&Options")), 4);
    EXPECT_EQ(tab.AccessKeyString(), QStringLiteral("o"));
    EXPECT_EQ(tab.TabRect(4), (Rect{188, 2, 268, 22}));

    tab.DeleteTab();
    EXPECT_EQ(tab.NumberOfTabs(), 3);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    EXPECT_EQ(tab.AddTab(50, QStringLiteral("Nouveau"), Picture(picture)), 4);
    EXPECT_EQ(tab.TabCaption(4), QStringLiteral("Nouveau"));
    EXPECT_EQ(tab.TabWidth(4), 50);
    EXPECT_FALSE(tab.TabPicture(4).isNothing());

    for (int i = 0; i < 5; ++i)
        tab.DeleteTab();
    EXPECT_EQ(tab.NumberOfTabs(), 1); // the last one stays
    EXPECT_EQ(tab.TabCaption(3), QStringLiteral("Tab3")); // its record is still there
    EXPECT_TRUE(tab.changedProperties().contains(QStringLiteral("NumberOfTabs")));
}

TEST_F(QorvTabTest, AnIndexBeyondTheLastSlotIsRefusedAndChangesNothing)
{
    place(300, 120, {60, 60});
    for (const int32_t index : {3, -1}) {
        try {
            tab.setTabCaption(index, QStringLiteral("x"));
            ADD_FAILURE() << index;
        } catch (const Error &error) {
            EXPECT_EQ(error.number(), 9);
        }
        EXPECT_THROW(tab.TabWidth(index), Error);
        EXPECT_THROW(tab.setTabPicture(index, {}), Error);
    }
    EXPECT_EQ(tab.TabCaption(0), QString()); // slot 0 holds an empty record
    EXPECT_EQ(tab.NumberOfTabs(), 2);
}

TEST_F(QorvTabTest, PressingATabSelectsItAndPressingThePageDoesNot)
{
    placeThree();
    press({150, 10});
    EXPECT_EQ(tab.SelectedTab(), 3);
    EXPECT_EQ(count(eventTabPressed), 1);
    press({150, 60});
    press({250, 10}); // on the row, beside the tabs
    EXPECT_EQ(tab.SelectedTab(), 3);
    EXPECT_EQ(count(eventTabPressed), 1);
    EXPECT_EQ(count(eventMouseDown), 3);
    mouse(QEvent::MouseButtonRelease, {40, 50}, Qt::RightButton);
    ASSERT_EQ(count(eventMouseUp), 1);
    const RaisedEvent &up = events.back();
    EXPECT_EQ(up.args.at(0).toInteger(), 2);
    EXPECT_EQ(up.args.at(1).toInteger(), 0);
    EXPECT_DOUBLE_EQ(up.args.at(2).toDouble(), 40);
    EXPECT_DOUBLE_EQ(up.args.at(3).toDouble(), 50);
}

TEST_F(QorvTabTest, HoverTakesTheCaptureAndLeavesWithOneMouseOut)
{
    placeThree();
    tab.show();
    moveTo({90, 10});
    EXPECT_EQ(tab.HotTab(), 2);
    EXPECT_TRUE(Capture::heldBy(tab));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the display's pointer is never grabbed";
    moveTo({100, 12});
    EXPECT_EQ(tab.HotTab(), 2);
    moveTo({250, 10}); // on the row but on no tab: the highlight stays
    EXPECT_EQ(tab.HotTab(), 2);
    moveTo({150, 60}); // onto the page
    EXPECT_EQ(tab.HotTab(), 0);
    EXPECT_EQ(count(eventMouseIn), 4);
    EXPECT_EQ(count(eventMouseOut), 0);
    moveTo({350, 60}); // off the control
    EXPECT_EQ(count(eventMouseOut), 1);
    EXPECT_FALSE(Capture::heldBy(tab));
    EXPECT_EQ(tab.HotTab(), 0);
    tab.hide();
}

// Leaving for another program's window: no move comes, the leave ends the hover.
TEST_F(QorvTabTest, ThePointerLeavingTheProgramEndsTheHoverOnce)
{
    placeThree();
    tab.show();
    moveTo({90, 10});
    ASSERT_EQ(tab.HotTab(), 2);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tab, &leave);
    EXPECT_EQ(count(eventMouseOut), 1);
    EXPECT_EQ(tab.HotTab(), 0);
    EXPECT_FALSE(Capture::heldBy(tab));
    QCoreApplication::sendEvent(&tab, &leave);
    EXPECT_EQ(count(eventMouseOut), 1) << "a leave without hover raises nothing";
    tab.hide();
}

TEST_F(QorvTabTest, APageInsideTheControlCountsAsOffIt)
{
    placeThree();
    tab.show();
    QWidget page(&tab);
    page.setGeometry(10, 40, 200, 60);
    page.show();
    moveTo({90, 10});
    ASSERT_EQ(tab.HotTab(), 2);
    moveTo({50, 50}); // over the page widget
    EXPECT_EQ(count(eventMouseOut), 1);
    EXPECT_EQ(tab.HotTab(), 0);
    EXPECT_FALSE(Capture::heldBy(tab));
    tab.hide();
}

TEST_F(QorvTabTest, PropertyAssignmentsMarkTheirNames)
{
    placeThree();
    tab.save();
    tab.setTabHeight(30);
    tab.setTabWidth(2, 70);
    tab.setTabCaption(2, QStringLiteral("Deux"));
    tab.setForeColorHot(RGB(1, 1, 1));
    tab.setFont(platform::forms::Font(QStringLiteral("Arial"), 10));
    EXPECT_EQ(tab.changedProperties(),
              (QStringList{"TabHeight", "TabWidth", "TabCaption", "ForeColorHot", "Font"}));
    EXPECT_EQ(tab.Font().name(), QStringLiteral("Arial"));
}

TEST_F(QorvTabTest, DispatchByIdentifier)
{
    placeThree();
    tab.letProperty(dispidSelectedTab, int32_t(2));
    EXPECT_EQ(tab.getProperty(dispidSelectedTab).toLong(), 2);
    EXPECT_EQ(count(eventTabPressed), 1);
    tab.letProperty(dispidTabCaption, QStringLiteral("&Graver"), {Argument(int32_t(1))});
    EXPECT_EQ(tab.getProperty(dispidTabCaption, {Argument(int32_t(1))}).toString(), QStringLiteral("&Graver"));
    EXPECT_EQ(tab.getProperty(dispidNumberOfTabs).toLong(), 3);
    tab.letProperty(dispidBackColor, Value::color(0x80000005));
    EXPECT_EQ(tab.getProperty(dispidBackColor).toColor(), 0x80000005u);
    EXPECT_EQ(tab.BackColor(), 0x80000005u);

    Value caption{QString()};
    Arguments add{Argument(int32_t(45)), Argument::byRef(caption)};
    EXPECT_EQ(tab.callMethod(dispidAddTab, add).toLong(), 4);
    EXPECT_EQ(caption.toString(), QStringLiteral("Tab4")); // the caller's variable
    EXPECT_EQ(tab.callMethod(dispidAddTab).toLong(), 5);
    EXPECT_EQ(tab.TabWidth(5), 60);
    EXPECT_TRUE(tab.callMethod(dispidDeleteTab).isEmpty());
    EXPECT_EQ(tab.callMethod(dispidGetTabAccessKey, {Argument(int16_t('g'))}).toLong(), 1);

    QImage bitmap(16, 15, QImage::Format_RGB32);
    Value x{0.0}, y{0.0};
    Arguments size{Argument(Value(Picture(bitmap))), Argument::byRef(x), Argument::byRef(y)};
    tab.callMethod(dispidGetPictureSize, size);
    EXPECT_NEAR(x.toDouble(), 16, 0.05);
    EXPECT_NEAR(y.toDouble(), 15, 0.05);

    try {
        tab.getProperty(dispidTabWidth, {Argument(int32_t(9))});
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.number(), 9);
    }
    EXPECT_THROW(tab.letProperty(dispidNumberOfTabs, int32_t(2)), Error);
    EXPECT_THROW(tab.idOfName(QStringLiteral("TabPressed")), Error); // an event, not a member
    EXPECT_EQ(tab.idOfName(QStringLiteral("addtab")), dispidAddTab);
}

TEST_F(QorvTabTest, TheRegistryCreatesTheControlByItsIdentities)
{
    ComponentRegistry::loadLibrary(QStringLiteral("QorvTab")); // libQorvTab.so beside the program
    auto &registry = ComponentRegistry::instance();
    const ControlClass *info = registry.findClass(QStringLiteral("QorvTabsControl.QorvTab"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->clsid, QUuid(QStringLiteral("{BC4ACFBF-7D3F-49D4-8788-EC7B9596785E}")));
    EXPECT_EQ(info->defaultInterfaceId, QUuid(QStringLiteral("{738D8466-26D7-480A-8EF5-8A08FD7E9927}")));
    EXPECT_EQ(info->eventInterface, QStringLiteral("__QorvTab"));
    EXPECT_EQ(info->typeLibrary->name, QStringLiteral("QorvTabsControl"));
    EXPECT_EQ(info->typeLibrary->majorVersion, 15);
    EXPECT_EQ(info->typeLibrary->fileDescription, QStringLiteral("Composant Onglets style XP"));
    EXPECT_EQ(info->toolboxPicture().size(), QSize(16, 15));
    auto control = registry.create(QStringLiteral("{BC4ACFBF-7D3F-49D4-8788-EC7B9596785E}"));
    ASSERT_NE(dynamic_cast<QorvTab *>(control.get()), nullptr);
    control->initNew();
    EXPECT_EQ(control->getProperty(dispidNumberOfTabs).toLong(), 1);
}
