#include "platform/shell/FolderBrowser.h"

#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace platform::shell;

namespace {

// The browser's own dialog, driven from its callback: what a test does runs
// inside the dialog's loop, so nothing waits on a person.
class FolderBrowserTest : public testsupport::TestEnvironment {
protected:
    FolderBrowserTest()
    {
        QDir().mkpath(scratch(QStringLiteral("Photos/Vacances")));
        writeFile(QStringLiteral("Photos/a.jpg"), "jpeg");
    }

    static QWidget *browser()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("folderBrowser") && widget->isVisible())
                return widget;
        return nullptr;
    }
    template <class Widget>
    static Widget *part(const char *name)
    {
        return browser() ? browser()->findChild<Widget *>(QString::fromLatin1(name)) : nullptr;
    }
    // Runs `step` once the dialog's loop runs. A browser the step left open fails
    // the test instead of waiting for ever.
    static void later(std::function<void()> step)
    {
        QTimer::singleShot(0, [step] {
            const QPointer<QWidget> open = browser();
            step();
            QTimer::singleShot(0, [open] {
                if (open && open->isVisible()) {
                    ADD_FAILURE() << "the browser stayed open";
                    open->close();
                }
            });
        });
    }
    static void click(const char *name)
    {
        if (auto *button = part<QPushButton>(name))
            button->click();
    }

    // Browses with the flags; the callback logs and runs `onInit` at the initialisation.
    PIDLIST_ABSOLUTE browse(uint32_t flags, std::function<void(HWND)> onInit, PIDLIST_ABSOLUTE root = 0)
    {
        info.flags = flags;
        info.root = root;
        info.appValue = 77;
        info.callback = [this, onInit](HWND window, uint32_t message, LPARAM lParam, LPARAM appValue) -> int32_t {
            EXPECT_EQ(appValue, 77);
            if (message == BFFM_SELCHANGED)
                log << QStringLiteral("sel ") + ILParsingName(PIDLIST_ABSOLUTE(lParam));
            else if (message == BFFM_VALIDATEFAILEDW) {
                log << QStringLiteral("invalid ") + *reinterpret_cast<const QString *>(lParam);
                return validateAnswer;
            } else
                log << QStringLiteral("msg %1").arg(message);
            if (message == BFFM_INITIALIZED && onInit)
                onInit(window);
            return 0;
        };
        return SHBrowseForFolder(info);
    }

    BROWSEINFO info;
    QStringList log;
    int32_t validateAnswer = 0;
};

} // namespace

TEST_F(FolderBrowserTest, TheCallbackHearsInitialisationTheInitialSelectionAndEachChange)
{
    const QString photos = scratch(QStringLiteral("Photos"));
    const QString holidays = scratch(QStringLiteral("Photos/Vacances"));
    QString caption;
    const PIDLIST_ABSOLUTE chosen = browse(BIF_NEWDIALOGSTYLE, [&](HWND window) {
        SendTextMessage(window, WM_SETTEXT, 0, QStringLiteral("Choisir"));
        EXPECT_EQ(SendTextMessage(window, BFFM_SETSELECTIONW, 1, photos + QLatin1Char('/')), 1);
        later([=, &caption] {
            caption = browser()->windowTitle();
            SendTextMessage(window, BFFM_SETSELECTIONW, 1, holidays);
            SendTextMessage(window, BFFM_SETSELECTIONW, 1, holidays); // no change, no message
            click("ok");
        });
    });
    EXPECT_EQ(log, (QStringList{QStringLiteral("msg 1"), QStringLiteral("sel ") + photos,
                                QStringLiteral("sel ") + holidays}));
    EXPECT_EQ(caption, QStringLiteral("Choisir"));
    ASSERT_NE(chosen, 0);
    EXPECT_EQ(ILParsingName(chosen), holidays);
    EXPECT_EQ(info.displayName, QStringLiteral("Vacances"));
    ILFree(chosen);
}

TEST_F(FolderBrowserTest, CancelGivesNothing)
{
    EXPECT_EQ(browse(0, [](HWND) { later([] { click("cancel"); }); }), 0);
    EXPECT_EQ(browse(0, [](HWND window) { later([window] { SendMessage(window, WM_COMMAND, IDCANCEL); }); }), 0);
}

TEST_F(FolderBrowserTest, TheFlagsChooseTheParts)
{
    struct Seen {
        bool edit, newFolder, usageHint, hint;
    };
    const struct {
        uint32_t flags;
        Seen seen;
    } cases[] = {
        {BIF_NEWDIALOGSTYLE, {false, true, false, true}},
        {BIF_USENEWUI, {true, true, false, true}},
        {0x340, {false, false, true, true}},
        {BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_NONEWFOLDERBUTTON | BIF_UAHINT, {true, false, false, true}},
    };
    info.title = QStringLiteral("Le dossier à graver");
    for (const auto &c : cases) {
        Seen seen{};
        QString hint;
        browse(c.flags, [&](HWND) {
            later([&] {
                seen = {part<QLineEdit>("edit")->isVisible(), part<QPushButton>("newFolder")->isVisible(),
                        part<QLabel>("usageHint")->isVisible(), part<QLabel>("hint")->isVisible()};
                hint = part<QLabel>("hint")->text();
                click("cancel");
            });
        });
        EXPECT_EQ(seen.edit, c.seen.edit) << std::hex << c.flags;
        EXPECT_EQ(seen.newFolder, c.seen.newFolder) << std::hex << c.flags;
        EXPECT_EQ(seen.usageHint, c.seen.usageHint) << std::hex << c.flags;
        EXPECT_EQ(seen.hint, c.seen.hint) << std::hex << c.flags;
        EXPECT_EQ(hint, QStringLiteral("Le dossier à graver"));
    }
}

