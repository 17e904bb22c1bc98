#include "platform/shell/ClassicFileDialog.h"

#include "platform/runtime/Dialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::shell;

namespace {

// The layer's classic dialog itself, not the responder, driven from inside its loop.
class ClassicFileDialogTest : public testsupport::TestEnvironment {
protected:
    ClassicFileDialogTest()
    {
        platform::runtime::setDialogResponder(nullptr);
        writeFile(QStringLiteral("Docs/a.txt"), "a");
        writeFile(QStringLiteral("Docs/b.txt"), "b");
        record.lpstrFile = &buffer;
        record.nMaxFile = 520;
        buffer = QString(520, QChar(0));
        record.lpstrInitialDir = scratch(QStringLiteral("Docs"));
        record.lpstrFilter = QStringLiteral("Textes") + QChar(0) + QStringLiteral("*.txt") + QChar(0);
    }
    static QFileDialog *shown()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("classicFileDialog") && widget->isVisible())
                return static_cast<QFileDialog *>(widget);
        return nullptr;
    }
    static void user(std::function<void(QFileDialog *)> act)
    {
        QTimer::singleShot(0, [act] {
            QTimer::singleShot(0, [act] {
                const QPointer<QFileDialog> open = shown();
                act(open);
                QTimer::singleShot(0, [open] {
                    if (open && open->isVisible()) {
                        ADD_FAILURE() << "the dialog stayed open";
                        open->reject();
                    }
                });
            });
        });
    }

    ~ClassicFileDialogTest() override { platform::runtime::setDialogResponder(&responder); }

    OPENFILENAME record;
    QString buffer;
};

} // namespace

TEST_F(ClassicFileDialogTest, SeveralFilesInTheExplorerForm)
{
    record.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLEHOOK;
    QStringList heard;
    HWND frame = 0;
    record.lpfnHook = [&](HWND hook, uint32_t message, WPARAM, LPARAM lParam) -> intptr_t {
        if (message == WM_INITDIALOG) {
            frame = GetParent(hook);
            heard << QStringLiteral("init");
        } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR *>(lParam)->code == CDN_SELCHANGE) {
            heard << QStringLiteral("selection %1").arg(SendMessage(frame, CDM_GETSPEC));
        }
        return 0;
    };
    user([](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"a.txt\" \"b.txt\""));
        static_cast<QDialog *>(dialog)->accept();
    });
    ASSERT_TRUE(GetOpenFileName(record));
    EXPECT_EQ(heard.value(0), QStringLiteral("init"));
    const QString docs = scratch(QStringLiteral("Docs"));
    EXPECT_EQ(buffer.left(docs.size() + 14),
              docs + QChar(0) + QStringLiteral("a.txt") + QChar(0) + QStringLiteral("b.txt") + QChar(0) + QChar(0));
    EXPECT_EQ(record.nFileOffset, docs.size() + 1);
    EXPECT_EQ(buffer.size(), 520);
}

TEST_F(ClassicFileDialogTest, CancelAndACloseFromCode)
{
    user([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_FALSE(GetOpenFileName(record));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel";

    record.Flags = OFN_ENABLEHOOK;
    record.lpfnHook = [&](HWND hook, uint32_t message, WPARAM, LPARAM) -> intptr_t {
        if (message == WM_INITDIALOG)
            PostMessage(GetParent(hook), WM_COMMAND, IDCANCEL, 5);
        return 0;
    };
    EXPECT_FALSE(GetSaveFileName(record)) << "the posted command closes the dialog";
}

TEST_F(ClassicFileDialogTest, WithAResponderTheResponderAnswers)
{
    platform::runtime::setDialogResponder(&responder);
    record.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    buffer = QStringLiteral("a.txt") + QString(515, QChar(0));
    responder.answerFileDialog(QStringList{scratch(QStringLiteral("Docs/a.txt")), scratch(QStringLiteral("Docs/b.txt"))});
    ASSERT_TRUE(GetOpenFileName(record));
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    const auto &asked = responder.fileDialogs().front();
    EXPECT_EQ(asked.kind, platform::runtime::FileDialogRequest::Kind::OpenFiles);
    EXPECT_EQ(asked.initialPath, scratch(QStringLiteral("Docs/a.txt")));
    EXPECT_EQ(asked.filter, QStringLiteral("Textes|*.txt"));
    EXPECT_EQ(buffer.section(QChar(0), 0, 2), scratch(QStringLiteral("Docs")) + QChar(0) + QStringLiteral("a.txt") +
                                                  QChar(0) + QStringLiteral("b.txt"));
    responder.answerFileDialog(std::nullopt);
    EXPECT_FALSE(GetSaveFileName(record));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(ClassicFileDialogTest, ABufferTooSmall)
{
    record.nMaxFile = 5;
    buffer = QString(5, QChar(0));
    user([](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("a.txt"));
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_FALSE(GetOpenFileName(record));
    EXPECT_EQ(CommDlgExtendedError(), 0x3003u);
    EXPECT_EQ(int(buffer[0].unicode()), scratch(QStringLiteral("Docs/a.txt")).size() + 1);
}
