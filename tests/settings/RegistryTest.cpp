#include "SettingsTesting.h"
#include "platform/settings/Registry.h"

#include <unistd.h>

using namespace platform::settings;
using namespace settingstesting;

namespace {
const QString dataKey = QStringLiteral("SOFTWARE\\Dunmarel\\Settings\\Data");
}

class RegistryTest : public SettingsEnvironment {};

TEST_F(RegistryTest, ValuesKeepTheirTypeAndText)
{
    RegistryKey key;
    ASSERT_EQ(RegistryKey::create(Hive::CurrentUser, dataKey, key), RegistrySuccess);
    ASSERT_EQ(key.setValue(QStringLiteral("LastDir"), {REG_SZ, QStringLiteral("4:/home/moi\\x")}), RegistrySuccess);
    ASSERT_EQ(key.setValue(QStringLiteral("Count"), {REG_DWORD, QStringLiteral("42")}), RegistrySuccess);
    key.close();

    ASSERT_EQ(RegistryKey::open(Hive::CurrentUser, dataKey, key), RegistrySuccess);
    RegistryValue value;
    ASSERT_EQ(key.queryValue(QStringLiteral("LastDir"), value), RegistrySuccess);
    EXPECT_EQ(value.type, REG_SZ);
    EXPECT_EQ(value.data, QStringLiteral("4:/home/moi\\x"));
    ASSERT_EQ(key.queryValue(QStringLiteral("Count"), value), RegistrySuccess);
    EXPECT_EQ(value.type, REG_DWORD);
    EXPECT_EQ(value.data, QStringLiteral("42"));
    EXPECT_EQ(key.queryValue(QStringLiteral("Absent"), value), RegistryNotFound);
    EXPECT_EQ(key.setValue(QStringLiteral("LastDir"), {}), RegistryAccessDenied) << "a key opened for reading";
    EXPECT_EQ(hiveFile(Hive::CurrentUser), scratch(QStringLiteral(".config/registry/HKEY_CURRENT_USER.ini")));
}

TEST_F(RegistryTest, KeysExistOnceTheyHoldSomething)
{
    RegistryKey key;
    EXPECT_EQ(RegistryKey::open(Hive::CurrentUser, dataKey, key), RegistryNotFound);
    EXPECT_FALSE(key.isOpen());
    ASSERT_EQ(RegistryKey::create(Hive::CurrentUser, dataKey, key), RegistrySuccess);
    ASSERT_EQ(key.setValue(QStringLiteral("LastDir"), {REG_SZ, QStringLiteral("/")}), RegistrySuccess);
    EXPECT_EQ(RegistryKey::open(Hive::CurrentUser, QStringLiteral("SOFTWARE\\Dunmarel"), key), RegistrySuccess);
    EXPECT_EQ(RegistryKey::open(Hive::CurrentUser, QStringLiteral("SOFTWARE\\Dunmarel\\Settings\\Dat"), key),
              RegistryNotFound);
    EXPECT_EQ(RegistryKey::open(Hive::LocalMachine, dataKey, key), RegistryNotFound);
}

TEST_F(RegistryTest, TheMachineHiveIsReadableButAnUnwritableOneRefusesWithAccessDenied)
{
    writeFile(QStringLiteral("machine/discwriter/registry/HKEY_LOCAL_MACHINE.ini"),
              "[SOFTWARE]\nDunmarel\\Settings\\Data\\LastDir=1:/srv/partage\nDunmarel\\Settings\\Data\\Main=sans type\n");
    RegistryKey key;
    ASSERT_EQ(RegistryKey::open(Hive::LocalMachine, dataKey, key), RegistrySuccess);
    RegistryValue value;
    ASSERT_EQ(key.queryValue(QStringLiteral("LastDir"), value), RegistrySuccess);
    EXPECT_EQ(value.data, QStringLiteral("/srv/partage"));
    ASSERT_EQ(key.queryValue(QStringLiteral("Main"), value), RegistrySuccess);
    EXPECT_EQ(value.type, REG_SZ);
    EXPECT_EQ(value.data, QStringLiteral("sans type"));

    QFile::remove(scratch(QStringLiteral("machine/discwriter/registry/HKEY_LOCAL_MACHINE.ini")));
    QDir(scratch(QStringLiteral("machine/discwriter"))).removeRecursively();
    blockMachineHive();
    EXPECT_EQ(RegistryKey::create(Hive::LocalMachine, dataKey, key), RegistryAccessDenied);
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(key.setValue(QStringLiteral("LastDir"), {}), RegistryAccessDenied);
}

TEST_F(RegistryTest, AWriteReplacesTheHiveWhole)
{
    RegistryKey key;
    ASSERT_EQ(RegistryKey::create(Hive::CurrentUser, dataKey, key), RegistrySuccess);
    ASSERT_EQ(key.setValue(QStringLiteral("LastDir"), {REG_SZ, QStringLiteral("/a")}), RegistrySuccess);
    const QString file = hiveFile(Hive::CurrentUser);
    const QString before = scratch(QStringLiteral("before.ini"));
    ASSERT_EQ(::link(QFile::encodeName(file), QFile::encodeName(before)), 0);
    const QByteArray old = contentOf(file);
    ASSERT_EQ(key.setValue(QStringLiteral("LastDir"), {REG_SZ, QStringLiteral("/b")}), RegistrySuccess);
    EXPECT_NE(inodeOf(file), inodeOf(before));
    EXPECT_EQ(contentOf(before), old);
}