TEST_F(FolderBrowserTest, ARootBoundsTheTree)
{
    const QString photos = scratch(QStringLiteral("Photos"));
    const PIDLIST_ABSOLUTE root = ILCreateFromParsingName(photos);
    int32_t outside = -1;
    QString top;
    const PIDLIST_ABSOLUTE chosen = browse(
        BIF_NEWDIALOGSTYLE | BIF_BROWSEINCLUDEFILES,
        [&](HWND window) {
            outside = int32_t(SendTextMessage(window, BFFM_SETSELECTIONW, 1, scratch()));
            later([&] {
                auto *tree = part<QTreeWidget>("tree");
                top = tree->topLevelItem(0)->text(0);
                EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2) << "files too";
                click("ok");
            });
        },
        root);
    EXPECT_EQ(outside, 0) << "a folder above the root cannot be selected";
    EXPECT_EQ(top, QStringLiteral("Photos"));
    EXPECT_EQ(ILParsingName(chosen), photos) << "the root is the first selection";
    ILFree(chosen);
    ILFree(root);
}

TEST_F(FolderBrowserTest, OnlyFileSystemFoldersCanBeConfirmedWhenAsked)
{
    bool okEnabled = true;
    EXPECT_EQ(browse(BIF_RETURNONLYFSDIRS, [&](HWND) {
                  later([&] {
                      okEnabled = part<QPushButton>("ok")->isEnabled();
                      click("ok");
                      click("cancel");
                  });
              }),
              0);
    EXPECT_FALSE(okEnabled) << "the desktop is no file-system folder";

    EXPECT_EQ(browse(BIF_NEWDIALOGSTYLE, [&](HWND window) {
                  SendMessage(window, BFFM_ENABLEOK, 0, 0);
                  later([&] {
                      okEnabled = part<QPushButton>("ok")->isEnabled();
                      click("cancel");
                  });
              }),
              0);
    EXPECT_FALSE(okEnabled) << "the callback can disable OK";
}

TEST_F(FolderBrowserTest, ATypedNameIsTakenOrReportedAsInvalid)
{
    const QString photos = scratch(QStringLiteral("Photos"));
    auto typeAndConfirm = [&](const QString &typed) {
        return [&, typed](HWND window) {
            SendTextMessage(window, BFFM_SETSELECTIONW, 1, photos);
            later([&, typed] {
                part<QLineEdit>("edit")->setText(typed);
                click("ok");
                if (browser()) {
                    log << QStringLiteral("still open");
                    validateAnswer = 0;
                    click("ok");
                }
            });
        };
    };
    PIDLIST_ABSOLUTE chosen = browse(BIF_USENEWUI | BIF_VALIDATE, typeAndConfirm(QStringLiteral("Vacances")));
    EXPECT_EQ(ILParsingName(chosen), photos + QStringLiteral("/Vacances")) << "relative to the selection";
    ILFree(chosen);

    log.clear();
    validateAnswer = 1;
    chosen = browse(BIF_USENEWUI | BIF_VALIDATE, typeAndConfirm(QStringLiteral("Nulle part")));
    EXPECT_EQ(chosen, 0) << "the callback's 0 closes the browser without a folder";
    EXPECT_EQ(log.mid(2), (QStringList{QStringLiteral("invalid Nulle part"), QStringLiteral("still open"),
                                       QStringLiteral("invalid Nulle part")}));

    log.clear();
    chosen = browse(BIF_USENEWUI, typeAndConfirm(QStringLiteral("Nulle part")));
    EXPECT_EQ(ILParsingName(chosen), photos) << "without validation the selection counts";
    ILFree(chosen);
}

TEST_F(FolderBrowserTest, TheNewFolderButtonMakesAndSelectsAFolder)
{
    const QString photos = scratch(QStringLiteral("Photos"));
    QDir().mkdir(photos + QStringLiteral("/Nouveau dossier"));
    const PIDLIST_ABSOLUTE chosen = browse(BIF_NEWDIALOGSTYLE, [&](HWND window) {
        SendTextMessage(window, BFFM_SETSELECTIONW, 1, photos);
        later([] {
            click("newFolder");
            click("ok");
        });
    });
    EXPECT_EQ(ILParsingName(chosen), photos + QStringLiteral("/Nouveau dossier (2)"));
    EXPECT_TRUE(QFileInfo(photos + QStringLiteral("/Nouveau dossier (2)")).isDir());
    EXPECT_EQ(log.last(), QStringLiteral("sel ") + photos + QStringLiteral("/Nouveau dossier (2)"));
    ILFree(chosen);
}

namespace {

class ChoosingBrowser final : public IFolderBrowser {
public:
    HRESULT QueryInterface(const GUID &iid, void **object) override
    {
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IFolderBrowser)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IFolderBrowser *>(this);
        return S_OK;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }
    PIDLIST_ABSOLUTE Browse(BROWSEINFO &info) override
    {
        seenFlags = info.flags;
        return ILCreateFromParsingName(QStringLiteral("/"));
    }
    int32_t count = 0;
    uint32_t seenFlags = 0;
};

} // namespace

TEST_F(FolderBrowserTest, ARegisteredBrowserTakesThePlaceOfTheDialog)
{
    ChoosingBrowser scripted;
    registerClass(CLSID_FolderBrowser, [&]() -> IUnknown * {
        scripted.AddRef();
        return &scripted;
    });
    info.flags = 0x340;
    const PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(info);
    unregisterClass(CLSID_FolderBrowser);
    EXPECT_EQ(ILParsingName(chosen), QStringLiteral("/"));
    EXPECT_EQ(scripted.seenFlags, 0x340u);
    EXPECT_EQ(scripted.count, 0);
    ILFree(chosen);
}
