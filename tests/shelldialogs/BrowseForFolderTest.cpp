#include "Probe.h"
#include "ScriptedFolderBrowser.h"

#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;
namespace rt = platform::runtime;

namespace {

class BrowseForFolderTest : public testsupport::TestEnvironment {
protected:
    BrowseForFolderTest()
    {
        QDir().mkpath(scratch(QStringLiteral("Photos/Vacances")));
        QDir().mkpath(scratch(QStringLiteral("Musique")));
    }
    ~BrowseForFolderTest() override
    {
        d.Clear();
        EXPECT_EQ(shell::liveIdLists(), listsBefore) << "every identifier list is freed";
    }

    // The user selects `folder` and confirms.
    void userChooses(const QString &folder)
    {
        browser.user = [folder](testsupport::ScriptedFolderBrowser &b) {
            b.select(folder);
            return b.choose();
        };
    }
    void userCancels()
    {
        browser.user = [](testsupport::ScriptedFolderBrowser &) { return shell::PIDLIST_ABSOLUTE(0); };
    }

    size_t listsBefore = shell::liveIdLists();
    testsupport::ScriptedFolderBrowser browser;
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    QStringList events;
};

} // namespace

TEST_F(BrowseForFolderTest, TheFlagsABrowseUses)
{
    const struct {
        int32_t given, used;
    } cases[] = {{0, 0x40}, {0x8000, 0x8040}, {0x80, 0x40D0}, {0x8080, 0xC0D0}, {0x340, 0x340}, {0x1, 0x1}};
    userCancels();
    for (const auto &c : cases) {
        d.setFlagsFolderBrowsing(c.given);
        d.ShowBrowseForFolder(0);
        EXPECT_EQ(d.FlagsFolderBrowsing(), c.used) << std::hex << c.given;
        EXPECT_EQ(int32_t(browser.flags), c.used) << std::hex << c.given;
    }
}

TEST_F(BrowseForFolderTest, ACallbackOnlyWhenSomethingNeedsIt)
{
    userCancels();
    d.ShowBrowseForFolder(0);
    EXPECT_FALSE(browser.hadCallback) << "no title, no events, no initial folder";
    EXPECT_EQ(browser.caption, QString());

    d.setDialogTitle(QStringLiteral("Sélectionnez un dossier à Graver"));
    d.ShowBrowseForFolder(0);
    EXPECT_TRUE(browser.hadCallback);
    EXPECT_EQ(browser.caption, QStringLiteral("Sélectionnez un dossier à Graver"));

    d.setDialogTitle(QString());
    d.ShowBrowseForFolder(0, QString(), false, 2);
    EXPECT_TRUE(browser.hadCallback) << "events wanted";

    d.ShowBrowseForFolder(0);
    EXPECT_FALSE(browser.hadCallback) << "the sink stays, but the browser goes without a callback";

    d.setInitDir(scratch(QStringLiteral("Photos")));
    d.ShowBrowseForFolder(0);
    EXPECT_TRUE(browser.hadCallback) << "an initial folder";
}

TEST_F(BrowseForFolderTest, TheInitialFolderIsSelectedAtInitialisationAndOnceMore)
{
    const QString photos = scratch(QStringLiteral("Photos"));
    const QString music = scratch(QStringLiteral("Musique"));
    d.setInitDir(photos);
    QString selectedAfterUser;
    browser.user = [&](testsupport::ScriptedFolderBrowser &b) {
        b.select(music);
        b.select(photos + QStringLiteral("/Vacances"));
        selectedAfterUser = b.selection;
        return b.choose();
    };
    ASSERT_TRUE(d.ShowBrowseForFolder(0));
    EXPECT_EQ(browser.setSelections, (QStringList{photos, photos}));
    EXPECT_EQ(selectedAfterUser, photos + QStringLiteral("/Vacances")) << "later changes do not jump back";
    EXPECT_EQ(d.FileName(), photos + QStringLiteral("/Vacances"));
    EXPECT_EQ(d.FileTitle(), QStringLiteral("Vacances"));
}

