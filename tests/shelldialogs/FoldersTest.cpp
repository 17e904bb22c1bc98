#include "Probe.h"

#include "platform/shell/KnownFolders.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;

namespace {

const QString documentsId = QStringLiteral("{FDD39AD0-238F-46AF-ADB4-6C85480369C7}");

class FoldersTest : public testsupport::TestEnvironment {
protected:
    FoldersTest()
    {
        qputenv("HOME", QFile::encodeName(scratch(QStringLiteral("maison"))));
        writeFile(QStringLiteral(".config/user-dirs.dirs"),
                  "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\nXDG_PICTURES_DIR=\"$HOME/Images\"\n");
        QDir().mkpath(documents());
        QDir().mkpath(scratch(QStringLiteral("maison/Images")));
        writeFile(QStringLiteral("maison/notes.txt"), "texte");
    }
    ~FoldersTest() override
    {
        d.Clear();
        EXPECT_EQ(shell::liveIdLists(), listsBefore);
        qputenv("HOME", savedHome_);
    }

    QString documents() const { return scratch(QStringLiteral("maison/Mes documents")); }

    size_t listsBefore = shell::liveIdLists();
    CmnDialogEx d;
    CmnDialogExProbe probe{d};

private:
    QByteArray savedHome_ = qgetenv("HOME");
};

} // namespace

TEST_F(FoldersTest, KnownFolderIdentifiersByIndex)
{
    EXPECT_EQ(d.GetKnownFolderGUID(0), QStringLiteral("{008CA0B1-55B4-4C56-B8A8-4DE4B299D3BE}"));
    EXPECT_EQ(d.GetKnownFolderGUID(27), documentsId);
    EXPECT_EQ(d.GetKnownFolderGUID(125), QStringLiteral("{F38BF404-1D43-42F2-9305-67DE0B28FC23}"));
    EXPECT_EQ(d.GetKnownFolderGUID(126), QString());
    EXPECT_EQ(d.GetKnownFolderGUID(-1), QString());
    QStringList seen;
    for (int32_t i = 0; i < 126; ++i) {
        const QString id = d.GetKnownFolderGUID(i);
        EXPECT_TRUE(shell::GUID::parse(id)) << i;
        EXPECT_FALSE(seen.contains(id)) << i;
        seen << id;
    }
    // Each folder the desktop resolves sits at its place in the list.
    const struct {
        int index;
        const shell::GUID &id;
    } resolved[] = {{25, shell::FOLDERID_Desktop},  {27, shell::FOLDERID_Documents}, {29, shell::FOLDERID_Downloads},
                    {45, shell::FOLDERID_Music},    {53, shell::FOLDERID_Pictures},  {57, shell::FOLDERID_Profile},
                    {123, shell::FOLDERID_Videos}};
    for (const auto &r : resolved)
        EXPECT_EQ(d.GetKnownFolderGUID(r.index), r.id.toString()) << r.index;
}

TEST_F(FoldersTest, WhatSetRootFolderStores)
{
    const struct {
        FolderValue value;
        bool stored;
        QString name;
    } cases[] = {
        {QStringLiteral("/srv/données"), true, QStringLiteral("/srv/données")},
        {QStringLiteral("dossier/relatif"), true, QStringLiteral("dossier/relatif")},
        {QStringLiteral("a\\b"), true, QStringLiteral("a\\b")},
        {QStringLiteral("C:"), false, QString()},
        {QStringLiteral("Documents"), false, QString()},
        {5, true, documents()},
        {QStringLiteral("5"), true, documents()},
        {26, false, QString()}, // a folder number with no folder here
        {documentsId, true, documents()},
        {QStringLiteral("{3EB685DB-65F9-4CF6-A03A-E3EF65729F3D}"), true,
         QStringLiteral("::{3EB685DB-65F9-4CF6-A03A-E3EF65729F3D}")},
        {QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), true,
         QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}")},
        {QStringLiteral("{pas un identifiant de 38 lettres!!}"), false, QString()},
        {QStringLiteral("{abc}"), false, QString()},
        {FolderValue(), false, QString()},
        {1e12, false, QString()},
        {4096, false, QString()}, // an identifier list nobody made
    };
    for (const auto &c : cases) {
        EXPECT_EQ(d.SetRootFolder(c.value), c.stored) << c.value.text().toStdString() << c.value.number();
        EXPECT_EQ(probe.rootName(), c.name) << c.value.text().toStdString() << c.value.number();
    }
}

