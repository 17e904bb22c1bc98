#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include "tests/forms/ErrorNumber.h"
#include "tests/support/TestEnvironment.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace platform::forms;
using platform::runtime::Error;

namespace {

class FormTest : public testsupport::TestEnvironment {
protected:
    ~FormTest() override { Program::setModalDriver({}); }
};


} // namespace

TEST_F(FormTest, ControlArraysWithGapsAreCountedAndWalkedInIndexOrder)
{
    Form form;
    for (int index : {40, 0, 2, 1})
        form.add<Label>(QStringLiteral("BurnDataContainer1"), index);
    form.add<Label>(QStringLiteral("Label14"));

    auto pages = form.controlArray<Label>(QStringLiteral("burndatacontainer1"));
    EXPECT_EQ(pages.count(), 4);
    EXPECT_EQ(pages.lBound(), 0);
    EXPECT_EQ(pages.uBound(), 40);
    std::vector<int> walked;
    for (Label &page : pages)
        walked.push_back(page.index());
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 40}));

    // The pages 0 to count are parked, skipping the indexes that hold nothing.
    int parked = 0;
    for (int i = 0; i <= pages.count(); ++i)
        parked += platform::runtime::ignoreFailure([&] { pages(i).setTop(-20000); });
    EXPECT_EQ(parked, 3);
    EXPECT_EQ(pages(40).top(), 0);
    EXPECT_EQ(testsupport::errorNumberOf([&] { pages(3); }), 340);
    EXPECT_EQ(form.controlArray(QStringLiteral("Label14")).count(), 0); // not an array
}

TEST_F(FormTest, ControlsAreFoundByNameAndIndexIgnoringCase)
{
    Form form;
    TextBox &box = form.add<TextBox>(QStringLiteral("DDETool"));
    CommandButton &second = form.add<CommandButton>(QStringLiteral("BurnButton"), 2);
    EXPECT_EQ(&form.control<TextBox>(QStringLiteral("ddetool")), &box);
    EXPECT_EQ(form.find<CommandButton>(QStringLiteral("BURNBUTTON"), 2), &second);
    EXPECT_EQ(form.find(QStringLiteral("BurnButton"), 1), nullptr);
    EXPECT_EQ(form.find<Label>(QStringLiteral("DDETool")), nullptr);
    EXPECT_EQ(testsupport::errorNumberOf([&] { form.control(QStringLiteral("Nothing")); }), 730);
    EXPECT_EQ(testsupport::errorNumberOf([&] { form.control(QStringLiteral("BurnButton"), 1); }), 340);
    EXPECT_EQ(testsupport::errorNumberOf([&] { form.control<Label>(QStringLiteral("DDETool")); }), 13);
    EXPECT_EQ(testsupport::errorNumberOf([&] { form.add<Label>(QStringLiteral("burnbutton"), 2); }), 360);
    EXPECT_EQ(testsupport::errorNumberOf([&] { form.add<Label>(QStringLiteral("DDETool"), 0); }), 360);
}

TEST_F(FormTest, LoadRunsOnceAndUnloadCanBeCancelled)
{
    Form form;
    int loads = 0;
    std::vector<int> modes;
    int refuse = 1;
    form.onLoad = [&] { ++loads; };
    form.onQueryUnload = [&](int &cancel, int mode) {
        modes.push_back(mode);
        cancel = refuse;
    };
    form.show();
    form.show();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(form.unload());
    EXPECT_TRUE(form.loaded());
    EXPECT_TRUE(form.widget()->isVisible());

    refuse = 0;
    QCloseEvent close; // the close box
    QCoreApplication::sendEvent(form.widget(), &close);
    EXPECT_FALSE(form.loaded());
    EXPECT_FALSE(form.widget()->isVisible());
    EXPECT_EQ(modes, (std::vector<int>{vbFormCode, vbFormControlMenu}));
}

TEST_F(FormTest, WithoutControlBoxTheCloseRequestIsRefused)
{
    Form form;
    form.setControlBox(false);
    form.show();
    QCloseEvent close;
    QCoreApplication::sendEvent(form.widget(), &close);
    EXPECT_TRUE(form.loaded());
    EXPECT_FALSE(form.widget()->windowFlags() & Qt::WindowCloseButtonHint);
    form.unload();
}

TEST_F(FormTest, EndInsideTheLoadStepRunsNoFurtherCode)
{
    Form form;
    bool after = false;
    form.onLoad = [&] {
        End(3);
        after = true;
    };
    const int code = Program::run([&] {
        form.show();
        after = true;
    });
    EXPECT_EQ(code, 3);
    EXPECT_TRUE(Program::ended());
    EXPECT_FALSE(after);
    EXPECT_FALSE(form.loaded());
    EXPECT_FALSE(form.widget()->isVisible());
}