TEST_F(BrowseForFolderTest, AChosenFolderAndItsItem)
{
    const QString music = scratch(QStringLiteral("Musique"));
    userChooses(music);
    int32_t icon = -1;
    IShellItem *item = nullptr;
    ASSERT_TRUE(d.ShowBrowseForFolder(0, QStringLiteral("Le dossier"), false, 0, &icon, &item));
    EXPECT_EQ(browser.hint, QStringLiteral("Le dossier"));
    EXPECT_EQ(icon, 7);
    ASSERT_NE(item, nullptr);
    QString path;
    item->GetDisplayName(shell::SIGDN_FILESYSPATH, &path);
    EXPECT_EQ(path, music);
    EXPECT_EQ(item->Release(), 0) << "the caller held the only reference";
    EXPECT_EQ(probe.state(), 10u) << "the showing's bits are gone";

    userChooses(QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"));
    ASSERT_TRUE(d.ShowBrowseForFolder(0, QString(), true));
    EXPECT_EQ(d.FileName(), QStringLiteral("Ordinateur")) << "the editing form";
    ASSERT_TRUE(d.ShowBrowseForFolder(0));
    EXPECT_EQ(d.FileName(), QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}")) << "the parsing form";

    userChooses(QStringLiteral("/"));
    ASSERT_TRUE(d.ShowBrowseForFolder(0));
    EXPECT_EQ(d.FileName(), QStringLiteral("/"));
    EXPECT_EQ(d.FileTitle(), QString()) << "the root has no last component";
}

TEST_F(BrowseForFolderTest, CancelWithAndWithoutCancelError)
{
    userCancels();
    d.setFileName(QStringLiteral("/ancien"));
    int32_t icon = 5;
    shell::SetLastError(0);
    EXPECT_FALSE(d.ShowBrowseForFolder(0, QString(), false, 0, &icon));
    EXPECT_EQ(d.FileName(), QString());
    EXPECT_EQ(icon, 0);
    EXPECT_EQ(shell::GetLastError(), -2147023673);

    d.setCancelError(true);
    d.setInitDir(scratch());
    try {
        d.ShowBrowseForFolder(0);
        ADD_FAILURE() << "a cancel raises";
    } catch (const rt::Error &error) {
        EXPECT_EQ(error.number(), int32_t(0x800704C7));
        EXPECT_EQ(error.description(), QStringLiteral("Cancel was selected"));
        EXPECT_EQ(error.source(), QStringLiteral("Common Dialog BrowseForFolder"));
    }
    EXPECT_EQ(probe.state(), 10u | StateCancelError) << "the state is reset before the error";
    EXPECT_FALSE(probe.sinkExists()) << "the raised error released the sink";
}

TEST_F(BrowseForFolderTest, AnUnsupportedPlatformRaisesWhateverCancelErrorSays)
{
    ScopedPlatformVersion old(4, 0);
    CmnDialogEx unsupported;
    try {
        unsupported.ShowBrowseForFolder(0);
        ADD_FAILURE() << "nothing raised";
    } catch (const rt::Error &error) {
        EXPECT_EQ(error.number(), 65535);
        EXPECT_EQ(error.source(), QStringLiteral("Common Dialog "));
    }
    EXPECT_EQ(browser.showings, 0);
}

TEST_F(BrowseForFolderTest, EventsPerWantEvents)
{
    d.DialogBrowseFoldersInit = [&](HWND window) { events << QStringLiteral("Init %1").arg(window == browser.window); };
    d.DialogBrowseFoldersOnSelectionChanged = [&](IUnknown *&item) {
        auto *shellItem = shell::queryInterface<IShellItem>(item, shell::IID_IShellItem);
        QString name;
        shellItem->GetDisplayName(shell::SIGDN_NORMALDISPLAY, &name);
        shellItem->Release();
        events << QStringLiteral("Selection ") + name;
    };
    d.DialogBrowseFoldersEvent = [&](HWND, uint32_t message, LPARAM) { events << QStringLiteral("Event %1").arg(message); };
    d.DialogBrowseFoldersPreInitMessage = [&](HWND, uint32_t message, LPARAM) {
        events << QStringLiteral("PreInit %1").arg(message);
    };
    d.DialogBrowseFoldersValidateFailed = [&](const QString &name, bool &) { events << QStringLiteral("Invalid ") + name; };
    browser.beforeInit = [](testsupport::ScriptedFolderBrowser &b) { b.notify(shell::BFFM_IUNKNOWN, 0); };
    browser.user = [&](testsupport::ScriptedFolderBrowser &b) {
        b.select(scratch(QStringLiteral("Musique")));
        b.notify(shell::BFFM_IUNKNOWN, 0);
        b.typeInvalid(QStringLiteral("zz"));
        return shell::PIDLIST_ABSOLUTE(0);
    };
    const QStringList all{QStringLiteral("PreInit 5"), QStringLiteral("Init 1"), QStringLiteral("Selection Bureau"),
                          QStringLiteral("Selection Musique"), QStringLiteral("Event 5"), QStringLiteral("Invalid zz")};
    for (int32_t wantEvents : {0, 1, 2, 3, 4}) {
        events.clear();
        d.ShowBrowseForFolder(0, QString(), false, wantEvents);
        EXPECT_EQ(events, wantEvents & 3 ? all : QStringList()) << wantEvents;
    }
}

TEST_F(BrowseForFolderTest, AValidationHandlerChoosesWhetherTheBrowserCloses)
{
    std::vector<int32_t> answers;
    bool closeIt = false;
    d.DialogBrowseFoldersValidateFailed = [&](const QString &, bool &CloseDialog) { CloseDialog = closeIt; };
    browser.user = [&](testsupport::ScriptedFolderBrowser &b) {
        answers.push_back(b.typeInvalid(QStringLiteral("x")));
        return shell::PIDLIST_ABSOLUTE(0);
    };
    d.ShowBrowseForFolder(0, QString(), false, 1);
    closeIt = true;
    d.ShowBrowseForFolder(0, QString(), false, 1);
    EXPECT_EQ(answers, (std::vector<int32_t>{1, 0})) << "1 keeps the browser open, 0 lets it close";
}

TEST_F(BrowseForFolderTest, HandlersActOnTheOpenBrowser)
{
    bool cleared = true;
    bool closed = true;
    d.setTag(QStringLiteral("gardé"));
    d.DialogBrowseFoldersOnSelectionChanged = [&](IUnknown *&) {
        d.Clear();
        cleared = d.Tag().isEmpty();
        d.setDialogTitle(QStringLiteral("Nouveau titre"));
        closed = d.CloseDialog(0, 0);
    };
    userCancels();
    d.ShowBrowseForFolder(0, QString(), false, 1);
    EXPECT_FALSE(cleared) << "Clear is refused once the browser is ready";
    EXPECT_EQ(browser.caption, QStringLiteral("Nouveau titre"));
    EXPECT_FALSE(closed);
    EXPECT_EQ(browser.enableOk, std::vector<shell::LPARAM>{0}) << "closing from code disables OK";
}

TEST_F(BrowseForFolderTest, ClearWorksWhileTheBrowserStarts)
{
    d.setTag(QStringLiteral("effacé"));
    d.DialogBrowseFoldersInit = [&](HWND) { d.Clear(); };
    userCancels();
    d.ShowBrowseForFolder(0, QString(), false, 1);
    EXPECT_EQ(d.Tag(), QString()) << "before the browser is ready, Clear resets everything";
}

TEST_F(BrowseForFolderTest, ARootAppliesToOneShowing)
{
    const QString photos = scratch(QStringLiteral("Photos"));
    userCancels();
    ASSERT_TRUE(d.SetRootFolder(photos));
    d.ShowBrowseForFolder(0);
    EXPECT_EQ(browser.root, photos);
    d.ShowBrowseForFolder(0);
    EXPECT_EQ(browser.root, QString()) << "the second showing starts at the desktop";
}
