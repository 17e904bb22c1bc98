#include "Probe.h"
#include "ScriptedItemDialog.h"

#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include "platform/shell/ItemDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;
namespace rt = platform::runtime;

namespace {

// The open and save dialogs, made from the scripted dialog registered under both classes.
class ItemDialogsTest : public testsupport::TestEnvironment {
protected:
    ItemDialogsTest()
    {
        for (const auto *clsid : {&shell::CLSID_FileOpenDialog, &shell::CLSID_FileSaveDialog})
            shell::registerClass(*clsid, [this]() -> IUnknown * {
                ++made;
                dialog.AddRef();
                return dialog.asDialog();
            });
        QDir().mkpath(scratch(QStringLiteral("Docs")));
        writeFile(QStringLiteral("Docs/a.txt"), "a");
        writeFile(QStringLiteral("Docs/b.txt"), "b");
    }
    ~ItemDialogsTest() override
    {
        d.Clear();
        shell::unregisterClass(shell::CLSID_FileOpenDialog);
        shell::unregisterClass(shell::CLSID_FileSaveDialog);
        EXPECT_EQ(dialog.count, 1) << "every reference to the dialog was given back";
    }

    static rt::Error raisedBy(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const rt::Error &error) {
            return error;
        }
        ADD_FAILURE() << "nothing was raised";
        return rt::Error(0);
    }

    testsupport::ScriptedItemDialog dialog;
    int made = 0;
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
};

} // namespace

TEST_F(ItemDialogsTest, TheOptionsADialogGets)
{
    const struct {
        bool open;
        uint32_t flags, flagsEx, own, options;
    } cases[] = {
        {true, 0x2 | 0x20 | 0x200, 0, 0, 0x220},
        {false, 0x2 | 0x20 | 0x200, 0, 0, 0x2},
        {true, 0x80 | 0x40 | 0x8, 0, 0, 0x88},
        {true, 0x880000 | 0x8, 0, 0, 0x8},
        {true, 0, 0, 0x1808, 0x1808},
        {true, 0, 0x1000000, 0x1808, 0x1001808},
        {false, 0x8, 0x1000000, 0, 0x1000008},
    };
    for (const auto &c : cases) {
        d.setFlagsDialog(int32_t(c.flags));
        d.setFlagsDialogEx(int32_t(c.flagsEx));
        dialog.options = c.own;
        c.open ? d.ShowOpen(0) : d.ShowSave(0);
        EXPECT_EQ(dialog.options, c.options) << c.open << std::hex << " " << c.flags;
    }
}

TEST_F(ItemDialogsTest, FileTypesAndTheirIndex)
{
    const QChar nul(0);
    const struct {
        QString filter;
        bool open;
        QStringList types;
    } cases[] = {
        {QStringLiteral("Textes|*.txt|Tous|*.*"), true,
         {QStringLiteral("Textes"), QStringLiteral("*.txt"), QStringLiteral("Tous"), QStringLiteral("*.*")}},
        {QStringLiteral("Textes|*.txt|Seul"), true, {QStringLiteral("Textes"), QStringLiteral("*.txt")}},
        {QString(), true, {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}},
        {QString(nul), false, {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}},
        {QString(nul), true, {}},
    };
    for (const auto &c : cases) {
        dialog.fileTypes.clear();
        d.setFilter(c.filter);
        d.setFilterIndex(2);
        c.open ? d.ShowOpen(0) : d.ShowSave(0);
        QStringList types;
        for (const auto &type : dialog.fileTypes)
            types << type.name << type.spec;
        EXPECT_EQ(types, c.types) << c.filter.toStdString();
    }
    EXPECT_EQ(dialog.fileTypeIndex, 2u);
}

TEST_F(ItemDialogsTest, TheFileNamesFolderWinsOverTheInitialFolder)
{
    const QString docs = scratch(QStringLiteral("Docs"));
    d.setInitDir(scratch());
    d.setFileName(docs + QStringLiteral("/rapport.odt"));
    d.ShowSave(0);
    EXPECT_EQ(dialog.folder, docs);
    EXPECT_EQ(dialog.fileName, QStringLiteral("rapport.odt"));

    d.setFileName(scratch(QStringLiteral("Absent/rapport.odt")));
    dialog.folder.clear();
    d.ShowSave(0);
    EXPECT_EQ(dialog.fileName, scratch(QStringLiteral("Absent/rapport.odt"))) << "a folder that is not there";
    EXPECT_EQ(dialog.folder, scratch());

    d.setFileName(QStringLiteral("rapport.odt"));
    d.ShowSave(0);
    EXPECT_EQ(dialog.fileName, QStringLiteral("rapport.odt"));
    EXPECT_EQ(dialog.folder, scratch());
}