TEST_F(FormTest, EndFromAHandlerUnloadsEveryFormWithoutItsEvents)
{
    Form main, other;
    bool unloadRaised = false;
    main.onUnload = [&](int &) { unloadRaised = true; };
    CommandButton &quit = main.add<CommandButton>(QStringLiteral("Command1"));
    quit.onClick = [] { End(); };
    main.show();
    other.show();
    QTest::mouseClick(quit.widget(), Qt::LeftButton);
    EXPECT_TRUE(Program::ended());
    EXPECT_EQ(Program::exitCode(), 0);
    EXPECT_FALSE(main.loaded());
    EXPECT_FALSE(other.loaded());
    EXPECT_FALSE(unloadRaised);
}

TEST_F(FormTest, AnEndOutsideTheEventLoopLeavesLaterLoopsWorking)
{
    Form form;
    form.onLoad = [] { End(); };
    Program::run([&] { form.show(); });
    // A wait that lets messages run, as the DDE link's open does, still waits.
    QEventLoop loop;
    bool timedOut = false;
    QTimer::singleShot(0, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(timedOut);
}

TEST_F(FormTest, AnUntrappedErrorOfAUserEventIsShownAndEndsTheProgram)
{
    Form form;
    CommandButton &button = form.add<CommandButton>(QStringLiteral("Command1"));
    button.onClick = [] { platform::runtime::raiseError(53); };
    form.show();
    responder.answerMessage(platform::runtime::vbOK, QStringLiteral("'53'"));
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].style, platform::runtime::vbCritical);
    EXPECT_TRUE(Program::ended());
    EXPECT_EQ(Program::exitCode(), 1);
}

TEST_F(FormTest, AnyOtherFailureOfAUserEventIsShownToo)
{
    Form form;
    CommandButton &button = form.add<CommandButton>(QStringLiteral("Command1"));
    button.onClick = [] { throw std::out_of_range("row 7"); };
    form.show();
    responder.answerMessage(platform::runtime::vbOK, QStringLiteral("row 7"));
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    EXPECT_TRUE(Program::ended());
}

TEST_F(FormTest, MouseEventsBelongToTheControlUnderThePointerOnly)
{
    Form form;
    Label &holder = form.add<Label>(QStringLiteral("Holder"));
    holder.move(0, 0, 3000, 3000);
    Label &inner = form.add<Label>(QStringLiteral("Label1"));
    inner.move(150, 150, 1500, 300);
    std::vector<QString> seen;
    form.onClick = [&] { seen.push_back(QStringLiteral("form")); };
    holder.onClick = [&] { seen.push_back(QStringLiteral("holder")); };
    inner.onClick = [&] { seen.push_back(QStringLiteral("inner")); };
    inner.onMouseDown = [&](int, int, double, double) { seen.push_back(QStringLiteral("down")); };
    form.show();
    QTest::mouseClick(inner.widget(), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<QString>{"down", "inner"}));
    form.unload();
}

TEST_F(FormTest, TheLastUnloadEndsTheProgram)
{
    Form main, dialog;
    const int code = Program::run([&] {
        main.show();
        dialog.show();
        dialog.unload();
        EXPECT_FALSE(Program::ended());
        main.unload();
        EXPECT_TRUE(Program::ended());
    });
    EXPECT_EQ(code, 0);
}

TEST_F(FormTest, AModalShowIsDrivenByTheTestAndReturnsClosed)
{
    Form owner, dialog;
    dialog.setShowInTaskbar(false);
    TextBox &name = dialog.add<TextBox>(QStringLiteral("Text1"));
    CommandButton &ok = dialog.add<CommandButton>(QStringLiteral("Command2"));
    QString answer;
    ok.onClick = [&] {
        answer = name.text();
        dialog.unload();
    };
    bool wasModal = false;
    Program::setModalDriver([&](Form &shown) {
        EXPECT_EQ(&shown, &dialog);
        wasModal = shown.modal() && shown.widget()->isModal();
        shown.control<TextBox>(QStringLiteral("Text1")).setText(QStringLiteral("New"));
        shown.control<CommandButton>(QStringLiteral("Command2")).click();
    });
    owner.show();
    dialog.show(vbModal, &owner);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(answer, QStringLiteral("New"));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(dialog.owner(), &owner);
    EXPECT_EQ(dialog.widget()->parentWidget(), owner.widget());

    // A driver that leaves the dialog open: the show still returns with it hidden.
    Program::setModalDriver([](Form &) {});
    dialog.show(vbModal, &owner);
    EXPECT_FALSE(dialog.shown());
    EXPECT_FALSE(dialog.modal());
    dialog.unload();
    owner.unload();
}

