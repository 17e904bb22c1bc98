#include "platform/shell/Windows.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::shell;

namespace {

// A subclass that logs what it sees and then does what the test asks.
class LoggingSubclass final : public WindowSubclass {
public:
    LoggingSubclass(std::vector<QString> &log, QString name) : log_(log), name_(std::move(name)) {}

    LRESULT subclassProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam, uintptr_t id,
                         uintptr_t refData) override
    {
        log_.push_back(name_ + QStringLiteral(":%1:%2").arg(id).arg(refData));
        if (onMessage)
            onMessage(window);
        return swallow ? 7 : DefSubclassProc(window, message, wParam, lParam);
    }

    std::function<void(HWND)> onMessage;
    bool swallow = false;

private:
    std::vector<QString> &log_;
    QString name_;
};

class WindowsTest : public testing::Test {
protected:
    ~WindowsTest() override { DestroyWindow(dialog); }

    HWND dialog = CreateWindowHandle(QStringLiteral("#32770"), 0, 0, [this](HWND w, uint32_t m, WPARAM wp, LPARAM lp) {
        if (m == WM_COMMAND) {
            commands.push_back(wp);
            return LRESULT(1);
        }
        return DefWindowProc(w, m, wp, lp);
    });
    std::vector<WPARAM> commands;
    std::vector<QString> log;
};

} // namespace

TEST_F(WindowsTest, TextsAndChildren)
{
    EXPECT_EQ(SendTextMessage(dialog, WM_SETTEXT, 0, QStringLiteral("Titre")), 1);
    EXPECT_EQ(GetWindowText(dialog), QStringLiteral("Titre"));

    const HWND label = CreateWindowHandle(QStringLiteral("Static"), dialog, 5);
    const HWND cancel = CreateWindowHandle(QStringLiteral("Button"), dialog, 2);
    const HWND ok = CreateWindowHandle(QStringLiteral("Button"), dialog, 1);
    EXPECT_EQ(FindWindowEx(dialog, 0, QStringLiteral("Button")), cancel);
    EXPECT_EQ(FindWindowEx(dialog, cancel, QStringLiteral("Button")), ok);
    EXPECT_EQ(FindWindowEx(dialog, ok, QStringLiteral("Button")), 0);
    EXPECT_EQ(GetWindowLong(ok, GWL_ID), 1);
    EXPECT_EQ(GetWindowLong(label, GWL_ID), 5);
    EXPECT_EQ(GetParent(ok), dialog);

    DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(ok)) << "children end with their window";
    EXPECT_EQ(SendMessage(dialog, WM_COMMAND, 1), 0);
}

TEST_F(WindowsTest, SubclassesRunNewestFirstThenTheWindow)
{
    LoggingSubclass first(log, QStringLiteral("premier")), second(log, QStringLiteral("second"));
    ASSERT_TRUE(SetWindowSubclass(dialog, &first, 1, 10));
    ASSERT_TRUE(SetWindowSubclass(dialog, &second, 2, 20));
    EXPECT_EQ(SendMessage(dialog, WM_COMMAND, IDOK), 1);
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("second:2:20"), QStringLiteral("premier:1:10")}));
    EXPECT_EQ(commands, std::vector<WPARAM>{IDOK});

    second.swallow = true;
    EXPECT_EQ(SendMessage(dialog, WM_COMMAND, IDCANCEL), 7);
    EXPECT_EQ(commands, std::vector<WPARAM>{IDOK}) << "a subclass that ends the message keeps it from the window";

    EXPECT_TRUE(RemoveWindowSubclass(dialog, &second, 2));
    EXPECT_FALSE(RemoveWindowSubclass(dialog, &second, 2));
    log.clear();
    SendMessage(dialog, WM_COMMAND, IDCANCEL);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("premier:1:10")});
}

TEST_F(WindowsTest, ASubclassRemovedDuringAMessageSeesNoMore)
{
    LoggingSubclass older(log, QStringLiteral("ancien")), newer(log, QStringLiteral("nouveau"));
    SetWindowSubclass(dialog, &older, 1, 0);
    SetWindowSubclass(dialog, &newer, 2, 0);
    // The newer one takes the older one away, then passes the message on.
    newer.onMessage = [&](HWND window) { RemoveWindowSubclass(window, &older, 1); };
    EXPECT_EQ(SendMessage(dialog, WM_COMMAND, IDOK), 1);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("nouveau:2:0")});
    EXPECT_EQ(commands, std::vector<WPARAM>{IDOK});

    // One that removes itself while it runs still passes its message on.
    log.clear();
    newer.onMessage = [&](HWND window) { RemoveWindowSubclass(window, &newer, 2); };
    SendMessage(dialog, WM_COMMAND, IDCANCEL);
    SendMessage(dialog, WM_COMMAND, IDCANCEL);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("nouveau:2:0")});
    EXPECT_EQ(commands, (std::vector<WPARAM>{IDOK, IDCANCEL, IDCANCEL}));
}

TEST_F(WindowsTest, PostedMessagesArriveLaterAndNotAtAWindowThatIsGone)
{
    EXPECT_TRUE(PostMessage(dialog, WM_COMMAND, IDOK));
    EXPECT_TRUE(commands.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(commands, std::vector<WPARAM>{IDOK});

    EXPECT_TRUE(PostMessage(dialog, WM_COMMAND, IDCANCEL));
    DestroyWindow(dialog);
    QCoreApplication::processEvents();
    EXPECT_EQ(commands, std::vector<WPARAM>{IDOK}) << "the command posted to the closed dialog is dropped";
    EXPECT_FALSE(PostMessage(dialog, WM_COMMAND, IDOK));
}
