#include "platform/shell/ItemDialog.h"

#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::shell;
namespace rt = platform::runtime;

namespace {

// Hears the dialog's events and answers as the test says.
class RecordingSink final : public IFileDialogEvents {
public:
    HRESULT QueryInterface(const GUID &iid, void **object) override
    {
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IFileDialogEvents)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IFileDialogEvents *>(this);
        return S_OK;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }
    HRESULT OnFileOk(IFileDialog *) override
    {
        log << QStringLiteral("FileOk");
        return fileOkAnswers.empty() ? S_OK : takeFirst(fileOkAnswers);
    }
    HRESULT OnFolderChanging(IFileDialog *, IShellItem *folder) override
    {
        QString name;
        folder->GetDisplayName(SIGDN_NORMALDISPLAY, &name);
        log << QStringLiteral("FolderChanging ") + name;
        return vetoFolders ? S_FALSE : S_OK;
    }
    HRESULT OnFolderChange(IFileDialog *) override
    {
        log << QStringLiteral("FolderChange");
        return S_OK;
    }
    HRESULT OnSelectionChange(IFileDialog *) override
    {
        if (log.isEmpty() || log.last() != QLatin1String("SelectionChange"))
            log << QStringLiteral("SelectionChange");
        return S_OK;
    }
    HRESULT OnShareViolation(IFileDialog *, IShellItem *, int32_t *) override { return S_OK; }
    HRESULT OnTypeChange(IFileDialog *) override
    {
        log << QStringLiteral("TypeChange");
        return S_OK;
    }
    HRESULT OnOverwrite(IFileDialog *, IShellItem *, int32_t *response) override
    {
        log << QStringLiteral("Overwrite");
        *response = overwriteResponse;
        return S_OK;
    }

    static HRESULT takeFirst(std::vector<HRESULT> &answers)
    {
        const HRESULT first = answers.front();
        answers.erase(answers.begin());
        return first;
    }

    int32_t count = 0;
    QStringList log;
    std::vector<HRESULT> fileOkAnswers;
    bool vetoFolders = false;
    int32_t overwriteResponse = FDERESPONSE_DEFAULT;
};

class ItemDialogTest : public testsupport::TestEnvironment {
protected:
    ItemDialogTest()
    {
        writeFile(QStringLiteral("Docs/a.txt"), "a");
        writeFile(QStringLiteral("Docs/b.odt"), "b");
        QDir().mkpath(scratch(QStringLiteral("Docs/Archives")));
    }
    ~ItemDialogTest() override
    {
        dialog.reset();
        EXPECT_EQ(sink.count, 0) << "the dialog gave the sink back";
    }

    void make(const GUID &clsid)
    {
        ASSERT_EQ(CoCreateInstance(clsid, IID_IFileDialog, reinterpret_cast<void **>(dialog.put())), S_OK);
        DWORD cookie = 0;
        dialog->Advise(&sink, &cookie);
        const auto docs = item(scratch(QStringLiteral("Docs")));
        dialog->SetFolder(docs.get());
    }
    static ComPtr<IShellItem> item(const QString &path)
    {
        ComPtr<IShellItem> made;
        SHCreateItemFromParsingName(path, nullptr, IID_IShellItem, reinterpret_cast<void **>(made.put()));
        return made;
    }
    static QWidget *shown()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(ItemDialogName) && widget->isVisible())
                return widget;
        return nullptr;
    }
    static QFileDialog *files() { return shown()->findChild<QFileDialog *>(QStringLiteral("files")); }
    static void type(const QString &name) { files()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name); }
    static void click(const char *name)
    {
        if (shown())
            shown()->findChild<QPushButton *>(QString::fromLatin1(name))->click();
    }
    // Shows the dialog; `user` runs once its loop runs. A dialog the user left
    // open fails the test instead of waiting for ever.
    HRESULT show(std::function<void()> user)
    {
        QTimer::singleShot(0, [user] {
            QTimer::singleShot(0, [user] {
                const QPointer<QWidget> open = shown();
                user();
                QTimer::singleShot(0, [open] {
                    if (open && open->isVisible()) {
                        ADD_FAILURE() << "the dialog stayed open";
                        open->close();
                    }
                });
            });
        });
        return dialog->Show(0);
    }
    QString result()
    {
        ComPtr<IShellItem> chosen;
        QString path;
        if (dialog->GetResult(chosen.put()) == S_OK)
            chosen->GetDisplayName(SIGDN_FILESYSPATH, &path);
        return path;
    }

    RecordingSink sink;
    ComPtr<IFileDialog> dialog;
};

} // namespace

