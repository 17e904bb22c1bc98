#include "Probe.h"
#include "ScriptedItemDialog.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/shell/KnownFolders.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;
namespace rt = platform::runtime;

namespace {

class CmnDialogExTest : public testsupport::TestEnvironment {
protected:
    CmnDialogExTest()
    {
        qputenv("HOME", QFile::encodeName(scratch(QStringLiteral("maison"))));
        writeFile(QStringLiteral(".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
    }
    ~CmnDialogExTest() override { qputenv("HOME", savedHome_); }

    QString documents() const { return scratch(QStringLiteral("maison/Mes documents")); }

    // The error a call raises.
    template <class Call>
    static rt::Error raised(Call &&call)
    {
        try {
            call();
        } catch (const rt::Error &error) {
            return error;
        }
        ADD_FAILURE() << "nothing was raised";
        return rt::Error(0);
    }

private:
    QByteArray savedHome_ = qgetenv("HOME");
};

} // namespace

TEST_F(CmnDialogExTest, VersionFromThePlatform)
{
    const struct {
        uint32_t major, minor;
        int32_t version;
    } cases[] = {{4, 10, 0}, {5, 1, 5}, {6, 0, 6}, {6, 1, 7}, {6, 2, 8}, {6, 3, 9}, {10, 0, 10}};
    for (const auto &c : cases) {
        ScopedPlatformVersion platform(c.major, c.minor);
        CmnDialogEx d;
        EXPECT_EQ(d.Version(), c.version) << c.major << "." << c.minor;
        d.setCancelError(true);
        d.Clear();
        EXPECT_EQ(d.Version(), c.version) << "Clear keeps the version";
        EXPECT_FALSE(d.CancelError());
    }
}

TEST_F(CmnDialogExTest, ANewObjectStartsEmpty)
{
    CmnDialogEx d;
    EXPECT_EQ(d.MaxFileSize(), 520);
    EXPECT_EQ(d.FilterIndex(), 0);
    EXPECT_FALSE(d.CancelError());
    for (const QString &text : {d.Tag(), d.ClientDataGUID(), d.FileName(), d.FileTitle(), d.InitDir(),
                                d.DialogTitle(), d.Filter(), d.DefaultExt()})
        EXPECT_EQ(text, QString());
    EXPECT_EQ(d.FlagsDialog(), 0);
    EXPECT_EQ(d.FlagsDialogEx(), 0);
    EXPECT_EQ(d.FlagsFolderBrowsing(), 0);
    EXPECT_EQ(d.CustomData(), 0);
    EXPECT_EQ(d.MinimumBufferSizeRequired(), 0);
}

TEST_F(CmnDialogExTest, CancelErrorIsBitSevenOfTheState)
{
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    d.setCancelError(true);
    EXPECT_EQ(probe.state(), 10u | StateCancelError);
    d.setCancelError(false);
    EXPECT_EQ(probe.state(), 10u);
}

TEST_F(CmnDialogExTest, MaxFileSize)
{
    const struct {
        int32_t given, read;
    } cases[] = {{0, 520}, {-5, 520}, {1, 1}, {32767, 32767}};
    for (const auto &c : cases) {
        CmnDialogEx d;
        d.setMaxFileSize(c.given);
        EXPECT_EQ(d.MaxFileSize(), c.read) << c.given;
    }
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    d.setMaxFileSize(100);
    for (uint32_t refusing : {uint32_t(StateBrowserReady), uint32_t(StateBrowserFolderPending)}) {
        probe.state() |= refusing;
        d.setMaxFileSize(7);
        EXPECT_EQ(d.MaxFileSize(), 100) << std::hex << refusing;
        probe.state() &= ~refusing;
    }
}

TEST_F(CmnDialogExTest, FilterIndexNeverBelowOne)
{
    const struct {
        int32_t given, read;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}};
    for (const auto &c : cases) {
        CmnDialogEx d;
        d.setFilterIndex(c.given);
        EXPECT_EQ(d.FilterIndex(), c.read) << c.given;
    }
}

TEST_F(CmnDialogExTest, Filter)
{
    const QChar nul(0);
    const struct {
        QString given, read;
    } cases[] = {
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QString(nul), QString(nul)},
        {QStringLiteral("Textes|*.txt|Tous|*.*"), QStringLiteral("Textes|*.txt|Tous|*.*")},
        {QStringLiteral("Images Iso (*.iso)|*.iso|"), QStringLiteral("Images Iso (*.iso)|*.iso")},
    };
    for (const auto &c : cases) {
        CmnDialogEx d;
        d.setFilter(c.given);
        EXPECT_EQ(d.Filter(), c.read) << c.given.toStdString();
    }
}

