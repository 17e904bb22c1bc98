#include "platform/forms/Capture.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/Graphics.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"

#include "platform/runtime/Error.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class ControlsTest : public testsupport::TestEnvironment {
protected:
    Form form;
};

} // namespace

TEST_F(ControlsTest, ControlsInAFrameMoveByTheirLeftWithinIt)
{
    Frame &holder = form.add<Frame>(QStringLiteral("SorlFrame1"), 0);
    holder.setCaption(QStringLiteral("Type du disque CD"));
    Label &inside = form.add<Label>(QStringLiteral("Label5"), -1, &holder);
    inside.move(120, 240, 3000, 255);
    EXPECT_EQ(inside.widget()->parentWidget(), holder.widget());
    EXPECT_EQ(&inside.container(), &holder);
    EXPECT_EQ(inside.widget()->pos(), QPoint(8, 16));
    holder.setLeft(45000);
    EXPECT_EQ(holder.widget()->x(), 3000);
    EXPECT_EQ(inside.left(), 120);
}

TEST_F(ControlsTest, APictureBoxKeepsItsDrawingUntilCls)
{
    PictureBox &box = form.add<PictureBox>(QStringLiteral("Picture1"));
    box.setBorderStyle(0);
    box.setBackColor(platform::runtime::vbWhite);
    box.move(0, 0, 600, 600);
    box.setScaleMode(vbPixels);
    EXPECT_EQ(box.scaleWidth(), 40);
    form.show();
    box.canvas().line(QPointF(0, 10), QPointF(39, 10), platform::runtime::vbRed);
    box.widget()->repaint();
    QImage shown = box.widget()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(20, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(20, 20)), QColor(Qt::white));
    box.cls();
    shown = box.widget()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(20, 10)), QColor(Qt::white));
    form.unload();
}

TEST_F(ControlsTest, LinesArePlacedByTheirEnds)
{
    Line &line = form.add<Line>(QStringLiteral("Line1"));
    line.setEnds(1500, 300, 150, 300);
    EXPECT_EQ(line.left(), 150);
    EXPECT_EQ(line.width(), 1350);
    EXPECT_EQ(line.x1(), 1500);
    Shape &shape = form.add<Shape>(QStringLiteral("Shape1"));
    shape.setShape(vbShapeCircle);
    shape.setBorderColor(platform::runtime::vbBlue);
    EXPECT_TRUE(shape.widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_THROW(shape.setFillColor(int32_t(0x80000040)), platform::runtime::Error);
}

TEST_F(ControlsTest, AScrollBarRaisesChangeForCodeAndUser)
{
    HScrollBar &bar = form.add<HScrollBar>(QStringLiteral("HScroll1"));
    bar.setMin(0);
    bar.setMax(100);
    std::vector<int> seen;
    bar.onChange = [&] { seen.push_back(bar.value()); };
    bar.setValue(40);
    bar.setValue(40);
    static_cast<QScrollBar *>(bar.widget())->setValue(41); // as the arrow does
    EXPECT_THROW(bar.setValue(101), platform::runtime::Error);
    bar.setMax(10); // the value follows the range
    EXPECT_EQ(seen, (std::vector<int>{40, 41, 10}));
    bar.setMin(20); // reversed: the bar runs from 20 down to 10
    EXPECT_EQ(bar.value(), 10);
    EXPECT_TRUE(static_cast<QScrollBar *>(bar.widget())->invertedAppearance());
}

TEST_F(ControlsTest, MouseCaptureHasOneHolderAtATime)
{
    Label &first = form.add<Label>(QStringLiteral("EraseDiscbutton"));
    EXPECT_EQ(Capture::holder(), 0);
    EXPECT_EQ(Capture::take(first), 0);
    EXPECT_EQ(Capture::holder(), first.hWnd());
    {
        Form other;
        Label &second = other.add<Label>(QStringLiteral("Label1"));
        EXPECT_EQ(Capture::take(second.hWnd()), first.hWnd());
        EXPECT_EQ(Window::fromHandle(Capture::holder()), &second);
    }
    EXPECT_EQ(Capture::holder(), 0); // its holder went away
    Capture::take(first);
    Capture::release();
    EXPECT_EQ(Capture::holder(), 0);
}

// The capture routes the program's own mouse to the holder and never grabs the display's pointer.
TEST_F(ControlsTest, TheCapturedMouseOfTheProgramsOtherWindowsGoesToTheHolder)
{
    Label &holder = form.add<Label>(QStringLiteral("EraseDiscbutton"));
    holder.move(600, 600, 1500, 300); // 40, 40 pixels
    Form other;
    Label &elsewhere = other.add<Label>(QStringLiteral("Label1"));
    form.show();
    other.show();
    std::vector<std::pair<QObject *, QPointF>> pressed;
    struct Recorder final : QObject {
        std::vector<std::pair<QObject *, QPointF>> &seen;
        explicit Recorder(std::vector<std::pair<QObject *, QPointF>> &s) : seen(s) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                seen.emplace_back(watched, static_cast<QMouseEvent *>(event)->position());
            return false;
        }
    } recorder(pressed);
    holder.widget()->installEventFilter(&recorder);
    elsewhere.widget()->installEventFilter(&recorder);
    const auto press = [](QWidget *target, QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, target->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };

    Capture::take(holder);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    press(elsewhere.widget(), QPoint(5, 5));
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].first, holder.widget());
    EXPECT_EQ(pressed[0].second, holder.widget()->mapFromGlobal(elsewhere.widget()->mapToGlobal(QPointF(5, 5))));
    press(holder.widget(), QPoint(3, 4)); // the holder's own mouse stays as it is
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[1], std::make_pair(static_cast<QObject *>(holder.widget()), QPointF(3, 4)));

    Capture::release();
    press(elsewhere.widget(), QPoint(5, 5));
    ASSERT_EQ(pressed.size(), 3u);
    EXPECT_EQ(pressed[2].first, elsewhere.widget());
}

TEST_F(ControlsTest, TheWorkAreaCanBeFixedForATaskBar)
{
    Desktop::setWorkAreaOverride(QRect(0, 0, 1240, 1024));
    EXPECT_EQ(Desktop::workArea(), QRect(0, 0, 1240, 1024));
    Desktop::setWorkAreaOverride(std::nullopt);
    ASSERT_TRUE(Desktop::workArea().has_value());
    EXPECT_FALSE(Desktop::workArea()->isEmpty());
    EXPECT_FALSE(Desktop::screenSize().isEmpty());
}