TEST_F(ItemDialogTest, AnOpenDialogInThePlatformsOrder)
{
    make(CLSID_FileOpenDialog);
    const COMDLG_FILTERSPEC types[] = {{QStringLiteral("Textes"), QStringLiteral("*.txt")},
                                       {QStringLiteral("Tous"), QStringLiteral("*.*")}};
    dialog->SetFileTypes(2, types);
    dialog->SetFileTypeIndex(2);
    dialog->SetTitle(QStringLiteral("Choisir un texte"));
    QString title;
    const HRESULT hr = show([&] {
        title = shown()->windowTitle();
        type(QStringLiteral("a.txt"));
        click("ok");
    });
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(title, QStringLiteral("Choisir un texte"));
    EXPECT_EQ(result(), scratch(QStringLiteral("Docs/a.txt")));
    EXPECT_EQ(sink.log.value(0), QStringLiteral("TypeChange")) << "the first show";
    EXPECT_EQ(sink.log.last(), QStringLiteral("FileOk"));
    DWORD index = 0;
    dialog->GetFileTypeIndex(&index);
    EXPECT_EQ(index, 2u);
}

TEST_F(ItemDialogTest, TheFolderViewWhileTheDialogShows)
{
    make(CLSID_FileOpenDialog);
    dialog->SetOptions(FOS_ALLOWMULTISELECT);
    ComPtr<IServiceProvider> provider(queryInterface<IServiceProvider>(dialog.get(), IID_IServiceProvider));
    ASSERT_TRUE(provider);
    const auto viewOf = [&] {
        ComPtr<IFolderView2> view;
        provider->QueryService(SID_SFolderView, IID_IFolderView2, reinterpret_cast<void **>(view.put()));
        return view;
    };
    EXPECT_FALSE(viewOf()) << "no view before the dialog shows";

    std::vector<std::pair<int32_t, int32_t>> modes;
    std::vector<QFileDialog::ViewMode> shownModes;
    std::vector<HRESULT> refused;
    QStringList selection;
    QString impliedFolder;
    const HRESULT hr = show([&] {
        const auto view = viewOf();
        ASSERT_TRUE(view);
        int32_t mode = 0;
        int32_t size = 0;
        view->GetViewModeAndIconSize(&mode, &size);
        modes.push_back({mode, size});
        shownModes.push_back(files()->viewMode());
        for (const auto &[asked, iconSize] : {std::pair{FVM_LIST, 32}, std::pair{FVM_DETAILS, -1}, std::pair{FVM_AUTO, 24}}) {
            EXPECT_EQ(view->SetViewModeAndIconSize(asked, iconSize), S_OK);
            view->GetViewModeAndIconSize(&mode, &size);
            modes.push_back({mode, size});
            shownModes.push_back(files()->viewMode());
        }
        for (const auto &[asked, iconSize] : {std::pair{0, 16}, std::pair{9, 16}, std::pair{int(FVM_ICON), -2}})
            refused.push_back(view->SetViewModeAndIconSize(asked, iconSize));

        ComPtr<IShellItemArray> items;
        EXPECT_NE(view->GetSelection(false, items.put()), S_OK) << "nothing selected";
        if (view->GetSelection(true, items.put()) == S_OK) {
            ComPtr<IShellItem> folder;
            items->GetItemAt(0, folder.put());
            folder->GetDisplayName(SIGDN_FILESYSPATH, &impliedFolder);
        }
        type(QStringLiteral("a.txt"));
        if (view->GetSelection(false, items.put()) == S_OK) {
            DWORD count = 0;
            items->GetCount(&count);
            for (DWORD i = 0; i < count; ++i) {
                ComPtr<IShellItem> chosen;
                QString name;
                items->GetItemAt(i, chosen.put());
                chosen->GetDisplayName(SIGDN_FILESYSPATH, &name);
                selection << name;
            }
        }
        click("cancel");
    });
    EXPECT_EQ(hr, HRESULT_ERROR_CANCELLED);
    EXPECT_EQ(modes, (std::vector<std::pair<int32_t, int32_t>>{
                         {FVM_DETAILS, 16}, {FVM_LIST, 32}, {FVM_DETAILS, 32}, {FVM_DETAILS, 24}}));
    EXPECT_EQ(shownModes, (std::vector<QFileDialog::ViewMode>{QFileDialog::Detail, QFileDialog::List,
                                                               QFileDialog::Detail, QFileDialog::Detail}));
    EXPECT_EQ(refused, (std::vector<HRESULT>(3, E_INVALIDARG)));
    EXPECT_EQ(impliedFolder, scratch(QStringLiteral("Docs"))) << "no selection implies the folder when asked";
    EXPECT_EQ(selection, QStringList{scratch(QStringLiteral("Docs/a.txt"))});
    EXPECT_FALSE(viewOf()) << "no view once it has closed";
}

