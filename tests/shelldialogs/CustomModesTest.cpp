#include "Probe.h"
#include "ScriptedItemDialog.h"

#include "platform/runtime/Error.h"
#include "platform/shell/StringTables.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;

namespace {

constexpr shell::DWORD FinishButton = 0x80000000;

// The system's own texts, as a translated system would give them.
void installSystemStrings()
{
    shell::installStringTable(QStringLiteral("SHELL32.DLL"),
                              {{38313, QStringLiteral("&Ajouter...")}, {38194, QStringLiteral("%s élément(s)")}});
    shell::installStringTable(QStringLiteral("user32.dll"), {{800, QStringLiteral("Valider")}});
    shell::installStringTable(QStringLiteral("comdlg32.dll"),
                              {{438, QStringLiteral("Dossier :")}, {439, QStringLiteral("Choisir un dossier")}});
    shell::installStringTable(QStringLiteral("ExplorerFrame.dll"), {{49927, QStringLiteral("Choisir")}});
}

void removeSystemStrings()
{
    for (const char *library : {"shell32.dll", "user32.dll", "comdlg32.dll", "ExplorerFrame.dll"})
        shell::removeStringTable(QString::fromLatin1(library));
}

// The custom modes on the scripted dialog, registered under both classes. A
// showing runs `user` after the dialog's first type change.
class CustomModesTest : public testsupport::TestEnvironment {
protected:
    CustomModesTest()
    {
        for (const auto *clsid : {&shell::CLSID_FileOpenDialog, &shell::CLSID_FileSaveDialog})
            shell::registerClass(*clsid, [this]() -> IUnknown * {
                dialog.AddRef();
                return dialog.asDialog();
            });
        for (const char *folder : {"Docs/Photos", "Docs/Textes"})
            QDir().mkpath(scratch(QString::fromLatin1(folder)));
        for (const char *file : {"Docs/a.txt", "Docs/b.txt", "Docs/c.txt", "Docs/archive.zip"})
            writeFile(QString::fromLatin1(file), "x");
        dialog.showResult = shell::HRESULT_ERROR_CANCELLED; // a showing nobody confirms is cancelled
        dialog.onShow = [this](testsupport::ScriptedItemDialog &shown) {
            if (shown.events)
                shown.events->OnTypeChange(shown.asDialog());
            if (user)
                user();
        };
        lists = shell::liveIdLists();
    }
    ~CustomModesTest() override
    {
        d.Clear();
        removeSystemStrings();
        shell::unregisterClass(shell::CLSID_FileOpenDialog);
        shell::unregisterClass(shell::CLSID_FileSaveDialog);
        EXPECT_EQ(dialog.count, 1) << "every reference to the dialog was given back";
        EXPECT_EQ(shell::loadedLibraries(), 0u) << "every library of the system's strings was freed";
        EXPECT_EQ(shell::liveIdLists(), lists) << "every identifier list was freed";
    }

    QString path(const char *relative) const { return scratch(QString::fromLatin1(relative)); }
    QStringList paths(std::initializer_list<const char *> relatives) const
    {
        QStringList all;
        for (const char *relative : relatives)
            all << path(relative);
        return all;
    }
    // The user selects these items and presses OK.
    void add(std::initializer_list<const char *> relatives)
    {
        dialog.selected = paths(relatives);
        dialog.pressOk();
    }
    void finish() { dialog.pressButton(FinishButton); }
    QStringList fileNames() const { return d.FileName().split(QChar(0), Qt::SkipEmptyParts); }
    QStringList counterLabels() const { return dialog.customizeCalls.filter(QStringLiteral("label -2147483647 ")); }

