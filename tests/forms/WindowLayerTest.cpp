#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace rt = platform::runtime;

namespace {

// Clicks, in the box that is up, the button whose role answers `role`.
void clickWhenShown(QMessageBox::StandardButton button, QStringList &seenTitles, QList<int> &seenButtons)
{
    QTimer::singleShot(0, [button, &seenTitles, &seenButtons] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitles << box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            seenButtons << box->standardButton(b);
        box->button(button)->click();
    });
}

} // namespace

TEST(WindowLayer, TheWindowLayerShowsTheQuestions)
{
    ASSERT_NE(rt::windowLayer(), nullptr);
    rt::App::setTitle(QStringLiteral("Dunmarel"));
    struct Case {
        int style;
        QMessageBox::StandardButton click;
        int answer;
        QList<int> buttons;
    };
    const Case cases[] = {
        {36, QMessageBox::No, rt::vbNo, {QMessageBox::Yes, QMessageBox::No}},
        {rt::vbOKCancel, QMessageBox::Cancel, rt::vbCancel, {QMessageBox::Ok, QMessageBox::Cancel}},
        {rt::vbRetryCancel | rt::vbCritical, QMessageBox::Retry, rt::vbRetry, {QMessageBox::Retry, QMessageBox::Cancel}},
        {64, QMessageBox::Ok, rt::vbOK, {QMessageBox::Ok}},
    };
    for (const Case &c : cases) {
        QStringList titles;
        QList<int> buttons;
        clickWhenShown(c.click, titles, buttons);
        EXPECT_EQ(rt::MsgBox(QStringLiteral("Question"), c.style), c.answer) << c.style;
        EXPECT_EQ(titles, QStringList{QStringLiteral("Dunmarel")});
        std::sort(buttons.begin(), buttons.end());
        QList<int> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected) << c.style;
    }
    rt::App::setTitle({});
}

TEST(WindowLayer, TheHourglassIsTheScreensPointerWhileSet)
{
    rt::Screen::setMousePointer(rt::Screen::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    rt::Screen::setMousePointer(rt::Screen::Arrow);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    rt::Screen::setMousePointer(rt::Screen::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no pointer left stacked";
    EXPECT_DOUBLE_EQ(rt::Screen::twipsPerPixelX(), 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX());
}