TEST_F(ItemDialogTest, CancelAndCloseCodes)
{
    make(CLSID_FileOpenDialog);
    EXPECT_EQ(show([] { click("cancel"); }), HRESULT_ERROR_CANCELLED);
    EXPECT_EQ(result(), QString());

    sink.fileOkAnswers = {S_FALSE};
    IFileDialog *d = dialog.get();
    EXPECT_EQ(show([&] {
                  type(QStringLiteral("a.txt"));
                  click("ok");
                  EXPECT_NE(shown(), nullptr) << "a file-OK answered S_FALSE keeps the dialog open";
                  d->Close(1223);
              }),
              1223);

    EXPECT_EQ(show([&] {
                  type(QStringLiteral("b.odt"));
                  d->Close(S_OK);
              }),
              S_OK);
    EXPECT_EQ(result(), scratch(QStringLiteral("Docs/b.odt"))) << "closed as confirmed: the selection";
}

TEST_F(ItemDialogTest, AFolderChangeIsAskedAndCanBeRefused)
{
    make(CLSID_FileOpenDialog);
    sink.vetoFolders = true;
    QString stayed;
    show([&] {
        type(scratch(QStringLiteral("Docs/Archives")));
        click("ok");
        stayed = files()->directory().absolutePath();
        sink.vetoFolders = false;
        type(scratch(QStringLiteral("Docs/Archives")));
        click("ok");
        click("cancel");
    });
    EXPECT_EQ(stayed, scratch(QStringLiteral("Docs")));
    EXPECT_TRUE(sink.log.contains(QStringLiteral("FolderChanging Archives")));
    EXPECT_EQ(sink.log.count(QStringLiteral("FolderChange")), 1) << "only the change that was allowed";
}

TEST_F(ItemDialogTest, ASaveOverAnExistingFile)
{
    make(CLSID_FileSaveDialog);
    dialog->SetDefaultExtension(QStringLiteral("txt"));
    // The handler refuses; then leaves it to the user, who says no, then yes.
    sink.overwriteResponse = FDERESPONSE_REFUSE;
    responder.answerMessage(rt::vbNo, QStringLiteral("a.txt existe déjà."));
    responder.answerMessage(rt::vbYes, QStringLiteral("a.txt existe déjà."));
    QStringList stillOpen;
    const HRESULT hr = show([&] {
        type(QStringLiteral("a"));
        click("ok");
        stillOpen << (shown() ? QStringLiteral("ouvert") : QStringLiteral("fermé"));
        sink.overwriteResponse = FDERESPONSE_DEFAULT;
        click("ok");
        stillOpen << (shown() ? QStringLiteral("ouvert") : QStringLiteral("fermé"));
        click("ok");
    });
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(stillOpen, (QStringList{QStringLiteral("ouvert"), QStringLiteral("ouvert")}));
    EXPECT_EQ(result(), scratch(QStringLiteral("Docs/a.txt"))) << "the default extension was added";
    EXPECT_EQ(sink.log.count(QStringLiteral("Overwrite")), 3);
    EXPECT_EQ(responder.messages().size(), 2u);

    sink.overwriteResponse = FDERESPONSE_ACCEPT;
    EXPECT_EQ(show([&] {
                  type(QStringLiteral("b.odt"));
                  click("ok");
              }),
              S_OK);
    EXPECT_EQ(responder.messages().size(), 2u) << "an accepted overwrite asks nobody";
}

