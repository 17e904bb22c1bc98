#include "Probe.h"
#include "ScriptedItemDialog.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;

namespace {

const QString Computer = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");

// An item of a store that is no folder of the file system: it gives its stream,
// and its storage through its parent folder (itself), which the test may withhold.
class StoredItem final : public shell::IShellItem, public shell::IParentAndItem, public shell::IShellFolder {
public:
    explicit StoredItem(QString name) : name_(std::move(name)) {}

    shell::HRESULT QueryInterface(const shell::GUID &iid, void **object) override
    {
        *object = nullptr;
        if (iid == shell::IID_IUnknown || iid == shell::IID_IShellItem)
            *object = static_cast<shell::IShellItem *>(this);
        else if (iid == shell::IID_IParentAndItem && hasParent)
            *object = static_cast<shell::IParentAndItem *>(this);
        else
            return shell::E_NOINTERFACE;
        AddRef();
        return shell::S_OK;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }

    shell::HRESULT BindToHandler(IUnknown *, const shell::GUID &handler, const shell::GUID &iid, void **object) override
    {
        *object = nullptr;
        if (handler != shell::BHID_Stream || iid != shell::IID_IStream)
            return shell::E_NOTIMPL;
        *object = static_cast<IUnknown *>(new shell::ComObject<IUnknown>(shell::IID_IStream));
        return shell::S_OK;
    }
    shell::HRESULT GetParent(shell::IShellItem **parent) override
    {
        *parent = nullptr;
        return shell::E_FAIL;
    }
    shell::HRESULT GetDisplayName(shell::SIGDN form, QString *name) override
    {
        *name = form == shell::SIGDN_FILESYSPATH ? QString() : name_;
        return name->isNull() ? shell::E_INVALIDARG : shell::S_OK;
    }
    shell::HRESULT GetAttributes(shell::SFGAOF mask, shell::SFGAOF *attributes) override
    {
        *attributes = shell::SFGAO_STREAM & mask;
        return shell::S_OK;
    }
    shell::HRESULT Compare(shell::IShellItem *, shell::DWORD, int *) override { return shell::E_NOTIMPL; }

    shell::HRESULT SetParentAndItem(int32_t, shell::IShellFolder *, int32_t) override { return shell::E_NOTIMPL; }
    shell::HRESULT GetParentAndItem(int32_t *parentList, shell::IShellFolder **parent, int32_t *child) override
    {
        if (parentList)
            *parentList = shell::ILCreateFromParsingName(QStringLiteral("/"));
        if (parent) {
            AddRef();
            *parent = this;
        }
        if (child)
            *child = shell::ILCreateFromParsingName(name_);
        return shell::S_OK;
    }
    shell::HRESULT BindToStorage(int32_t child, IUnknown *, const shell::GUID &iid, void **object) override
    {
        storageAsked << shell::ILParsingName(child);
        *object = nullptr;
        if (iid != shell::IID_IStorage)
            return shell::E_NOINTERFACE;
        *object = static_cast<IUnknown *>(new shell::ComObject<IUnknown>(shell::IID_IStorage));
        return shell::S_OK;
    }

    int32_t count = 1;
    bool hasParent = true;
    QStringList storageAsked;

private:
    QString name_;
};

shell::ComPtr<IUnknown> itemOf(const QString &name)
{
    shell::ComPtr<IUnknown> item;
    shell::SHCreateItemFromParsingName(name, nullptr, shell::IID_IShellItem, reinterpret_cast<void **>(item.put()));
    return item;
}

shell::ComPtr<IUnknown> arrayOf(const QStringList &names)
{
    shell::IShellItemArray *array = nullptr;
    testsupport::arrayOfNames(names, &array);
    return shell::ComPtr<IUnknown>(array);
}

// Answers an interface: true when the object has it.
bool answers(IUnknown *object, const shell::GUID &iid)
{
    return shell::ComPtr<IUnknown>(shell::queryInterface<IUnknown>(object, iid)).get() != nullptr;
}

// The accessors on the scripted dialog; `shown` runs in the dialog's DialogOnInit.
class DialogAccessTest : public testsupport::TestEnvironment {
protected:
    DialogAccessTest()
    {
        for (const auto *clsid : {&shell::CLSID_FileOpenDialog, &shell::CLSID_FileSaveDialog})
            shell::registerClass(*clsid, [this]() -> IUnknown * {
                dialog.AddRef();
                return dialog.asDialog();
            });
        QDir().mkpath(scratch(QStringLiteral("Docs/Photos")));
        for (const char *file : {"Docs/a.txt", "Docs/b.txt", "Docs/c.txt"})
            writeFile(QString::fromLatin1(file), "x");
        dialog.onShow = [](testsupport::ScriptedItemDialog &shown) { shown.events->OnTypeChange(shown.asDialog()); };
        dialog.showResult = shell::HRESULT_ERROR_CANCELLED;
        lists = shell::liveIdLists();
    }
    ~DialogAccessTest() override
    {
        d.Clear();
        shell::unregisterClass(shell::CLSID_FileOpenDialog);
        shell::unregisterClass(shell::CLSID_FileSaveDialog);
        EXPECT_EQ(dialog.count, 1) << "every reference to the dialog was given back";
        EXPECT_EQ(shell::liveIdLists(), lists) << "every identifier list was freed";
    }