TEST_F(ItemDialogsTest, OneResult)
{
    const QString a = scratch(QStringLiteral("Docs/a.txt"));
    dialog.results = {a};
    dialog.onShow = [](testsupport::ScriptedItemDialog &shown) { shown.fileTypeIndex = 3; };
    IUnknown *chosen = nullptr;
    ASSERT_TRUE(d.ShowOpen(0, 0, &chosen));
    EXPECT_EQ(d.FileName(), a);
    EXPECT_EQ(d.FileTitle(), QStringLiteral("a.txt"));
    EXPECT_EQ(d.FilterIndex(), 3);
    ASSERT_NE(chosen, nullptr);
    auto *item = shell::queryInterface<IShellItem>(chosen, shell::IID_IShellItem);
    EXPECT_EQ(testsupport::ScriptedItemDialog::nameOf(item), a);
    item->Release();
    EXPECT_EQ(chosen->Release(), 0);
    EXPECT_EQ(probe.state(), 10u);
}

TEST_F(ItemDialogsTest, SeveralResults)
{
    const QString a = scratch(QStringLiteral("Docs/a.txt")), b = scratch(QStringLiteral("Docs/b.txt"));
    d.setFlagsDialog(0x200);
    dialog.results = {a, b};
    IUnknown *chosen = nullptr;
    ASSERT_TRUE(d.ShowOpen(0, 0, &chosen));
    EXPECT_EQ(d.FileName(), a + QChar(0) + b);
    EXPECT_EQ(d.FileTitle(), QStringLiteral("a.txt"));
    ASSERT_NE(chosen, nullptr);
    auto *array = shell::queryInterface<shell::IShellItemArray>(chosen, shell::IID_IShellItemArray);
    ASSERT_NE(array, nullptr);
    shell::DWORD count = 0;
    array->GetCount(&count);
    EXPECT_EQ(count, 2u);
    array->Release();
    chosen->Release();

    dialog.results = {b};
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(d.FileName(), b) << "one item of several allowed is a single result";
}

TEST_F(ItemDialogsTest, AConfirmationWithoutAResultLeavesNoOldName)
{
    for (int32_t flags : {0, 0x200}) {
        d.setFlagsDialog(flags);
        d.setFileName(scratch(QStringLiteral("Docs/ancien.txt")));
        dialog.results.clear();
        EXPECT_TRUE(d.ShowOpen(0));
        EXPECT_EQ(d.FileName(), QString()) << flags;
        EXPECT_EQ(d.FileTitle(), QString()) << flags;
    }
}

TEST_F(ItemDialogsTest, CancelWithAndWithoutCancelError)
{
    dialog.showResult = shell::HRESULT_ERROR_CANCELLED;
    d.setFileName(QStringLiteral("ancien.txt"));
    shell::SetLastError(0);
    EXPECT_FALSE(d.ShowOpen(0));
    EXPECT_EQ(d.FileName(), QString());
    EXPECT_EQ(shell::GetLastError(), shell::HRESULT_ERROR_CANCELLED);

    d.setCancelError(true);
    for (bool open : {true, false}) {
        const rt::Error error = raisedBy([&] { open ? d.ShowOpen(0) : d.ShowSave(0); });
        EXPECT_EQ(error.number(), shell::HRESULT_ERROR_CANCELLED);
        EXPECT_EQ(error.description(), QStringLiteral("Cancel was selected"));
        EXPECT_EQ(error.source(), open ? QStringLiteral("Common Dialog Open") : QStringLiteral("Common Dialog Save"));
    }
}