TEST_F(ItemDialogTest, TheOkCommandGoesThroughTheWindowsSubclasses)
{
    struct Swallow final : WindowSubclass {
        LRESULT subclassProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam, uintptr_t, uintptr_t) override
        {
            if (message == WM_COMMAND && wParam == IDOK) {
                ++swallowed;
                return 0;
            }
            return DefSubclassProc(window, message, wParam, lParam);
        }
        int swallowed = 0;
    } swallow;
    make(CLSID_FileOpenDialog);
    ComPtr<IOleWindow> window(queryInterface<IOleWindow>(dialog.get(), IID_IOleWindow));
    const HRESULT hr = show([&] {
        HWND handle = 0;
        window->GetWindow(&handle);
        SetWindowSubclass(handle, &swallow, 1, 0);
        type(QStringLiteral("a.txt"));
        click("ok");
        EXPECT_NE(shown(), nullptr);
        RemoveWindowSubclass(handle, &swallow, 1);
        click("ok");
    });
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(swallow.swallowed, 1);
}

TEST_F(ItemDialogTest, AClientGuidKeepsItsFolder)
{
    make(CLSID_FileOpenDialog);
    const GUID client = guid("{9F9A6617-FFFF-FFFF-4F85-6A524F856A52}");
    dialog->SetClientGuid(client);
    show([&] {
        type(scratch(QStringLiteral("Docs/Archives")));
        click("ok");
        click("cancel");
    });
    dialog.reset();
    ASSERT_EQ(CoCreateInstance(CLSID_FileOpenDialog, IID_IFileDialog, reinterpret_cast<void **>(dialog.put())), S_OK);
    dialog->SetClientGuid(client);
    QString folder;
    show([&] {
        folder = files()->directory().absolutePath();
        click("cancel");
    });
    EXPECT_EQ(folder, scratch(QStringLiteral("Docs/Archives")));
    dialog->ClearClientData();
    show([&] {
        folder = files()->directory().absolutePath();
        click("cancel");
    });
    EXPECT_NE(folder, scratch(QStringLiteral("Docs/Archives"))) << "forgotten";
}

TEST_F(ItemDialogTest, CustomControlsAndTheOkDropDown)
{
    make(CLSID_FileOpenDialog);
    ComPtr<IFileDialogCustomize> custom(queryInterface<IFileDialogCustomize>(dialog.get(), IID_IFileDialogCustomize));
    ASSERT_TRUE(custom);
    const DWORD radio = DWORD(-3), dropDown = DWORD(-4), text = DWORD(-5);
    custom->AddRadioButtonList(radio);
    custom->AddControlItem(radio, 0, QStringLiteral("Rapide"));
    custom->AddControlItem(radio, 1, QStringLiteral("Complet"));
    custom->AddControlItem(radio, 2, QStringLiteral("Caché"));
    custom->SetControlItemState(radio, 2, CDCS_ENABLED);
    custom->SetSelectedControlItem(radio, 0);
    custom->AddText(text, QStringLiteral("Une note"));
    custom->SetControlState(text, CDCS_VISIBLE);
    custom->EnableOpenDropDown(dropDown);
    custom->AddControlItem(dropDown, 1, QStringLiteral("Ouvrir"));
    custom->AddControlItem(dropDown, 0, QStringLiteral("Ouvrir en lecture seule"));
    EXPECT_EQ(custom->AddComboBox(radio), E_INVALIDARG) << "identifiers are unique";
    bool hiddenItemShown = true, textEnabled = true;
    const HRESULT hr = show([&] {
        QWidget *window = shown();
        hiddenItemShown = window->findChild<QWidget *>(QStringLiteral("control-3-2"))->isVisible();
        textEnabled = window->findChild<QWidget *>(QStringLiteral("control-5"))->isEnabled();
        window->findChild<QAbstractButton *>(QStringLiteral("control-3-1"))->click();
        type(QStringLiteral("a.txt"));
        auto *menu = window->findChild<QMenu *>(QStringLiteral("control-4"));
        ASSERT_NE(menu, nullptr);
        menu->actions().at(1)->trigger(); // the read-only choice confirms the dialog
    });
    EXPECT_EQ(hr, S_OK);
    EXPECT_FALSE(hiddenItemShown);
    EXPECT_FALSE(textEnabled);
    DWORD selected = 9;
    EXPECT_EQ(custom->GetSelectedControlItem(radio, &selected), S_OK);
    EXPECT_EQ(selected, 1u) << "readable after the window has closed";
    EXPECT_EQ(custom->GetSelectedControlItem(dropDown, &selected), S_OK);
    EXPECT_EQ(selected, 0u);
    EXPECT_EQ(result(), scratch(QStringLiteral("Docs/a.txt")));
}