    // Shows an open dialog with events; shown runs while it is on screen.
    void showWith(const std::function<void()> &shown)
    {
        d.DialogOnInit = [&](HWND) { shown(); };
        d.ShowOpen(0, 1);
    }
    QString path(const char *relative) const { return scratch(QString::fromLatin1(relative)); }

    testsupport::ScriptedItemDialog dialog;
    CmnDialogEx d;
    size_t lists = 0;
};

TEST_F(DialogAccessTest, TheDialogItsWindowAndItsFolderWhileItIsHeld)
{
    dialog.currentFolder = path("Docs");
    HWND shownWindow = 0;
    bool heldDialog = false;
    QString folder;
    showWith([&] {
        shownWindow = d.IFileDialog_GetHwnd();
        heldDialog = d.IFileDialog().get() == dialog.asDialog();
        folder = d.IShellItem_GetDisplayName(d.IFileDialog_GetCurrentFolder().get(), shell::SIGDN_FILESYSPATH);
    });
    EXPECT_EQ(shownWindow, dialog.window);
    EXPECT_TRUE(heldDialog);
    EXPECT_EQ(folder, path("Docs"));

    EXPECT_EQ(d.IFileDialog_GetHwnd(), 0);
    EXPECT_FALSE(d.IFileDialog());
    EXPECT_FALSE(d.IFileDialog_GetCurrentFolder());
    EXPECT_FALSE(d.IFileDialog_IFolderView2());
}

TEST_F(DialogAccessTest, ViewModesWhileTheDialogShows)
{
    const struct {
        uint32_t major, minor;
        int32_t contentBecomes;
    } platforms[] = {{6, 0, shell::FVM_DETAILS}, {6, 1, shell::FVM_CONTENT}, {10, 0, shell::FVM_CONTENT}};
    for (const auto &p : platforms) {
        SCOPED_TRACE(p.major * 10 + p.minor);
        ScopedPlatformVersion platform(p.major, p.minor);
        CmnDialogEx shownOn;
        dialog.folderView.modesSet.clear();
        dialog.folderView.mode = shell::FVM_TILE;
        dialog.folderView.iconSize = 48;
        std::vector<bool> answers;
        int32_t mode = 0;
        int32_t iconSize = 0;
        bool hasView = false;
        shownOn.DialogOnInit = [&](HWND) {
            hasView = bool(shownOn.IFileDialog_IFolderView2());
            answers = {shownOn.IFileDialog_SetViewMode(8, -1),  shownOn.IFileDialog_SetViewMode(0, 48),
                       shownOn.IFileDialog_SetViewMode(-2, 16), shownOn.IFileDialog_SetViewMode(3, -2),
                       shownOn.IFileDialog_SetViewMode(-1, 32), shownOn.IFileDialog_SetViewMode(0x13, 20)};
            mode = shownOn.IFileDialog_GetViewMode(iconSize);
        };
        shownOn.ShowOpen(0, 1);
        EXPECT_TRUE(hasView);
        EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, true, true}));
        EXPECT_EQ(dialog.folderView.modesSet,
                  (std::vector<std::pair<int32_t, int32_t>>{{p.contentBecomes, -1}, {shell::FVM_AUTO, 32}, {3, 20}}))
            << "-1 lets the view choose; other modes keep their low four bits";
        EXPECT_EQ(mode, shell::FVM_TILE);
        EXPECT_EQ(iconSize, 48);

        int32_t untouched = 7;
        EXPECT_FALSE(shownOn.IFileDialog_SetViewMode(4, 16)) << "outside a showing";
        EXPECT_EQ(shownOn.IFileDialog_GetViewMode(untouched), 0);
        EXPECT_EQ(untouched, 7);
    }

    dialog.answersFolderView = false;
    dialog.folderView.modesSet.clear();
    bool set = false;
    int32_t mode = -5;
    int32_t iconSize = 7;
    showWith([&] {
        set = d.IFileDialog_SetViewMode(4, 16);
        mode = d.IFileDialog_GetViewMode(iconSize);
    });
    EXPECT_TRUE(set) << "true whether or not a view took the mode";
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(iconSize, 7);
    EXPECT_TRUE(dialog.folderView.modesSet.empty());
}