TEST_F(CmnDialogExTest, InitDirTakesPathsFolderNumbersAndKnownFolders)
{
    const struct {
        QString given;
        QString stored;
    } cases[] = {
        {QStringLiteral("/srv/partage/photos"), QStringLiteral("/srv/partage/photos")},
        {QStringLiteral("/tmp/a\\b"), QStringLiteral("/tmp/a\\b")},
        {QStringLiteral("5"), documents()},
        {QStringLiteral(" 5 "), documents()},
        {QStringLiteral("{FDD39AD0-238F-46AF-ADB4-6C85480369C7}"), documents()},
        {QStringLiteral("{fdd39ad0-238f-46af-adb4-6c85480369c7}"), documents()},
        {QStringLiteral("{3EB685DB-65F9-4CF6-A03A-E3EF65729F3D}"), QString()}, // known, with no folder here
        {QStringLiteral("26"), QString()},                                      // a folder number with no folder here
        {QStringLiteral("Mes documents"), QString()},
        {QStringLiteral("relatif/dossier"), QString()},
        {QStringLiteral("4294967296"), QString()},
        {QStringLiteral("-2147483649"), QString()},
        {QStringLiteral("123456789012345678901234567890"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        CmnDialogEx d;
        d.setInitDir(QStringLiteral("/ancien"));
        d.setInitDir(c.given);
        EXPECT_EQ(d.InitDir(), c.stored) << c.given.toStdString();
    }
}

TEST_F(CmnDialogExTest, KnownFoldersNeedTheItemDialogPlatform)
{
    ScopedPlatformVersion xp(5, 1);
    CmnDialogEx d;
    d.setInitDir(QStringLiteral("{FDD39AD0-238F-46AF-ADB4-6C85480369C7}"));
    EXPECT_EQ(d.InitDir(), QString());
    d.setInitDir(QStringLiteral("5"));
    EXPECT_EQ(d.InitDir(), documents()) << "folder numbers work on every version";
}

TEST_F(CmnDialogExTest, InitDirStaysWhileADialogIsUp)
{
    for (uint32_t up : {uint32_t(StateBrowserReady), uint32_t(StateOkButtonSubclassed),
                        uint32_t(StateClassicClosedFromCode), uint32_t(StateClassicShowing),
                        uint32_t(StateItemDialogShowing)}) {
        CmnDialogEx d;
        CmnDialogExProbe probe{d};
        d.setInitDir(QStringLiteral("/premier"));
        probe.state() |= up;
        d.setInitDir(QStringLiteral("/second"));
        EXPECT_EQ(d.InitDir(), QStringLiteral("/premier")) << std::hex << up;
    }
}

TEST_F(CmnDialogExTest, FileNameAndFileTitle)
{
    for (const auto &version : {std::pair{5u, 1u}, std::pair{10u, 0u}}) {
        ScopedPlatformVersion platform(version.first, version.second);
        CmnDialogEx d;
        CmnDialogExProbe probe{d};
        d.setFileName(QStringLiteral("/home/moi/notes.txt"));
        EXPECT_EQ(d.FileName(), QStringLiteral("/home/moi/notes.txt")) << "no separator is rewritten";
        EXPECT_EQ(d.FileTitle(), QString()) << "no result yet";

        probe.fileNameOffset() = 10;
        EXPECT_EQ(d.FileTitle(), QStringLiteral("notes.txt"));
        d.setFileName(QStringLiteral("/home/moi/photos") + QChar(0) + QStringLiteral("a.jpg") + QChar(0) +
                      QStringLiteral("b.jpg"));
        EXPECT_EQ(d.FileTitle(), QString()) << "a new name clears the result";
        probe.fileNameOffset() = 17;
        EXPECT_EQ(d.FileTitle(), QStringLiteral("photos"));
        d.setFileName(QStringLiteral("/"));
        probe.fileNameOffset() = 1;
        EXPECT_EQ(d.FileTitle(), QString()) << "the root has no last component";
    }
}

TEST_F(CmnDialogExTest, FlagsTheCallerCannotSet)
{
    const struct {
        uint32_t major, minor;
        uint32_t flags, flagsEx;
    } cases[] = {{5, 1, 0xFFDBFF0F, 3}, {6, 0, 0xFF9FFBEF, 2}, {10, 0, 0xFF9FFBEF, 2}};
    for (const auto &c : cases) {
        ScopedPlatformVersion platform(c.major, c.minor);
        CmnDialogEx d;
        d.setFlagsDialog(int32_t(0xFFFFFFFF));
        EXPECT_EQ(uint32_t(d.FlagsDialog()), c.flags) << c.major;
        d.setFlagsDialogEx(3);
        EXPECT_EQ(uint32_t(d.FlagsDialogEx()), c.flagsEx) << c.major;
    }
}

TEST_F(CmnDialogExTest, LivePropertiesReachTheShowingItemDialog)
{
    testsupport::ScriptedItemDialog dialog;
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    probe.holdItemDialog(dialog.asDialog());
    d.setFileName(QStringLiteral("rapport.odt"));
    EXPECT_EQ(dialog.fileName, QStringLiteral("rapport.odt")) << "a held dialog takes the name even before it shows";
    d.setFilterIndex(3);
    EXPECT_EQ(dialog.fileTypeIndex, 0u) << "not showing: stored only";
    EXPECT_EQ(d.FilterIndex(), 3);

    probe.state() |= StateItemDialogShowing;
    d.setFlagsDialogEx(0x1000001);
    d.setFlagsDialog(0x20 | 0x400);
    EXPECT_EQ(dialog.options, 0x1000020u) << "flags and extended flags, less what the caller cannot set";
    dialog.options = 0x48;
    EXPECT_EQ(d.FlagsDialog(), 0x48) << "the dialog's current options";
    d.setFilterIndex(-2);
    EXPECT_EQ(dialog.fileTypeIndex, 1u);
    dialog.fileTypeIndex = 5;
    EXPECT_EQ(d.FilterIndex(), 5);
    d.setDialogTitle(QStringLiteral("Choisir"));
    EXPECT_EQ(dialog.title, QStringLiteral("Choisir"));
    d.setDefaultExt(QStringLiteral("txt"));
    d.setDefaultExt(QString(QStringLiteral("")));
    ASSERT_EQ(dialog.defaultExtensions.size(), 2u);
    EXPECT_EQ(dialog.defaultExtensions[0], QStringLiteral("txt"));
    EXPECT_TRUE(dialog.defaultExtensions[1].isNull()) << "an empty extension is no string";

    probe.state() &= ~uint32_t(StateItemDialogShowing);
    EXPECT_EQ(d.FilterIndex(), 3) << "the stored value was left as it was";
    d.Clear();
    EXPECT_EQ(dialog.count, 1) << "Clear gives the dialog back";
}

TEST_F(CmnDialogExTest, DialogTitleGoesToTheBrowserWindowOnceItIsKnown)
{
    const HWND browser = shell::CreateWindowHandle(QStringLiteral("#32770"));
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    probe.state() |= StateBrowserShowing;
    d.setDialogTitle(QStringLiteral("Avant"));
    EXPECT_EQ(shell::GetWindowText(browser), QString()) << "window not known yet";
    probe.setBrowserWindow(browser);
    d.setDialogTitle(QStringLiteral("Sélectionnez un dossier à Graver"));
    EXPECT_EQ(shell::GetWindowText(browser), QStringLiteral("Sélectionnez un dossier à Graver"));
    probe.state() = 10 | StateClassicShowing;
    d.setDialogTitle(QStringLiteral("Classique"));
    EXPECT_EQ(shell::GetWindowText(browser), QStringLiteral("Sélectionnez un dossier à Graver"));
    EXPECT_EQ(d.DialogTitle(), QStringLiteral("Classique"));
    probe.state() = 10;
    shell::DestroyWindow(browser);
}

TEST_F(CmnDialogExTest, ClearIsRefusedWhileADialogIsUpButNotWhileTheBrowserStarts)
{
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    auto fill = [&] {
        d.setTag(QStringLiteral("étiquette"));
        d.setFileName(QStringLiteral("/a/b"));
        d.setInitDir(QStringLiteral("/a"));
        d.setDialogTitle(QStringLiteral("Titre"));
        d.setFilter(QStringLiteral("Tous|*.*"));
        d.setFlagsDialog(32);
        d.setFlagsFolderBrowsing(0x340);
        d.setMaxFileSize(9);
        d.setFilterIndex(2);
        d.setDefaultExt(QStringLiteral("iso"));
        d.setCustomData(4);
        d.setCancelError(true);
    };
    fill();
    probe.state() |= StateItemDialogShowing | StateEventsWanted;
    d.Clear();
    EXPECT_EQ(d.FileName(), QStringLiteral("/a/b"));
    EXPECT_EQ(d.Tag(), QStringLiteral("étiquette"));
    EXPECT_TRUE(d.CancelError());

    probe.state() = 10 | StateBrowserShowing | StateCancelError;
    d.Clear();
    EXPECT_EQ(probe.state(), 10u);
    for (const QString &text : {d.Tag(), d.FileName(), d.InitDir(), d.DialogTitle(), d.Filter(), d.DefaultExt()})
        EXPECT_EQ(text, QString());
    EXPECT_EQ(d.FlagsDialog(), 0);
    EXPECT_EQ(d.FlagsFolderBrowsing(), 0);
    EXPECT_EQ(d.MaxFileSize(), 520);
    EXPECT_EQ(d.FilterIndex(), 0);
    EXPECT_EQ(d.CustomData(), 0);
}

TEST_F(CmnDialogExTest, ClientDataGuid)
{
    CmnDialogEx d;
    QString dialogId = QStringLiteral("abc");
    EXPECT_EQ(d.CreateClientDataGUID(dialogId, QStringLiteral("abc")),
              QStringLiteral("{9F9A6617-FFFF-FFFF-4F85-6A524F856A52}"));
    EXPECT_EQ(d.CreateClientDataGUID(QString(), QStringLiteral("abc")), QString());
    EXPECT_EQ(d.CreateClientDataGUID(dialogId, QStringLiteral("abc"), QStringLiteral("x")),
              d.CreateClientDataGUID(dialogId, QStringLiteral("abc"), QStringLiteral("x")));
    EXPECT_NE(d.CreateClientDataGUID(dialogId, QStringLiteral("abc"), QStringLiteral("x")),
              d.CreateClientDataGUID(dialogId, QStringLiteral("abc")));
    EXPECT_EQ(d.CreateClientDataGUID(dialogId), d.CreateClientDataGUID(dialogId, rt::App::title()));
}

TEST_F(CmnDialogExTest, EveryDialogErrorRaisesItsTextFromItsDialog)
{
    const struct {
        int32_t code;
        int32_t number;
        const char *description;
    } cases[] = {
        {0, int32_t(0x800704C7), "Cancel was selected"},
        {int32_t(0x800704C7), int32_t(0x800704C7), "Cancel was selected"},
        {1, 1, "The lStructSize member of the initialization structure for the corresponding common dialog box is "
               "invalid."},
        {2, 2, "The common dialog box function failed during initialization."},
        {3, 3, "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
               "corresponding common dialog box, but you failed to provide a corresponding template."},
        {4, 4, "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
               "corresponding common dialog box, but you failed to provide a corresponding instance handle."},
        {5, 5, "The common dialog box function failed to load a specified string."},
        {6, 6, "The common dialog box function failed to find a specified resource."},
        {7, 7, "The common dialog box function failed to find a specified resource."},
        {8, 8, "The common dialog box function failed to lock a specified resource."},
        {9, 9, "The common dialog box function was unable to allocate memory for internal structures."},
        {10, 10, "The common dialog box function was unable to lock the memory associated with a handle."},
        {11, 11, "The ENABLEHOOK flag was set in the Flags member of the initialization structure for the "
                 "corresponding common dialog box, but you failed to provide a pointer to a corresponding hook "
                 "procedure."},
        {12, 12, "The RegisterWindowMessage function returned an error code when it was called by the common "
                 "dialog box function."},
        {0x3001, 0x3001, "An attempt to subclass a list box failed because sufficient memory was not available."},
        {0x3002, 0x3002, "A file name is invalid."},
        {0x3003, 0x3003, "The PathFileBufferSize is too small for the file name(s) specified by the user."},
        {65535, 65535, "The dialog box could not be created"},
        {13, 13, "Unknown error code of 13"},
        {int32_t(0x80004005), int32_t(0x80004005), "Unknown error code of -2147467259"},
    };
    const struct {
        int16_t kind;
        const char *source;
    } kinds[] = {{KindOpen, "Common Dialog Open"},
                 {KindSave, "Common Dialog Save"},
                 {KindBrowseForFolder, "Common Dialog BrowseForFolder"},
                 {KindNone, "Common Dialog "},
                 {7, "Common Dialog "}};
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    for (const auto &c : cases)
        for (const auto &k : kinds) {
            const rt::Error error = raised([&] { probe.raiseDialogError(c.code, k.kind); });
            EXPECT_EQ(error.number(), c.number) << c.code;
            EXPECT_EQ(error.description(), QString::fromLatin1(c.description)) << c.code;
            EXPECT_EQ(error.source(), QString::fromLatin1(k.source)) << c.code;
        }
}

TEST_F(CmnDialogExTest, TheBufferTooSmallErrorTellsTheSizeNeeded)
{
    const struct {
        QString fileName;
        int32_t needed;
    } cases[] = {
        {QString(QChar(0x0210)) + QStringLiteral("abcd"), 528},
        {QString(QChar(0x0210)) + QStringLiteral("abc"), -1},
        {QString(), -1},
    };
    for (const auto &c : cases) {
        CmnDialogEx d;
        CmnDialogExProbe probe{d};
        d.setFileName(c.fileName);
        raised([&] { probe.raiseDialogError(FNERR_BUFFERTOOSMALL, KindOpen); });
        EXPECT_EQ(d.MinimumBufferSizeRequired(), c.needed);
        raised([&] { probe.raiseDialogError(FNERR_INVALIDFILENAME, KindOpen); });
        EXPECT_EQ(d.MinimumBufferSizeRequired(), c.needed) << "only the buffer-too-small error fills it";
    }
}

TEST_F(CmnDialogExTest, AFailedShowingRaisesOrLeavesTheLastError)
{
    for (const int32_t code : {int32_t(0x800704C7), 2, 65535}) {
        CmnDialogEx d;
        CmnDialogExProbe probe{d};
        shell::SetLastError(0);
        EXPECT_FALSE(probe.failShowing(code, KindBrowseForFolder));
        EXPECT_EQ(shell::GetLastError(), code);

        d.setCancelError(true);
        probe.buildEventSink(1);
        probe.state() |= StateBrowserShowing;
        probe.buildEventSink(1);
        ASSERT_TRUE(probe.sinkExists());
        const rt::Error error = raised([&] { probe.failShowing(code, KindBrowseForFolder); });
        EXPECT_EQ(error.number(), code);
        EXPECT_EQ(error.source(), QStringLiteral("Common Dialog BrowseForFolder"));
        EXPECT_FALSE(probe.sinkExists()) << "a raised error releases the event sink";
        probe.state() &= StateKeptAfterShowing;
    }
}
