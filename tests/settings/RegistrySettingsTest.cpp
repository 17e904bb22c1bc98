#include "SettingsTesting.h"
#include "common/RegistrySettings.h"
#include "platform/settings/Registry.h"

using namespace common;
using namespace platform::settings;
using namespace settingstesting;

class RegistrySettingsTest : public SettingsEnvironment {};

TEST_F(RegistrySettingsTest, EmptyNamesRaiseTheirNumberedErrorsInOrder)
{
    const struct {
        const char *application, *section, *key;
        uint32_t number;
        const char *writeText, *readText;
    } cases[] = {
        {"", "", "", 0x800403E8, "AppName doit être renseigné", "AppName doit être renseigné"},
        {"   ", "Data", "LastDir", 0x800403E8, "AppName doit être renseigné", "AppName doit être renseigné"},
        {"Dunmarel", "  ", "", 0x800403E9, "Section doit être renseigné", "Section doit être renseigné"},
        {"Dunmarel", "Data", "   ", 0x800403EA, "Key doit être renseigné", "Key  doit être renseigné"},
    };
    for (const auto &test : cases) {
        const QString application = QString::fromUtf8(test.application), section = QString::fromUtf8(test.section),
                      key = QString::fromUtf8(test.key);
        const Raised written = raisedBy([&] { SaveRegSetting(application, section, key, QStringLiteral("v")); });
        EXPECT_EQ(written.number, int32_t(test.number)) << test.writeText;
        EXPECT_EQ(written.description, QString::fromUtf8(test.writeText));
        const Raised read = raisedBy([&] { GetRegSetting(application, section, key, QStringLiteral("d")); });
        EXPECT_EQ(read.number, int32_t(test.number)) << test.readText;
        EXPECT_EQ(read.description, QString::fromUtf8(test.readText));
    }
}

TEST_F(RegistrySettingsTest, TextsRoundTripAndMissingOnesGiveTheDefault)
{
    EXPECT_EQ(GetRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("LastDir"),
                            QStringLiteral("défaut")),
              QStringLiteral("défaut"));
    SaveRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("LastDir"),
                   QStringLiteral("C:\\Data"));
    SaveRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("Vide"), QString());
    EXPECT_EQ(GetRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("LastDir")),
              QStringLiteral("C:\\Data"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("Vide"),
                            QStringLiteral("défaut")),
              QString());
    EXPECT_EQ(GetRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("Autre"),
                            QStringLiteral("défaut")),
              QStringLiteral("défaut"));
}

TEST_F(RegistrySettingsTest, TheValueNameIsTheUntrimmedKeyInATrimmedPath)
{
    SaveRegSetting(QStringLiteral(" Dunmarel "), QStringLiteral(" Data "), QStringLiteral(" LastDir "),
                   QStringLiteral("/home/moi"));
    RegistryKey key;
    ASSERT_EQ(RegistryKey::open(Hive::CurrentUser, QStringLiteral("SOFTWARE\\Dunmarel\\Settings\\Data"), key),
              RegistrySuccess);
    RegistryValue value;
    ASSERT_EQ(key.queryValue(QStringLiteral(" LastDir "), value), RegistrySuccess);
    EXPECT_EQ(value.data, QStringLiteral("/home/moi"));
    EXPECT_EQ(key.queryValue(QStringLiteral("LastDir"), value), RegistryNotFound);
    EXPECT_EQ(GetRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral(" LastDir ")),
              QStringLiteral("/home/moi"));
}

TEST_F(RegistrySettingsTest, ANumberWhereTextBelongsRaisesItsType)
{
    RegistryKey key;
    ASSERT_EQ(RegistryKey::create(Hive::CurrentUser, QStringLiteral("SOFTWARE\\Dunmarel\\Settings\\Data"), key),
              RegistrySuccess);
    ASSERT_EQ(key.setValue(QStringLiteral("LastDir"), {REG_DWORD, QStringLiteral("7")}), RegistrySuccess);
    const Raised raised =
        raisedBy([] { GetRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("LastDir")); });
    EXPECT_EQ(raised.number, vbObjectError + 2004);
    EXPECT_EQ(raised.description, QStringLiteral("Les données de la clef de registre ne sont pas une chaine de caractères"));
}

TEST_F(RegistrySettingsTest, AnUnwritableMachineHiveRaisesAccessDenied)
{
    blockMachineHive();
    const Raised raised = raisedBy([] {
        SaveRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("LastDir"),
                       QStringLiteral("/x"), true);
    });
    EXPECT_EQ(raised.number, vbObjectError + 2005);
    EXPECT_EQ(raised.description, QStringLiteral("Impossible d'ouvrir ou de créer la clef de registre"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("LastDir"),
                            QStringLiteral("défaut"), true),
              QStringLiteral("défaut"));
    // The user's hive is untouched by the machine's refusal.
    EXPECT_EQ(GetRegSetting(QStringLiteral("Dunmarel"), QStringLiteral("Data"), QStringLiteral("LastDir"),
                            QStringLiteral("défaut")),
              QStringLiteral("défaut"));
}
