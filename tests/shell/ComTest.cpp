#include "platform/shell/Com.h"
#include "platform/shell/KnownFolders.h"
#include "platform/shell/ShellInterfaces.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using namespace platform::shell;

TEST(GuidTest, ParsesTheBracedFormInAnyCaseAndFormatsUpperCase)
{
    const auto id = GUID::parse(QStringLiteral("{fdd39ad0-238f-46AF-adb4-6c85480369c7}"));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->Data1, 0xFDD39AD0u);
    EXPECT_EQ(id->Data2, 0x238Fu);
    EXPECT_EQ(id->Data3, 0x46AFu);
    EXPECT_EQ(id->Data4[0], 0xADu);
    EXPECT_EQ(id->Data4[7], 0xC7u);
    EXPECT_EQ(id->toString(), QStringLiteral("{FDD39AD0-238F-46AF-ADB4-6C85480369C7}"));
}

TEST(GuidTest, RefusesEveryOtherForm)
{
    for (const char *text : {"", "FDD39AD0-238F-46AF-ADB4-6C85480369C7", "{FDD39AD0-238F-46AF-ADB4-6C85480369C}",
                             "{FDD39AD0-238F-46AF-ADB4-6C85480369C7 }", "{FDD39AD0_238F-46AF-ADB4-6C85480369C7}",
                             "{FDD39AD0-238F-46AF-ADB4-6C85480369CG}", "(FDD39AD0-238F-46AF-ADB4-6C85480369C7)",
                             "{+DD39AD0-238F-46AF-ADB4-6C85480369C7}"})
        EXPECT_FALSE(GUID::parse(QString::fromLatin1(text))) << text;
}

TEST(GuidTest, FromLittleEndianWords)
{
    EXPECT_EQ(GUID::fromWords(0x9F9A6617, 0xFFFFFFFF, 0x526A854F, 0x01020304).toString(),
              QStringLiteral("{9F9A6617-FFFF-FFFF-4F85-6A5204030201}"));
}

TEST(LastErrorTest, BelongsToTheThread)
{
    SetLastError(1234);
    int32_t seenElsewhere = -1;
    std::thread([&] {
        seenElsewhere = GetLastError();
        SetLastError(99);
    }).join();
    EXPECT_EQ(seenElsewhere, 0);
    EXPECT_EQ(GetLastError(), 1234);
}

namespace {

// The smallest object there is: IUnknown alone, counting its references.
class Counted final : public IUnknown {
public:
    HRESULT QueryInterface(const GUID &iid, void **object) override
    {
        *object = nullptr;
        if (iid != IID_IUnknown)
            return E_NOINTERFACE;
        AddRef();
        *object = this;
        return S_OK;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }
    int32_t count = 1;
};

} // namespace

TEST(CallInterfaceTest, NoInterfaceGivesNoValueAndLastErrorFive)
{
    SetLastError(0);
    Counted *none = nullptr;
    EXPECT_EQ(CallInterface(none, [](Counted &) { return S_OK; }), std::nullopt);
    EXPECT_EQ(GetLastError(), 5);

    Counted object;
    SetLastError(0);
    EXPECT_EQ(CallInterface(&object, [](Counted &) { return E_FAIL; }), std::optional<HRESULT>(E_FAIL));
    EXPECT_EQ(GetLastError(), 0);
}

TEST(ClassRegistryTest, MakesRegisteredClassesByIdentifier)
{
    const GUID clsid = guid("{11111111-2222-3333-4444-555555555555}");
    Counted object;
    void *made = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, IID_IUnknown, &made), REGDB_E_CLASSNOTREG);

    registerClass(clsid, [&]() -> IUnknown * {
        object.AddRef();
        return &object;
    });
    EXPECT_EQ(CoCreateInstance(clsid, IID_IShellItem, &made), E_NOINTERFACE);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(object.count, 1) << "the factory's reference is given back";
    EXPECT_EQ(CoCreateInstance(clsid, IID_IUnknown, &made), S_OK);
    EXPECT_EQ(made, &object);
    EXPECT_EQ(object.count, 2) << "the caller holds one reference";

    unregisterClass(clsid);
    EXPECT_EQ(CoCreateInstance(clsid, IID_IUnknown, &made), REGDB_E_CLASSNOTREG);
}

TEST(PlatformVersionTest, TenUnlessSet)
{
    EXPECT_EQ(GetVersionEx().major, 10u);
    EXPECT_EQ(GetVersionEx().minor, 0u);
    setPlatformVersion({6, 1});
    EXPECT_EQ(GetVersionEx().major, 6u);
    EXPECT_EQ(GetVersionEx().minor, 1u);
    setPlatformVersion({});
}

class KnownFolderPathTest : public testsupport::TestEnvironment {
protected:
    KnownFolderPathTest()
    {
        qputenv("HOME", QFile::encodeName(scratch(QStringLiteral("maison"))));
        writeFile(QStringLiteral(".config/user-dirs.dirs"),
                  "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\nXDG_MUSIC_DIR=\"$HOME/Musique\"\n");
    }
    ~KnownFolderPathTest() override { qputenv("HOME", savedHome_); }

    QString home() const { return scratch(QStringLiteral("maison")); }

private:
    QByteArray savedHome_ = qgetenv("HOME");
};

TEST_F(KnownFolderPathTest, FolderNumbersResolveToTheUsersFolders)
{
    const struct {
        int32_t csidl;
        QString path;
    } cases[] = {
        {CSIDL_PERSONAL, home() + QStringLiteral("/Mes documents")},
        {CSIDL_PERSONAL | CSIDL_FLAG_NO_ALIAS, home() + QStringLiteral("/Mes documents")},
        {CSIDL_MYMUSIC, home() + QStringLiteral("/Musique")},
        {CSIDL_PROFILE, home()},
        {CSIDL_DESKTOP, home() + QStringLiteral("/Desktop")},
        {0x1A /* application data: nothing here */, QString()},
    };
    for (const auto &c : cases) {
        QString path = QStringLiteral("avant");
        EXPECT_EQ(SHGetFolderPath(c.csidl, &path), c.path.isEmpty() ? E_FAIL : S_OK) << c.csidl;
        EXPECT_EQ(path, c.path) << c.csidl;
    }
}

TEST_F(KnownFolderPathTest, KnownFolderIdentifiersResolveToTheUsersFolders)
{
    QString path;
    EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_Documents, 0, &path), S_OK);
    EXPECT_EQ(path, home() + QStringLiteral("/Mes documents"));
    EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_Profile, 0, &path), S_OK);
    EXPECT_EQ(path, home());
    EXPECT_EQ(SHGetKnownFolderPath(guid("{3EB685DB-65F9-4CF6-A03A-E3EF65729F3D}"), 0, &path), E_FAIL);
    EXPECT_EQ(path, QString());
}