TEST_F(FormTest, ADialogCentredOnItsOwner)
{
    Form owner, dialog;
    owner.setBorderStyle(vbBSNone);
    owner.setStartUpPosition(vbStartUpManual);
    owner.move(1500, 1500, 10755, 7605);
    dialog.setBorderStyle(vbBSNone);
    dialog.setStartUpPosition(vbStartUpOwner);
    dialog.move(0, 0, 6900, 2490);
    QPoint placed;
    Program::setModalDriver([&](Form &shown) { placed = shown.widget()->frameGeometry().topLeft(); });
    owner.show();
    dialog.show(vbModal, &owner);
    const QRect around = owner.widget()->frameGeometry();
    EXPECT_EQ(placed, QPoint(around.x() + (around.width() - 460) / 2, around.y() + (around.height() - 166) / 2));
    EXPECT_EQ(dialog.left(), toTwipsX(placed.x()));
    dialog.unload();
    owner.unload();
}

TEST_F(FormTest, AModalShowWithoutDriverFailsInsteadOfBlocking)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "a real display would show the modal window";
    Form dialog;
    EXPECT_EQ(testsupport::errorNumberOf([&] { dialog.show(vbModal); }), platform::runtime::InvalidProcedureCall);
    dialog.unload();
    Form shown;
    shown.show();
    Program::setModalDriver([](Form &) {});
    EXPECT_EQ(testsupport::errorNumberOf([&] { shown.show(vbModal); }), 400);
    shown.unload();
}

TEST_F(FormTest, ActivateIsRaisedWhenTheFormBecomesTheActiveOne)
{
    Form first, second;
    std::vector<QString> seen;
    first.onActivate = [&] { seen.push_back(QStringLiteral("first")); };
    second.onActivate = [&] { seen.push_back(QStringLiteral("second")); };
    first.onDeactivate = [&] { seen.push_back(QStringLiteral("-first")); };
    first.show();
    second.show();
    QCoreApplication::processEvents(); // the window system's echoes change nothing
    first.activate();
    first.activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<QString>{"first", "-first", "second", "first"}));
    EXPECT_EQ(Form::activeForm(), &first);
    first.unload();
    second.unload();
}

TEST_F(FormTest, EnterAndEscapeReachTheDefaultAndCancelButtons)
{
    Form form;
    TextBox &text = form.add<TextBox>(QStringLiteral("Text1"));
    CommandButton &ok = form.add<CommandButton>(QStringLiteral("Command2"));
    CommandButton &cancel = form.add<CommandButton>(QStringLiteral("Command1"));
    ok.setDefault(true);
    cancel.setCancel(true);
    std::vector<QString> clicks;
    ok.onClick = [&] { clicks.push_back(QStringLiteral("ok")); };
    cancel.onClick = [&] { clicks.push_back(QStringLiteral("cancel")); };
    form.show();
    text.setFocus();
    QWidget *editor = text.widget()->focusProxy();
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Escape);
    cancel.setFocus();
    QTest::keyClick(cancel.widget(), Qt::Key_Return); // the focused button takes Enter
    EXPECT_EQ(clicks, (std::vector<QString>{"ok", "cancel", "cancel"}));
    form.unload();
}

TEST_F(FormTest, BackColourPictureAndDrawingPaintTheWindow)
{
    Form form;
    form.setBorderStyle(vbBSNone);
    form.setBackColor(0x202020);
    form.move(0, 0, 1500, 1500);
    QPixmap logo(10, 10);
    logo.fill(Qt::green);
    form.setPicture(Picture(logo));
    form.setScaleMode(vbPixels);
    form.canvas().roundRect(QPoint(0, 0), QPoint(99, 99), 40, 40, platform::runtime::vbRed);
    form.show();
    const QImage shown = form.widget()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(Qt::green));
    EXPECT_EQ(QColor(shown.pixel(50, 50)), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(QColor(shown.pixel(50, 0)), QColor(Qt::red)); // the rounded outline
    form.unload();
}

TEST_F(FormTest, RoundedRegionsLeaveTheCornersOut)
{
    const QRegion rounded = roundRectRegion(0, 0, 296, 307, 125, 125);
    EXPECT_TRUE(rounded.contains(QPoint(148, 153)));
    EXPECT_TRUE(rounded.contains(QPoint(148, 1)));
    EXPECT_TRUE(rounded.contains(QPoint(1, 153)));
    EXPECT_FALSE(rounded.contains(QPoint(3, 3)));
    EXPECT_FALSE(rounded.contains(QPoint(293, 304)));
    EXPECT_FALSE(rounded.contains(QPoint(296, 153)));
}

TEST_F(FormTest, BorderlessTopMostWindowWithARegion)
{
    Form form;
    form.setBorderStyle(vbBSNone);
    form.setShowInTaskbar(false);
    form.setControlBox(false);
    form.setTopMost(true);
    form.move(0, 0, 4440, 4605);
    form.showNoActivate();
    const Qt::WindowFlags flags = form.widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_NE(Form::activeForm(), &form);
    QRegion rounded(QRect(0, 0, 296, 307), QRegion::Ellipse);
    form.setWindowRegion(rounded);
    EXPECT_EQ(form.widget()->mask(), rounded);
    EXPECT_TRUE(form.widget()->isVisible());
    form.unload();
}
