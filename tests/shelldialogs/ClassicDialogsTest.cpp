#include "Probe.h"
#include "ScriptedClassicDialog.h"

#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;
namespace rt = platform::runtime;

namespace {

class ClassicDialogsTest : public testsupport::TestEnvironment {
protected:
    ScopedPlatformVersion xp{5, 1};
    testsupport::ScriptedClassicDialog dialog;
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
};

} // namespace

TEST_F(ClassicDialogsTest, TheFlagsAreReadBack)
{
    const struct {
        bool open;
        uint32_t given, used;
    } cases[] = {
        {true, 0, 0x881800}, {false, 0, 0x88880A}, {true, 0x2 | 0x8, 0x880008}, {false, 0x200 | 0x2, 0x880002},
    };
    for (const auto &c : cases) {
        d.setFlagsDialog(int32_t(c.given));
        c.open ? d.ShowOpen(0) : d.ShowSave(0);
        EXPECT_EQ(uint32_t(d.FlagsDialog()), c.used) << c.open << std::hex << " " << c.given;
        EXPECT_EQ(dialog.flags, c.used);
        EXPECT_FALSE(dialog.hooked) << "no hook without multiple selection or events";
    }
}

TEST_F(ClassicDialogsTest, TheBufferAndItsSize)
{
    d.setFileName(QStringLiteral("nom.txt"));
    d.ShowOpen(0);
    EXPECT_EQ(dialog.sizeAtStart, 520u);
    EXPECT_EQ(dialog.bufferAtStart, QStringLiteral("nom.txt") + QString(513, QChar(0)));
    EXPECT_EQ(d.FileName(), QStringLiteral("nom.txt") + QString(513, QChar(0))) << "a cancel leaves the buffer";
    EXPECT_EQ(shell::GetLastError(), shell::HRESULT_ERROR_CANCELLED);
    EXPECT_EQ(d.FileTitle(), QString());

    d.setMaxFileSize(4);
    d.setFileName(QStringLiteral("nom.txt"));
    d.ShowOpen(0);
    EXPECT_EQ(dialog.sizeAtStart, 7u) << "never below the name's length";
}

TEST_F(ClassicDialogsTest, OneResultAndSeveral)
{
    dialog.choice = {QStringLiteral("/home/moi/notes.txt")};
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(d.FileName(), QStringLiteral("/home/moi/notes.txt"));
    EXPECT_EQ(d.FileTitle(), QStringLiteral("notes.txt"));

    d.setFlagsDialog(0x200);
    dialog.choice = {QStringLiteral("/home/moi/a.txt"), QStringLiteral("/home/moi/b.txt"), QStringLiteral("/home/moi/c")};
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_TRUE(dialog.hooked);
    EXPECT_EQ(d.FileName(), QStringLiteral("/home/moi/a.txt") + QChar(0) + QStringLiteral("/home/moi/b.txt") + QChar(0) +
                                QStringLiteral("/home/moi/c"));

    dialog.choice = {QStringLiteral("/a.txt"), QStringLiteral("/b.txt")};
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(d.FileName(), QStringLiteral("/a.txt") + QChar(0) + QStringLiteral("/b.txt")) << "in the root folder";

    dialog.choice = {QStringLiteral("/home/moi/seul.txt")};
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(d.FileName(), QStringLiteral("/home/moi/seul.txt")) << "one of several allowed";
}

TEST_F(ClassicDialogsTest, AMultipleSelectionGrowsTheBufferOnceAtATime)
{
    d.setFlagsDialog(0x200);
    std::vector<shell::DWORD> sizes;
    dialog.user = [&](testsupport::ScriptedClassicDialog &shown) {
        shown.selectionChanged(100);
        sizes.push_back(shown.bufferSize());
        shown.selectionChanged(600);
        sizes.push_back(shown.bufferSize());
        shown.selectionChanged(600);
        sizes.push_back(shown.bufferSize());
    };
    d.ShowOpen(0);
    EXPECT_EQ(sizes, (std::vector<shell::DWORD>{520, 780, 780}));
    EXPECT_EQ(d.MaxFileSize(), 780);
}

TEST_F(ClassicDialogsTest, TheBufferTooSmallError)
{
    d.setMaxFileSize(10);
    d.setCancelError(true);
    dialog.choice = {QStringLiteral("/home/moi/un nom bien trop long.txt")};
    try {
        d.ShowOpen(0);
        ADD_FAILURE() << "nothing raised";
    } catch (const rt::Error &error) {
        EXPECT_EQ(error.number(), 0x3003);
        EXPECT_EQ(error.source(), QStringLiteral("Common Dialog Open"));
    }
    EXPECT_EQ(d.MinimumBufferSizeRequired(), dialog.choice.first().size() + 1) << "the name and its NUL";
    EXPECT_EQ(d.FileTitle(), QString()) << "a failed showing reports no name";
}

TEST_F(ClassicDialogsTest, TheHookAndItsEvents)
{
    QStringList events;
    d.PreInitMessage = [&](HWND, uint32_t message, WPARAM, LPARAM, bool &) { events << QStringLiteral("pre %1").arg(message); };
    d.DialogXPInit = [&](HWND window) { events << QStringLiteral("init %1").arg(window == dialog.hook); };
    d.DialogXPEvent = [&](HWND, uint32_t message, WPARAM, LPARAM, bool &EatMessage) {
        events << QStringLiteral("event %1").arg(message);
        EatMessage = message == 0x111;
    };
    dialog.user = [](testsupport::ScriptedClassicDialog &shown) {
        shown.message(0x111);
        shown.message(0x200);
    };
    d.ShowSave(0, 1);
    EXPECT_EQ(events, (QStringList{QStringLiteral("init 1"), QStringLiteral("event 273"), QStringLiteral("event 512")}));
    EXPECT_EQ(dialog.hookResults, (std::vector<intptr_t>{0}));
    EXPECT_EQ(probe.state() & StateClassicShowing, 0u) << "cleared at the end";
}

TEST_F(ClassicDialogsTest, EatenMessagesAndCloseFromCode)
{
    std::vector<intptr_t> answers;
    int32_t exitCode = 5;
    HWND hookWindow = 0;
    d.DialogXPInit = [&](HWND window) { hookWindow = window; };
    d.DialogXPEvent = [&](HWND, uint32_t message, WPARAM, LPARAM, bool &EatMessage) {
        EatMessage = message == 0x100;
        if (message == 0x200) {
            EXPECT_TRUE(d.CloseDialog(hookWindow, exitCode));
        }
    };
    dialog.choice = {QStringLiteral("/home/moi/a.txt")};
    dialog.user = [&](testsupport::ScriptedClassicDialog &shown) {
        answers.push_back(shown.message(0x100));
        answers.push_back(shown.message(0x101));
        shown.message(0x200);
        answers.push_back(shown.message(0x100)) /* closing: the hook stays quiet */;
    };
    EXPECT_FALSE(d.ShowOpen(0, 1));
    EXPECT_EQ(answers, (std::vector<intptr_t>{-1, 0, 0}));
    EXPECT_EQ(shell::GetLastError(), 5);

    exitCode = 0;
    EXPECT_FALSE(d.ShowOpen(0, 1));
    EXPECT_EQ(shell::GetLastError(), shell::HRESULT_ERROR_CANCELLED) << "closed with 0 is a cancel";
}