TEST_F(ItemDialogsTest, CloseCodesFromAnEventHandler)
{
    const QString a = scratch(QStringLiteral("Docs/a.txt"));
    dialog.results = {a};
    shell::HRESULT exitCode = 0;
    bool closed = false;
    d.DialogOnInit = [&](HWND) { closed = d.CloseDialog(0, exitCode); };
    dialog.onShow = [](testsupport::ScriptedItemDialog &shown) { shown.events->OnTypeChange(shown.asDialog()); };

    EXPECT_TRUE(d.ShowOpen(0, 1));
    EXPECT_TRUE(closed);
    EXPECT_EQ(d.FileName(), a) << "closed with 0 as if confirmed";

    exitCode = shell::HRESULT_ERROR_CANCELLED;
    EXPECT_FALSE(d.ShowOpen(0, 1));
    EXPECT_EQ(shell::GetLastError(), shell::HRESULT_ERROR_CANCELLED) << "as if cancelled";

    exitCode = 1223;
    EXPECT_FALSE(d.ShowOpen(0, 1));
    EXPECT_EQ(shell::GetLastError(), 1223) << "any other code is the failure's";
    EXPECT_EQ(dialog.events, nullptr) << "unadvised at the end of the showing";
}

TEST_F(ItemDialogsTest, WithoutEventsTheDialogShowsAtOnce)
{
    d.setFlagsDialog(0x8);
    int32_t liveFlags = 0;
    dialog.onShow = [&](testsupport::ScriptedItemDialog &shown) {
        shown.options |= 0x1000;
        liveFlags = d.FlagsDialog();
    };
    d.ShowOpen(0);
    EXPECT_EQ(liveFlags, 0x1008) << "the live options of the showing dialog";
    EXPECT_EQ(dialog.events, nullptr) << "no sink registered";
    EXPECT_EQ(d.FlagsDialog(), 0x8);
}

