#include "platform/shell/KnownFolders.h"
#include "platform/shell/ShellItems.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform::shell;

namespace {

class ShellItemsTest : public testsupport::TestEnvironment {
protected:
    ShellItemsTest()
    {
        qputenv("HOME", QFile::encodeName(scratch(QStringLiteral("maison"))));
        writeFile(QStringLiteral("maison/Photos/été.jpg"), "jpeg");
        writeFile(QStringLiteral("maison/Photos/Vacances/a.jpg"), "jpeg");
        writeFile(QStringLiteral("maison/notes.txt"), "texte");
    }
    ~ShellItemsTest() override { qputenv("HOME", savedHome_); }

    static ComPtr<IShellItem> item(const QString &name)
    {
        ComPtr<IShellItem> made;
        EXPECT_EQ(SHCreateItemFromParsingName(name, nullptr, IID_IShellItem, reinterpret_cast<void **>(made.put())),
                  S_OK)
            << name.toStdString();
        return made;
    }
    static QString nameOf(IShellItem *item, SIGDN form)
    {
        QString name;
        item->GetDisplayName(form, &name);
        return name;
    }
    static SFGAOF attributesOf(IShellItem *item)
    {
        SFGAOF attributes = 0;
        item->GetAttributes(0xFFFFFFFF, &attributes);
        return attributes;
    }

    const QString computer = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    const QString desktop = QStringLiteral("::{00021400-0000-0000-C000-000000000046}");

private:
    QByteArray savedHome_ = qgetenv("HOME");
};

} // namespace

TEST_F(ShellItemsTest, ItemsOfTheFileSystemAndTheirNames)
{
    const QString photos = scratch(QStringLiteral("maison/Photos"));
    const auto folder = item(photos + QLatin1Char('/'));
    const struct {
        SIGDN form;
        QString name;
    } forms[] = {
        {SIGDN_NORMALDISPLAY, QStringLiteral("Photos")},
        {SIGDN_PARENTRELATIVEPARSING, QStringLiteral("Photos")},
        {SIGDN_DESKTOPABSOLUTEPARSING, photos},
        {SIGDN_DESKTOPABSOLUTEEDITING, photos},
        {SIGDN_FILESYSPATH, photos},
        {SIGDN_PARENTRELATIVEEDITING, QStringLiteral("Photos")},
    };
    for (const auto &f : forms)
        EXPECT_EQ(nameOf(folder.get(), f.form), f.name) << std::hex << f.form;
    EXPECT_EQ(attributesOf(folder.get()), SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR);

    const auto file = item(photos + QStringLiteral("/été.jpg"));
    EXPECT_EQ(nameOf(file.get(), SIGDN_NORMALDISPLAY), QStringLiteral("été.jpg"));
    EXPECT_EQ(attributesOf(file.get()), SFGAO_FILESYSTEM | SFGAO_STREAM);
    SFGAOF asked = 0;
    EXPECT_EQ(file->GetAttributes(SFGAO_FOLDER, &asked), S_FALSE);
    EXPECT_EQ(asked, 0u);

    const auto root = item(QStringLiteral("/"));
    EXPECT_EQ(nameOf(root.get(), SIGDN_DESKTOPABSOLUTEPARSING), QStringLiteral("/"));
}

TEST_F(ShellItemsTest, AnArchiveIsAFileThatIsAlsoAFolder)
{
    for (const char *name : {"Disque.zip", "ANCIEN.ZIP"}) {
        SCOPED_TRACE(name);
        const auto archive = item(writeFile(QString::fromLatin1(name), "PK"));
        EXPECT_EQ(attributesOf(archive.get()), SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_STREAM);
    }
    EXPECT_EQ(attributesOf(item(writeFile(QStringLiteral("zip.txt"), "z")).get()), SFGAO_FILESYSTEM | SFGAO_STREAM);
    QDir().mkpath(scratch(QStringLiteral("Dossier.zip")));
    EXPECT_EQ(attributesOf(item(scratch(QStringLiteral("Dossier.zip"))).get()),
              SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)
        << "a folder so named is a folder";
}