TEST_F(FoldersTest, KnownFolderRootsNeedTheItemDialogPlatform)
{
    ScopedPlatformVersion xp(5, 1);
    CmnDialogEx old;
    CmnDialogExProbe oldProbe{old};
    EXPECT_TRUE(old.SetRootFolder(documentsId));
    EXPECT_EQ(oldProbe.rootName(), QStringLiteral("::") + documentsId);
}

TEST_F(FoldersTest, ARootListIsTheObjectsOwnCopy)
{
    const shell::PIDLIST_ABSOLUTE mine = shell::ILCreateFromParsingName(documents());
    ASSERT_TRUE(d.SetRootFolder(mine));
    EXPECT_NE(probe.rootList(), mine);
    EXPECT_TRUE(shell::ILIsEqual(probe.rootList(), mine));
    const size_t held = shell::liveIdLists();
    EXPECT_TRUE(d.SetRootFolder(mine));
    EXPECT_EQ(shell::liveIdLists(), held) << "the first copy was freed";
    shell::ILFree(mine);
}

TEST_F(FoldersTest, NoRootWhileADialogShows)
{
    for (uint32_t showing : {uint32_t(StateBrowserShowing), uint32_t(StateBrowserReady),
                             uint32_t(StateItemDialogShowing)}) {
        probe.state() |= showing;
        EXPECT_FALSE(d.SetRootFolder(QStringLiteral("/tmp")));
        EXPECT_FALSE(d.SetNavFolders(true, {documentsId}) && showing == StateItemDialogShowing);
        probe.state() &= ~showing;
    }
    EXPECT_EQ(probe.rootName(), QString());
}

TEST_F(FoldersTest, NavigationPlaces)
{
    EXPECT_FALSE(d.SetNavFolders(true, {}));
    EXPECT_FALSE(d.SetNavFolders(true, {QStringLiteral("/tmp")})) << "paths give no place";
    EXPECT_EQ(probe.navPlaces(), std::nullopt);

    EXPECT_TRUE(d.SetNavFolders(true, {documentsId, 5}));
    EXPECT_EQ(probe.navPlaces(), (QStringList{QStringLiteral("Mes documents"), QStringLiteral("Mes documents")}));
    EXPECT_TRUE(probe.state() & StatePlacesAtTop);
    EXPECT_TRUE(d.SetNavFolders(false, {QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), FolderValue()}));
    EXPECT_EQ(probe.navPlaces(), QStringList{QStringLiteral("Ordinateur")});
    EXPECT_FALSE(probe.state() & StatePlacesAtTop) << "the last call decides";

    const shell::PIDLIST_ABSOLUTE file = shell::ILCreateFromParsingName(scratch(QStringLiteral("maison/notes.txt")));
    EXPECT_FALSE(d.SetNavFolders(false, {file, QStringLiteral("{pas un identifiant}"), 26}))
        << "a file is never a place";
    EXPECT_EQ(probe.navPlaces(), std::nullopt) << "the old places are gone too";
    shell::ILFree(file);
}

TEST_F(FoldersTest, NavigationPlacesWithTheirNames)
{
    EXPECT_TRUE(d.SetNavFoldersEx(false, {documentsId, QStringLiteral("Mes papiers"), 39}));
    EXPECT_EQ(probe.navPlaces(), (QStringList{QStringLiteral("Mes papiers"), QStringLiteral("Images")}));
    EXPECT_FALSE(d.SetNavFoldersEx(false, {QStringLiteral("/tmp"), QStringLiteral("Nom")}));
    EXPECT_EQ(probe.navPlaces(), std::nullopt);
}

TEST_F(FoldersTest, ItemsFromValues)
{
    EXPECT_EQ(probe.itemFromValue(QStringLiteral("{20D04FE0-3AEA-1069-A2D8-08002B30309D}")),
              QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"));
    EXPECT_EQ(probe.itemFromValue(documents()), documents());
    EXPECT_EQ(probe.itemFromValue(QString()), QStringLiteral("-"));
    EXPECT_EQ(probe.itemFromValue(FolderValue()), QStringLiteral("-"));
    const shell::PIDLIST_ABSOLUTE list = shell::ILCreateFromParsingName(documents());
    EXPECT_EQ(probe.itemFromValue(list), documents());
    EXPECT_EQ(probe.itemFromValue(300), QStringLiteral("-"));

    d.setInitDir(QString::number(list));
    EXPECT_EQ(d.InitDir(), documents()) << "InitDir takes an identifier list";
    d.setInitDir(QStringLiteral("300"));
    EXPECT_EQ(d.InitDir(), QString());
    shell::ILFree(list);
}