TEST_F(DialogAccessTest, TheCurrentSelectionAsAnArrayOrAsOneItem)
{
    const QStringList three{path("Docs/a.txt"), path("Docs/b.txt"), path("Docs/c.txt")};
    const struct {
        QStringList selected;
        bool openDialog;
        bool wantArray;
        int32_t count;
        QString first; // empty: nothing
        bool isArray;
    } cases[] = {
        {three, true, true, 3, three[0], true},
        {three, true, false, 1, three[0], false},
        {three, false, true, 1, three[0], true},
        {three, false, false, 1, three[0], false},
        {{}, true, true, 0, {}, false},
        {{}, false, true, 0, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected.size() << " open " << c.openDialog << " array " << c.wantArray);
        dialog.selected = c.selected;
        int32_t count = -1;
        QString first;
        bool isArray = false;
        showWith([&] {
            dialog.answersOpen = c.openDialog; // a save dialog is no open dialog
            const auto selection = d.IFileDialog_GetCurrentSelection(c.wantArray, count);
            isArray = answers(selection.get(), shell::IID_IShellItemArray);
            IUnknown *item = nullptr;
            if (isArray && d.IShellItemArray_Action(selection.get(), 1, 0, &item) == -1) {
                first = d.IShellItem_GetDisplayName(item, shell::SIGDN_FILESYSPATH);
                item->Release();
            } else {
                first = d.IShellItem_GetDisplayName(selection.get(), shell::SIGDN_FILESYSPATH);
            }
            dialog.answersOpen = true;
        });
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(isArray, c.isArray);
    }

    int32_t untouched = 7;
    EXPECT_FALSE(d.IFileDialog_GetCurrentSelection(true, untouched)) << "outside a showing";
    EXPECT_EQ(untouched, 7);
}