TEST_F(ItemDialogsTest, ClientGuids)
{
    const struct {
        QString given, stored;
    } cases[] = {
        {QStringLiteral("9F9A6617-FFFF-FFFF-4F85-6A524F856A52"), QStringLiteral("{9F9A6617-FFFF-FFFF-4F85-6A524F856A52}")},
        {QStringLiteral("{9F9A6617-FFFF-FFFF-4F85-6A524F856A52}"), QStringLiteral("{9F9A6617-FFFF-FFFF-4F85-6A524F856A52}")},
        {QStringLiteral("pas un guid"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        dialog.clientCalls.clear();
        d.ShowOpen(0, 0, nullptr, c.given);
        EXPECT_EQ(d.ClientDataGUID(), c.stored);
        EXPECT_EQ(dialog.clientCalls, c.stored.isEmpty() ? QStringList() : QStringList{c.stored});
    }
    dialog.clientCalls.clear();
    d.ResetClientData(QStringLiteral("{9F9A6617-FFFF-FFFF-4F85-6A524F856A52}"));
    d.ResetClientData();
    d.ResetClientData(QStringLiteral("9F9A6617-FFFF-FFFF-4F85-6A524F856A52"));
    EXPECT_EQ(dialog.clientCalls, (QStringList{QStringLiteral("{9F9A6617-FFFF-FFFF-4F85-6A524F856A52}"),
                                               QStringLiteral("effacer"), QStringLiteral("effacer")}));
}

TEST_F(ItemDialogsTest, PlacesAndRoot)
{
    const QString docs = scratch(QStringLiteral("Docs"));
    ASSERT_TRUE(d.SetNavFolders(true, {QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}")}));
    ASSERT_TRUE(d.SetRootFolder(docs));
    d.ShowOpen(0);
    EXPECT_EQ(dialog.places, QStringList{QStringLiteral("haut ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}")});
    EXPECT_EQ(dialog.navigationRoot, docs);
    dialog.navigationRoot.clear();
    d.ShowOpen(0);
    EXPECT_EQ(dialog.navigationRoot, docs) << "the root stays for later showings";

    ScopedPlatformVersion vista(6, 0);
    CmnDialogEx old;
    CmnDialogExProbe oldProbe{old};
    ASSERT_TRUE(old.SetRootFolder(docs));
    dialog.navigationRoot.clear();
    old.ShowOpen(0);
    EXPECT_EQ(dialog.navigationRoot, QString()) << "not applied on the first item-dialog platform";
    EXPECT_EQ(oldProbe.rootName(), QString());
}

TEST_F(ItemDialogsTest, NoDialogNoShowing)
{
    shell::registerClass(shell::CLSID_FileOpenDialog, []() -> IUnknown * { return nullptr; });
    shell::SetLastError(0);
    d.setCancelError(true);
    EXPECT_FALSE(d.ShowOpen(0)) << "nothing raised: there was no dialog";
    EXPECT_EQ(shell::GetLastError(), 0);

    ScopedPlatformVersion old(4, 0);
    CmnDialogEx unsupported;
    EXPECT_EQ(raisedBy([&] { unsupported.ShowSave(0); }).number(), 65535);
}

namespace {

// The layer's own dialog, driven as a user would from inside its loop.
class RealItemDialogTest : public testsupport::TestEnvironment {
protected:
    static QWidget *shown()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(shell::ItemDialogName) && widget->isVisible())
                return widget;
        return nullptr;
    }
    static void user(std::function<void(QWidget *)> act)
    {
        QTimer::singleShot(0, [act] {
            QTimer::singleShot(0, [act] {
                const QPointer<QWidget> open = shown();
                act(open);
                if (open && open->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    open->close();
                }
            });
        });
    }
    static void type(QWidget *dialog, const QString &name)
    {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
    }
    static void click(QWidget *dialog, const char *name)
    {
        dialog->findChild<QPushButton *>(QString::fromLatin1(name))->click();
    }
};

} // namespace

TEST_F(RealItemDialogTest, OpenSeveralFilesAndSaveUnderANewName)
{
    writeFile(QStringLiteral("Docs/a.txt"), "a");
    writeFile(QStringLiteral("Docs/b.txt"), "b");
    CmnDialogEx d;
    d.setInitDir(scratch(QStringLiteral("Docs")));
    d.setFlagsDialog(0x200 | 0x1000);
    d.setFilter(QStringLiteral("Textes|*.txt"));
    QString title;
    user([&](QWidget *dialog) {
        title = dialog->windowTitle();
        type(dialog, QStringLiteral("\"a.txt\" \"b.txt\""));
        click(dialog, "ok");
    });
    d.setDialogTitle(QStringLiteral("Ouvrir des textes"));
    ASSERT_TRUE(d.ShowOpen(0, 1));
    EXPECT_EQ(title, QStringLiteral("Ouvrir des textes"));
    EXPECT_EQ(d.FileName(), scratch(QStringLiteral("Docs/a.txt")) + QChar(0) + scratch(QStringLiteral("Docs/b.txt")));
    EXPECT_EQ(d.FileTitle(), QStringLiteral("a.txt"));

    d.setFlagsDialog(0);
    d.setDefaultExt(QStringLiteral("txt"));
    d.setFileName(scratch(QStringLiteral("Docs/nouveau")));
    user([&](QWidget *dialog) { click(dialog, "ok"); });
    ASSERT_TRUE(d.ShowSave(0));
    EXPECT_EQ(d.FileName(), scratch(QStringLiteral("Docs/nouveau.txt"))) << d.FileName().toStdString();

    user([&](QWidget *dialog) { click(dialog, "cancel"); });
    EXPECT_FALSE(d.ShowSave(0));
    EXPECT_EQ(shell::GetLastError(), shell::HRESULT_ERROR_CANCELLED);
}

TEST_F(RealItemDialogTest, CustomControlsOnTheRealDialog)
{
    writeFile(QStringLiteral("Docs/a.txt"), "a");
    CmnDialogEx d;
    d.setInitDir(scratch(QStringLiteral("Docs")));
    ASSERT_TRUE(d.Controls_Add(7, 0, 0, QStringLiteral("Gravure")));
    ASSERT_TRUE(d.Controls_Add(7, 11, 4, QStringLiteral("Vérifier le disque")));
    ASSERT_TRUE(d.Controls_Add(0, 12, 2, QString(), QStringList{QStringLiteral("CD"), QStringLiteral("DVD")}));
    ASSERT_TRUE(d.Controls_Add(0, 13, 7, QStringLiteral("Mon disque")));
    ASSERT_TRUE(d.Controls_Add(0, 14, 9, QStringLiteral("Aperçu")));
    d.Controls_PropertySet(14, 0, true);
    QStringList events;
    d.DialogButtonClicked = [&](int32_t id) { events << QStringLiteral("bouton %1").arg(id); };
    d.DialogCheckBoxChanged = [&](int32_t id, int32_t value) { events << QStringLiteral("case %1 %2").arg(id).arg(value); };
    d.DialogSubItemClicked = [&](int32_t id, int32_t item) { events << QStringLiteral("choix %1 %2").arg(id).arg(item); };
    bool prominentBesideOk = false;
    QString groupTitle;
    user([&](QWidget *dialog) {
        auto *check = dialog->findChild<QCheckBox *>(QStringLiteral("control-11"));
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("control-12"));
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("control-13"));
        auto *preview = dialog->findChild<QPushButton *>(QStringLiteral("control-14"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("ok"));
        ASSERT_TRUE(check && combo && edit && preview && ok);
        groupTitle = dialog->findChild<QGroupBox *>(QStringLiteral("control-7"))->title();
        prominentBesideOk = preview->geometry().center().y() == ok->geometry().center().y();
        check->click();
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        edit->setText(QStringLiteral("Vacances"));
        emit edit->textEdited(edit->text());
        preview->click();
        type(dialog, QStringLiteral("a.txt"));
        click(dialog, "ok");
    });
    ASSERT_TRUE(d.ShowOpen(0, 2));
    EXPECT_EQ(groupTitle, QStringLiteral("Gravure"));
    EXPECT_TRUE(prominentBesideOk);
    EXPECT_EQ(events, (QStringList{QStringLiteral("case 11 1"), QStringLiteral("choix 12 1"), QStringLiteral("bouton 14")}));
    EXPECT_EQ(std::get<int32_t>(d.Controls_PropertyGet(11, 4)), 1);
    EXPECT_EQ(std::get<int32_t>(d.Controls_PropertyGet(12, 4)), 1);
    EXPECT_EQ(std::get<QString>(d.Controls_PropertyGet(13, 3)), QStringLiteral("Vacances"));
}

TEST_F(RealItemDialogTest, ABasketAndAFolderPickerOnTheRealDialog)
{
    writeFile(QStringLiteral("Docs/a.txt"), "a");
    writeFile(QStringLiteral("Docs/b.txt"), "b");
    QDir().mkpath(scratch(QStringLiteral("Docs/Photos")));
    CmnDialogEx d;
    d.setInitDir(scratch(QStringLiteral("Docs")));
    ASSERT_TRUE(d.Controls_SetCustomMode(0x1000, {}, QStringLiteral("Graver"), true));
    QString okText;
    QStringList counts;
    user([&](QWidget *dialog) {
        okText = dialog->findChild<QPushButton *>(QStringLiteral("ok"))->text();
        auto *counter = dialog->findChild<QGroupBox *>(QStringLiteral("control-2147483647"));
        auto *finish = dialog->findChild<QPushButton *>(QStringLiteral("control-2147483648"));
        ASSERT_TRUE(counter && finish);
        counts << counter->title();
        for (const char *name : {"a.txt", "b.txt"}) {
            type(dialog, QString::fromLatin1(name));
            click(dialog, "ok");
            counts << counter->title();
        }
        EXPECT_TRUE(dialog->isVisible()) << "OK adds to the basket";
        finish->click();
        QCoreApplication::processEvents(); // a close from code ends the dialog from its loop
    });
    ASSERT_TRUE(d.ShowOpen(0));
    EXPECT_EQ(okText, QStringLiteral("&Add..."));
    EXPECT_EQ(counts, (QStringList{"0000 items selected", "1 items selected", "2 items selected"}));
    EXPECT_EQ(d.FileName(), scratch(QStringLiteral("Docs/a.txt")) + QChar(0) + scratch(QStringLiteral("Docs/b.txt")));

    CmnDialogEx picker;
    picker.setInitDir(scratch(QStringLiteral("Docs")));
    ASSERT_TRUE(picker.Controls_SetCustomMode(0x8000));
    user([&](QWidget *dialog) {
        okText = dialog->findChild<QPushButton *>(QStringLiteral("ok"))->text();
        type(dialog, QStringLiteral("a.txt"));
        click(dialog, "ok");
        QCoreApplication::processEvents();
    });
    ASSERT_TRUE(picker.ShowOpen(0));
    EXPECT_EQ(okText, QStringLiteral("Select Folder"));
    EXPECT_EQ(picker.FileName(), scratch(QStringLiteral("Docs"))) << "a file chosen: the folder it is in";
}