TEST_F(ShellItemsTest, NamesThatGiveNoItem)
{
    for (const QString &name : {scratch(QStringLiteral("absent")), QStringLiteral("maison/Photos"), QString(),
                                QStringLiteral("::{11111111-2222-3333-4444-555555555555}"), QStringLiteral("::{x}")}) {
        void *made = reinterpret_cast<void *>(1);
        EXPECT_EQ(SHCreateItemFromParsingName(name, nullptr, IID_IShellItem, &made), HRESULT_FILE_NOT_FOUND)
            << name.toStdString();
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(ShellItemsTest, VirtualFoldersAndTheWayUp)
{
    const auto pc = item(computer.toLower());
    EXPECT_EQ(nameOf(pc.get(), SIGDN_DESKTOPABSOLUTEPARSING), computer);
    EXPECT_EQ(nameOf(pc.get(), SIGDN_NORMALDISPLAY), QStringLiteral("Ordinateur"));
    QString none = QStringLiteral("avant");
    EXPECT_EQ(pc->GetDisplayName(SIGDN_FILESYSPATH, &none), E_INVALIDARG);
    EXPECT_EQ(attributesOf(pc.get()), SFGAO_FOLDER | SFGAO_FILESYSANCESTOR);

    QStringList way;
    for (auto at = item(scratch(QStringLiteral("maison/Photos/Vacances"))); at;) {
        way << nameOf(at.get(), SIGDN_DESKTOPABSOLUTEPARSING);
        ComPtr<IShellItem> parent;
        at->GetParent(parent.put());
        at = parent;
    }
    EXPECT_EQ(way.mid(0, 3), (QStringList{scratch(QStringLiteral("maison/Photos/Vacances")),
                                          scratch(QStringLiteral("maison/Photos")), scratch(QStringLiteral("maison"))}));
    EXPECT_EQ(way.mid(way.size() - 3), (QStringList{QStringLiteral("/"), computer, desktop}));

    EXPECT_EQ(parentParsingName(homeFolder()), scratch()) << "going up follows the path";
    EXPECT_EQ(childParsingNames(desktop, false), (QStringList{homeFolder(), computer}));
    EXPECT_EQ(childParsingNames(computer, false), QStringList{QStringLiteral("/")});
}

TEST_F(ShellItemsTest, ChildrenFoldersFirst)
{
    const QString home = scratch(QStringLiteral("maison"));
    writeFile(QStringLiteral("maison/.cache/x"), "caché");
    EXPECT_EQ(childParsingNames(home, false), QStringList{home + QStringLiteral("/Photos")});
    EXPECT_EQ(childParsingNames(home, true),
              (QStringList{home + QStringLiteral("/Photos"), home + QStringLiteral("/notes.txt")}));
}

TEST_F(ShellItemsTest, IdentifierListsAreHandlesOfTheirOwn)
{
    const size_t before = liveIdLists();
    const QString photos = scratch(QStringLiteral("maison/Photos"));
    PIDLIST_ABSOLUTE list = 0;
    ASSERT_EQ(SHGetIDListFromObject(item(photos).get(), &list), S_OK);
    EXPECT_GE(list, 256) << "0 to 255 stay folder numbers";
    const PIDLIST_ABSOLUTE copy = ILCloneFull(list);
    EXPECT_NE(copy, list);
    EXPECT_TRUE(ILIsEqual(copy, list));

    ComPtr<IShellItem> again;
    ASSERT_EQ(SHCreateItemFromIDList(copy, IID_IShellItem, reinterpret_cast<void **>(again.put())), S_OK);
    EXPECT_EQ(nameOf(again.get(), SIGDN_FILESYSPATH), photos);
    int order = 1;
    EXPECT_EQ(again->Compare(item(photos).get(), 0, &order), S_OK);
    EXPECT_EQ(order, 0);

    ILFree(list);
    ILFree(copy);
    EXPECT_EQ(liveIdLists(), before);
    for (PIDLIST_ABSOLUTE unknown : {list, 0, 5, 300, -7}) {
        void *made = reinterpret_cast<void *>(1);
        EXPECT_EQ(SHCreateItemFromIDList(unknown, IID_IShellItem, &made), E_INVALIDARG) << unknown;
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(ILCloneFull(unknown), 0);
    }
}

TEST_F(ShellItemsTest, ItemArrays)
{
    const PIDLIST_ABSOLUTE lists[] = {ILCreateFromParsingName(scratch(QStringLiteral("maison/Photos"))),
                                      ILCreateFromParsingName(scratch(QStringLiteral("maison/notes.txt")))};
    ComPtr<IShellItemArray> array;
    ASSERT_EQ(SHCreateShellItemArrayFromIDLists(2, lists, array.put()), S_OK);
    DWORD count = 0;
    array->GetCount(&count);
    EXPECT_EQ(count, 2u);
    ComPtr<IShellItem> second;
    ASSERT_EQ(array->GetItemAt(1, second.put()), S_OK);
    EXPECT_EQ(nameOf(second.get(), SIGDN_NORMALDISPLAY), QStringLiteral("notes.txt"));
    EXPECT_EQ(array->GetItemAt(2, second.put()), E_INVALIDARG);
    SFGAOF common = 0;
    array->GetAttributes(0, SFGAO_FILESYSTEM | SFGAO_FOLDER, &common);
    EXPECT_EQ(common, SFGAO_FILESYSTEM) << "what every item has";
    for (PIDLIST_ABSOLUTE list : lists)
        ILFree(list);
}

TEST_F(ShellItemsTest, ATemporaryDisplayName)
{
    const auto folder = item(scratch(QStringLiteral("maison/Photos")));
    EXPECT_EQ(SHSetTemporaryPropertyForItem(folder.get(), PKEY_ItemNameDisplay, QStringLiteral("Mes images")), S_OK);
    EXPECT_EQ(nameOf(folder.get(), SIGDN_NORMALDISPLAY), QStringLiteral("Mes images"));
    EXPECT_EQ(nameOf(folder.get(), SIGDN_FILESYSPATH), scratch(QStringLiteral("maison/Photos")));
    EXPECT_EQ(SHSetTemporaryPropertyForItem(folder.get(), {IID_IShellItem, 3}, QStringLiteral("x")), E_INVALIDARG);
}