    testsupport::ScriptedItemDialog dialog;
    std::function<void()> user;
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    size_t lists = 0;
};

struct ModeCase {
    int32_t mode;
    QStringList fallbackCalls;
    QStringList systemCalls;
    QString systemTitle;
    shell::DWORD options; // of FOS_PICKFOLDERS, FOS_FORCEFILESYSTEM and FOS_ALLNONSTORAGEITEMS
};

const QString Finish = QStringLiteral("button -2147483648 ");

const ModeCase modeCases[] = {
    {0x1000,
     {Finish + "OK", "ok label &Add..."},
     {Finish + "Valider", "ok label &Ajouter..."},
     {},
     0x40},
    {0x2000,
     {Finish + "OK", "ok label &Add...", "file name label Folder: "},
     {Finish + "Valider", "ok label &Ajouter...", "file name label Dossier :"},
     "Choisir un dossier",
     0x60},
    {0x3000, {Finish + "OK", "ok label &Add..."}, {Finish + "Valider", "ok label &Ajouter..."}, {}, 0x40},
    {0x4000, {Finish + "OK", "ok label &Add..."}, {Finish + "Valider", "ok label &Ajouter..."}, {}, 0x40},
    {0x8000,
     {"ok label Select Folder", "file name label Folder: "},
     {"ok label Choisir un dossier", "file name label Dossier :"},
     "Choisir un dossier",
     0x40},
    {0x9000, {}, {}, {}, 0x80},
    {0xA000, {"ok label Select"}, {"ok label Choisir"}, {}, 0x40},
};

TEST_F(CustomModesTest, EachModesLabelsFromTheSystemOrInEnglish)
{
    for (const bool withSystem : {false, true}) {
        for (const ModeCase &c : modeCases) {
            SCOPED_TRACE(QStringLiteral("mode %1, system strings %2").arg(c.mode, 0, 16).arg(withSystem).toStdString());
            d.Clear();
            withSystem ? installSystemStrings() : removeSystemStrings();
            dialog.customizeCalls.clear();
            dialog.title.clear();
            d.setFlagsDialog(0x40 | 0x20); // FOS_FORCEFILESYSTEM and FOS_PICKFOLDERS asked by the caller
            ASSERT_TRUE(d.Controls_SetCustomMode(c.mode));
            EXPECT_EQ(probe.state() & StateCustomModeMask, uint32_t(c.mode));
            d.ShowOpen(0);
            EXPECT_EQ(dialog.customizeCalls, withSystem ? c.systemCalls : c.fallbackCalls);
            EXPECT_EQ(dialog.title, withSystem ? c.systemTitle : QString()) << "no English title to fall back on";
            EXPECT_EQ(dialog.options & 0xE0, c.options);
        }
    }
}

TEST_F(CustomModesTest, TheCallersCaptionsAndTheCounter)
{
    const struct {
        QString format;
        QString shown;
    } cases[] = {
        {QStringLiteral("%S fichier(s) dans le panier"), QStringLiteral("0000 fichier(s) dans le panier")},
        {QStringLiteral("Panier : %s"), QStringLiteral("Panier : 0000")},
        {QStringLiteral("Panier"), QStringLiteral("0000 items selected")},
        {QStringLiteral("   "), QStringLiteral("0000 items selected")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        d.Clear();
        dialog.customizeCalls.clear();
        ASSERT_TRUE(d.Controls_SetCustomMode(0x1000, QStringLiteral("  Mettre au panier "), QStringLiteral("Graver"),
                                             true, c.format));
        d.ShowOpen(0);
        EXPECT_EQ(dialog.customizeCalls,
                  (QStringList{"group -2147483647 " + c.shown, Finish + "Graver", "end group", "ok label Mettre au panier"}))
            << "the finish button inside the counter group";
    }

    d.Clear();
    dialog.customizeCalls.clear();
    ASSERT_TRUE(d.Controls_SetCustomMode(0x9000, QStringLiteral(" Prendre ")));
    d.ShowOpen(0);
    EXPECT_EQ(dialog.customizeCalls, QStringList{"ok label Prendre"});

    installSystemStrings();
    d.Clear();
    dialog.customizeCalls.clear();
    ASSERT_TRUE(d.Controls_SetCustomMode(0x4000, {}, {}, true, QStringLiteral("sans place")));
    d.ShowOpen(0);
    EXPECT_EQ(dialog.customizeCalls.value(0), QStringLiteral("group -2147483647 0000 élément(s)"));
}

TEST_F(CustomModesTest, WhenAModeIsRefused)
{
    EXPECT_FALSE(d.Controls_SetCustomMode(0x5000));
    EXPECT_FALSE(d.Controls_SetCustomMode(0));
    EXPECT_FALSE(d.Controls_SetCustomMode(0x1001));
    EXPECT_EQ(probe.state() & StateCustomModeMask, 0u);

    EXPECT_TRUE(d.Controls_SetCustomMode(0x8000));
    EXPECT_FALSE(d.Controls_SetCustomMode(0x1000)) << "a mode is set";

    d.Clear();
    ASSERT_TRUE(d.Controls_Add(0, 5, 1, QStringLiteral("Graver")));
    EXPECT_FALSE(d.Controls_SetCustomMode(0x1000)) << "the OK button has its label already";

    d.Clear();
    ASSERT_TRUE(d.Controls_AddReadOnlyOption(6, false, false));
    EXPECT_FALSE(d.Controls_SetCustomMode(0x1000)) << "the read-only drop-down sits on the OK button";

    d.Clear();
    bool refusedWhileShowing = true;
    user = [&] { refusedWhileShowing = !d.Controls_SetCustomMode(0x1000); };
    d.ShowOpen(0, 1);
    EXPECT_TRUE(refusedWhileShowing);

    {
        ScopedPlatformVersion vista(6, 0);
        CmnDialogEx onVista;
        EXPECT_TRUE(onVista.Controls_SetCustomMode(0x1000));
    }
    ScopedPlatformVersion xp(5, 1);
    CmnDialogEx onXp;
    EXPECT_FALSE(onXp.Controls_SetCustomMode(0x1000)) << "the classic dialogs have no custom modes";
}

TEST_F(CustomModesTest, ABasketOfFilesCountsItsAdditionsAndGivesEachFileOnce)
{
    ASSERT_TRUE(d.Controls_SetCustomMode(0x1000, {}, {}, true, QStringLiteral("%s fichier(s)")));
    std::vector<int32_t> offered;
    d.DialogAddBasketItem = [&](IUnknown *items, bool &) { offered.push_back(d.IShellItemArray_Action(items, 0, 0, nullptr)); };
    user = [&] {
        add({"Docs/a.txt", "Docs/b.txt"});
        add({"Docs/a.txt", "Docs/b.txt"});
        EXPECT_TRUE(dialog.closeCodes.empty()) << "the OK button only adds";
        finish();
    };
    IUnknown *result = nullptr;
    ASSERT_TRUE(d.ShowOpen(0, 0, &result));
    EXPECT_EQ(offered, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(counterLabels(), (QStringList{"label -2147483647 2 fichier(s)", "label -2147483647 4 fichier(s)"}));
    EXPECT_EQ(fileNames(), paths({"Docs/a.txt", "Docs/b.txt"}));
    EXPECT_EQ(d.IShellItemArray_Action(result, 0, 0, nullptr), 2) << "the merged array is the caller's";
    result->Release();

    // The basket keeps its contents for the next showing; the counter starts again.
    dialog.customizeCalls.clear();
    user = [&] {
        add({"Docs/c.txt", "Docs/a.txt"});
        finish();
    };
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(counterLabels(), QStringList{"label -2147483647 2 fichier(s)"});
    EXPECT_EQ(fileNames(), paths({"Docs/a.txt", "Docs/b.txt", "Docs/c.txt"})) << "duplicates kept where they came first";
}

TEST_F(CustomModesTest, ARejectedAdditionLeavesBasketAndCounterAsTheyWere)
{
    ASSERT_TRUE(d.Controls_SetCustomMode(0x1000, {}, {}, true));
    int offers = 0;
    d.DialogAddBasketItem = [&](IUnknown *, bool &Reject) { Reject = ++offers == 2; };
    user = [&] {
        add({"Docs/a.txt"});
        add({"Docs/b.txt"});
        add({"Docs/c.txt"});
        finish();
    };
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(offers, 3);
    EXPECT_EQ(counterLabels(), (QStringList{"label -2147483647 1 items selected", "label -2147483647 2 items selected"}));
    EXPECT_EQ(fileNames(), paths({"Docs/a.txt", "Docs/c.txt"}));

    d.Clear();
    ASSERT_TRUE(d.Controls_SetCustomMode(0x1000));
    d.DialogAddBasketItem = [](IUnknown *, bool &Reject) { Reject = true; };
    user = [&] {
        add({"Docs/a.txt"});
        finish();
    };
    EXPECT_FALSE(d.ShowOpen(0)) << "everything rejected: an empty basket";
}

TEST_F(CustomModesTest, FinishingAnEmptyBasketIsACancel)
{
    ASSERT_TRUE(d.Controls_SetCustomMode(0x1000));
    int fileOks = 0;
    d.DialogOnFileOk = [&](bool &) { ++fileOks; };
    d.setFileName(QStringLiteral("ancien.txt"));
    user = [&] {
        dialog.selected.clear();
        dialog.pressOk(); // nothing selected: nothing to add
        finish();
    };
    EXPECT_FALSE(d.ShowOpen(0, 1));
    EXPECT_EQ(dialog.closeCodes, std::vector<shell::HRESULT>{0}) << "the finish button closed the dialog";
    EXPECT_EQ(fileOks, 1) << "the finish button asks the file-OK event first";
    EXPECT_EQ(shell::GetLastError(), shell::HRESULT_ERROR_CANCELLED);
    EXPECT_TRUE(d.FileName().isEmpty());

    d.setCancelError(true);
    try {
        d.ShowOpen(0);
        ADD_FAILURE() << "nothing was raised";
    } catch (const platform::runtime::Error &error) {
        EXPECT_EQ(error.number(), shell::HRESULT_ERROR_CANCELLED);
    }
}

TEST_F(CustomModesTest, TheFinishButtonsFileOkEventMayKeepTheDialogOpen)
{
    ASSERT_TRUE(d.Controls_SetCustomMode(0x4000));
    bool cancel = true;
    d.DialogOnFileOk = [&](bool &Cancel) { Cancel = cancel; };
    user = [&] {
        add({"Docs/a.txt", "Docs/Photos"});
        finish();
        EXPECT_TRUE(dialog.closeCodes.empty());
        cancel = false;
        finish();
    };
    ASSERT_TRUE(d.ShowOpen(0, 1));
    EXPECT_EQ(fileNames(), paths({"Docs/a.txt", "Docs/Photos"})) << "any items go into this basket";
}

TEST_F(CustomModesTest, TheBasketOfFoldersAmongFilesTakesOnlyFolders)
{
    ASSERT_TRUE(d.Controls_SetCustomMode(0x3000, {}, {}, true));
    int offers = 0;
    d.DialogAddBasketItem = [&](IUnknown *, bool &) { ++offers; };
    user = [&] {
        ASSERT_TRUE(probe.state() & StateOkButtonSubclassed);
        add({"Docs/Photos", "Docs/a.txt", "Docs/Textes"});
        add({"Docs/archive.zip"});
        add({"Docs/b.txt"});
        EXPECT_TRUE(dialog.windowMessages.empty()) << "the OK command never reaches the dialog";
        finish();
    };
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(offers, 1) << "an archive or a file alone adds nothing";
    EXPECT_EQ(counterLabels(), QStringList{"label -2147483647 2 items selected"});
    EXPECT_EQ(fileNames(), paths({"Docs/Photos", "Docs/Textes"}));
}

TEST_F(CustomModesTest, WithSeveralItemsAllowedTheSelectionComesFromTheFolderView)
{
    d.setFlagsDialog(0x200);
    ASSERT_TRUE(d.Controls_SetCustomMode(0x3000));
    user = [&] {
        dialog.folderView.selection = paths({"Docs/Photos", "Docs/Textes"});
        add({"Docs/a.txt"}); // what the file-name box holds
        finish();
    };
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(dialog.folderView.selectionAsks, std::vector<bool>{false}) << "no selection means no folder";
    EXPECT_EQ(fileNames(), paths({"Docs/Photos", "Docs/Textes"}));

    d.Clear();
    d.setFlagsDialog(0x200);
    ASSERT_TRUE(d.Controls_SetCustomMode(0x3000));
    user = [&] {
        dialog.folderView.selection.clear();
        add({"Docs/Textes"});
        finish();
    };
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(fileNames(), paths({"Docs/Textes"})) << "nothing selected in the view: the dialog's selection";
}

TEST_F(CustomModesTest, TheFolderPickerFallsBackOnTheCurrentFolder)
{
    const struct {
        QStringList selected;
        QString folder;
        QString chosen; // empty: the dialog stays open
    } cases[] = {
        {{path("Docs/a.txt")}, path("Docs"), path("Docs")},
        {{path("Docs/Photos")}, path("Docs"), path("Docs/Photos")},
        {{path("Docs/archive.zip")}, path("Docs"), path("Docs")},
        {{path("Docs/a.txt"), path("Docs/Textes")}, path("Docs"), path("Docs/Textes")},
        {{path("Docs/a.txt")}, {}, {}},
        {{}, path("Docs"), {}},
    };
    ASSERT_TRUE(d.Controls_SetCustomMode(0x8000));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected.join(QLatin1Char(' ')).toStdString());
        dialog.closeCodes.clear();
        dialog.currentFolder = c.folder;
        user = [&] {
            dialog.selected = c.selected;
            dialog.pressOk();
        };
        EXPECT_EQ(d.ShowOpen(0), !c.chosen.isEmpty());
        EXPECT_EQ(d.FileName(), c.chosen);
    }

    bool cancel = true;
    d.DialogOnFileOk = [&](bool &Cancel) { Cancel = cancel; };
    dialog.currentFolder = path("Docs");
    dialog.closeCodes.clear();
    user = [&] {
        add({"Docs/Photos"});
        EXPECT_TRUE(dialog.closeCodes.empty()) << "the handler kept the dialog open";
        cancel = false;
        add({"Docs/Textes"});
    };
    ASSERT_TRUE(d.ShowOpen(0, 1));
    EXPECT_EQ(d.FileName(), path("Docs/Textes"));
}

TEST_F(CustomModesTest, TheFilePickerRefusesFoldersButNotArchives)
{
    ASSERT_TRUE(d.Controls_SetCustomMode(0x9000));
    const struct {
        QStringList selected;
        bool confirmed;
    } cases[] = {
        {{path("Docs/Photos")}, false},
        {{path("Docs/a.txt"), path("Docs/Photos")}, false},
        {{path("Docs/a.txt")}, true},
        {{path("Docs/archive.zip")}, true},
        {{QStringLiteral("::{645FF040-5081-101B-9F08-00AA002F954E}")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected.join(QLatin1Char(' ')).toStdString());
        dialog.closeCodes.clear();
        user = [&] {
            dialog.selected = c.selected;
            dialog.pressOk();
        };
        EXPECT_EQ(d.ShowOpen(0), c.confirmed);
        EXPECT_EQ(dialog.closeCodes.size(), c.confirmed ? 1u : 0u);
    }
}

TEST_F(CustomModesTest, TheAnyItemPickerTakesFoldersFilesAndVirtualItems)
{
    ASSERT_TRUE(d.Controls_SetCustomMode(0xA000));
    const QString computer = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    for (const QString &chosen : {path("Docs/Photos"), path("Docs/a.txt"), computer}) {
        SCOPED_TRACE(chosen.toStdString());
        dialog.closeCodes.clear();
        user = [&] {
            dialog.selected = {chosen};
            dialog.pressOk();
        };
        IUnknown *item = nullptr;
        ASSERT_TRUE(d.ShowOpen(0, 0, &item));
        EXPECT_EQ(d.FileName(), chosen) << "an item without a path is named by its parsing name";
        EXPECT_EQ(d.IShellItem_GetDisplayName(item, shell::SIGDN_DESKTOPABSOLUTEPARSING), chosen);
        item->Release();
    }

    d.DialogOnFileOk = [](bool &Cancel) { Cancel = true; };
    dialog.closeCodes.clear();
    user = [&] { add({"Docs/a.txt"}); };
    EXPECT_FALSE(d.ShowOpen(0, 1));
    EXPECT_TRUE(dialog.closeCodes.empty());
}

TEST_F(CustomModesTest, ASaveDialogHasNoModeAndDropsTheBasket)
{
    ASSERT_TRUE(d.Controls_SetCustomMode(0x1000, {}, {}, true));
    user = [&] { add({"Docs/a.txt"}); };
    d.ShowOpen(0);

    dialog.customizeCalls.clear();
    dialog.results = {path("Docs/c.txt")};
    user = [&] { dialog.Close(shell::S_OK); };
    ASSERT_TRUE(d.ShowSave(0));
    EXPECT_TRUE(dialog.customizeCalls.isEmpty()) << "no mode label, no finish button, no counter";
    EXPECT_EQ(d.FileName(), path("Docs/c.txt"));
    EXPECT_EQ(probe.state() & StateCustomModeMask, 0u);

    dialog.results = {path("Docs/b.txt")};
    ASSERT_TRUE(d.ShowOpen(0)) << "an ordinary open dialog now";
    EXPECT_EQ(d.FileName(), path("Docs/b.txt"));
    EXPECT_FALSE(d.Controls_SetCustomMode(0x1000)) << "the mode's records stay until Clear";
}

} // namespace