TEST_F(DialogAccessTest, AnArraysCountAndItsItems)
{
    const auto array = arrayOf({path("Docs/a.txt"), path("Docs/b.txt"), path("Docs/c.txt")});
    StoredItem held(QStringLiteral("held"));
    IUnknown *slot = static_cast<shell::IShellItem *>(&held);
    held.AddRef();

    EXPECT_EQ(d.IShellItemArray_Action(array.get(), 0, 0, nullptr), 3);
    EXPECT_EQ(d.IShellItemArray_Action(array.get(), 1, 5, &slot), 0);
    EXPECT_EQ(d.IShellItemArray_Action(array.get(), 1, 3, &slot), 0);
    EXPECT_EQ(d.IShellItemArray_Action(array.get(), 1, -1, &slot), 0);
    EXPECT_EQ(d.IShellItemArray_Action(array.get(), 1, 0, nullptr), 0);
    EXPECT_EQ(d.IShellItemArray_Action(array.get(), 2, 0, &slot), 0);
    EXPECT_EQ(slot, static_cast<shell::IShellItem *>(&held)) << "the slot is written only by a successful call";
    EXPECT_EQ(held.count, 2);

    EXPECT_EQ(d.IShellItemArray_Action(array.get(), 1, 1, &slot), -1);
    EXPECT_EQ(held.count, 1) << "what the slot held was given back";
    EXPECT_EQ(d.IShellItem_GetDisplayName(slot, shell::SIGDN_FILESYSPATH), path("Docs/b.txt"));
    slot->Release();

    EXPECT_EQ(d.IShellItemArray_Action(nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(d.IShellItemArray_Action(itemOf(path("Docs")).get(), 0, 0, nullptr), 0) << "an item is no array";
}

TEST_F(DialogAccessTest, AnItemsAttributesParentStreamAndStorage)
{
    const auto folder = itemOf(path("Docs/Photos"));
    const auto file = itemOf(path("Docs/a.txt"));
    EXPECT_TRUE(d.IShellItem_Action(folder.get(), 0, nullptr) & int32_t(shell::SFGAO_FOLDER));
    EXPECT_FALSE(d.IShellItem_Action(file.get(), 0, nullptr) & int32_t(shell::SFGAO_FOLDER));
    EXPECT_EQ(d.IShellItem_Action(file.get(), 2, nullptr), 0) << "no slot, nothing done";

    IUnknown *slot = nullptr;
    EXPECT_EQ(d.IShellItem_Action(folder.get(), 1, &slot), -1);
    EXPECT_EQ(d.IShellItem_GetDisplayName(slot, shell::SIGDN_FILESYSPATH), path("Docs"));
    slot->Release();
    slot = nullptr;
    EXPECT_EQ(d.IShellItem_Action(file.get(), 2, &slot), 0) << "our file items bind to no stream";
    EXPECT_EQ(d.IShellItem_Action(file.get(), 4, &slot), 0);
    EXPECT_EQ(d.IShellItem_Action(file.get(), 3, &slot), 0) << "nor give their parent folder";
    EXPECT_EQ(slot, nullptr);

    StoredItem stored(QStringLiteral("/magasin/piste1"));
    IUnknown *item = static_cast<shell::IShellItem *>(&stored);
    const struct {
        int32_t action;
        int32_t result;
        const shell::GUID *answered;
    } cases[] = {
        {2, -1, &shell::IID_IStream},
        {3, -1, &shell::IID_IStorage},
        {4, 0, nullptr},
        {5, 0, nullptr},
        {-1, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        IUnknown *made = nullptr;
        EXPECT_EQ(d.IShellItem_Action(item, c.action, &made), c.result);
        EXPECT_EQ(made != nullptr, c.answered != nullptr);
        if (made) {
            EXPECT_TRUE(answers(made, *c.answered));
            made->Release();
        }
    }
    EXPECT_EQ(stored.storageAsked, QStringList{"/magasin/piste1"}) << "bound through the parent with the child's list";
    EXPECT_EQ(stored.count, 1) << "the parent folder was given back";

    stored.hasParent = false;
    IUnknown *made = nullptr;
    EXPECT_EQ(d.IShellItem_Action(item, 3, &made), 0);
    EXPECT_EQ(d.IShellItem_Action(nullptr, 0, nullptr), 0);
    EXPECT_EQ(d.IShellItem_Action(arrayOf({path("Docs")}).get(), 0, nullptr), 0) << "an array is no item";
}

TEST_F(DialogAccessTest, DisplayNamesAndTheirFallBacks)
{
    const auto file = itemOf(path("Docs/a.txt"));
    const auto computer = itemOf(Computer);
    const struct {
        IUnknown *item;
        uint32_t format;
        bool fallBack;
        bool preferPath;
        QString name;
    } cases[] = {
        {computer.get(), shell::SIGDN_FILESYSPATH, true, false, Computer},
        {computer.get(), shell::SIGDN_FILESYSPATH, false, false, {}},
        {computer.get(), shell::SIGDN_FILESYSPATH, false, true, Computer},
        {computer.get(), shell::SIGDN_NORMALDISPLAY, true, false, QStringLiteral("Ordinateur")},
        {computer.get(), shell::SIGDN_URL, false, false, {}},
        {file.get(), shell::SIGDN_FILESYSPATH, false, true, path("Docs/a.txt")},
        {file.get(), shell::SIGDN_NORMALDISPLAY, false, false, QStringLiteral("a.txt")},
        {file.get(), shell::SIGDN_URL, false, false, QUrl::fromLocalFile(path("Docs/a.txt")).toString()},
        {file.get(), 0x12345678, true, false, path("Docs/a.txt")},
        {nullptr, shell::SIGDN_NORMALDISPLAY, true, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(d.IShellItem_GetDisplayName(c.item, c.format, c.fallBack, c.preferPath), c.name);
    }
}

} // namespace
