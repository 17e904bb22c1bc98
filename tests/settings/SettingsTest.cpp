#include "SettingsTesting.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

using namespace platform::settings;
using namespace settingstesting;

class SettingsTest : public SettingsEnvironment {};

TEST_F(SettingsTest, TextsComeBackAsSaved)
{
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"Drive", "Default", "PLEXTOR DVDR PX-716A"},
        {"Option", "TempDir", "/home/moi/Données temporaires/"},
        {"Option", "Vide", ""},
        {"Option", "Windows", "C:\\Data\\"},
        {"Option", "Signes", "a=b; c # d, \"e\" [f]"},
        {"Option", " Blancs ", "  deux blancs  "},
        {"Chemin/Section", "clé/à\\barres", "valeur"},
        {"Option", "Lignes", "un\ndeux\r\ntrois"},
    };
    for (const auto &test : cases)
        SaveSetting(QStringLiteral("Dunmarel"), QString::fromUtf8(test.section), QString::fromUtf8(test.key),
                    QString::fromUtf8(test.value));
    for (const auto &test : cases)
        EXPECT_EQ(GetSetting(QStringLiteral("Dunmarel"), QString::fromUtf8(test.section),
                             QString::fromUtf8(test.key), QStringLiteral("absent")),
                  QString::fromUtf8(test.value))
            << test.section << " / " << test.key;

    // A name with "/" is one name, not a path of groups.
    EXPECT_EQ(GetSetting(QStringLiteral("Dunmarel"), QStringLiteral("Chemin"), QStringLiteral("Section/clé/à")),
              QString());
    EXPECT_EQ(settingsFile(QStringLiteral("Dunmarel")), scratch(QStringLiteral(".config/Dunmarel/settings.ini")));
    EXPECT_TRUE(contentOf(settingsFile(QStringLiteral("Dunmarel"))).contains("[Drive]\nDefault=PLEXTOR"));
}

TEST_F(SettingsTest, MissingValuesGiveTheDefault)
{
    EXPECT_EQ(GetSetting(QStringLiteral("Ambrisel"), QStringLiteral("Drive"), QStringLiteral("Default")), QString());
    SaveSetting(QStringLiteral("Ambrisel"), QStringLiteral("Drive"), QStringLiteral("Default"), QStringLiteral("x"));
    EXPECT_EQ(GetSetting(QStringLiteral("Ambrisel"), QStringLiteral("Drive"), QStringLiteral("Autre"),
                         QStringLiteral("défaut")),
              QStringLiteral("défaut"));
    EXPECT_EQ(GetSetting(QStringLiteral("Ambrisel"), QStringLiteral("Option"), QStringLiteral("Default"),
                         QStringLiteral("défaut")),
              QStringLiteral("défaut"));
    // Each program keeps its own store.
    EXPECT_EQ(GetSetting(QStringLiteral("Dunmarel"), QStringLiteral("Drive"), QStringLiteral("Default")), QString());
}

TEST_F(SettingsTest, NamesThatCannotAddressAStoreAreRefused)
{
    const struct {
        const char *application, *section, *key;
    } cases[] = {{"", "Drive", "Default"}, {"Dunmarel", "", "Default"}, {"Dunmarel", "Drive", ""},
                 {"..", "Drive", "Default"}, {".", "Drive", "Default"}, {"../Dunmarel", "Drive", "Default"},
                 {"a/b", "Drive", "Default"}};
    for (const auto &test : cases) {
        const QString application = QString::fromUtf8(test.application), section = QString::fromUtf8(test.section),
                      key = QString::fromUtf8(test.key);
        EXPECT_EQ(raisedBy([&] { SaveSetting(application, section, key, QStringLiteral("v")); }).number,
                  platform::runtime::InvalidProcedureCall)
            << test.application << " / " << test.section << " / " << test.key;
        EXPECT_EQ(raisedBy([&] { GetSetting(application, section, key); }).number,
                  platform::runtime::InvalidProcedureCall)
            << test.application << " / " << test.section << " / " << test.key;
    }
    EXPECT_FALSE(QFileInfo::exists(scratch(QStringLiteral("Dunmarel"))));
}

TEST_F(SettingsTest, AWriteReplacesTheFileWholeAndNeverEditsItInPlace)
{
    SaveSetting(QStringLiteral("Dunmarel"), QStringLiteral("Drive"), QStringLiteral("Default"), QStringLiteral("A"));
    const QString file = settingsFile(QStringLiteral("Dunmarel"));
    const QString before = scratch(QStringLiteral("before.ini"));
    ASSERT_EQ(::link(QFile::encodeName(file), QFile::encodeName(before)), 0);
    const QByteArray old = contentOf(file);

    SaveSetting(QStringLiteral("Dunmarel"), QStringLiteral("Drive"), QStringLiteral("Default"), QStringLiteral("B"));
    EXPECT_NE(inodeOf(file), inodeOf(before)) << "the store was rewritten in place";
    EXPECT_EQ(contentOf(before), old);
    EXPECT_EQ(GetSetting(QStringLiteral("Dunmarel"), QStringLiteral("Drive"), QStringLiteral("Default")),
              QStringLiteral("B"));
    EXPECT_TRUE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden).size() == 1)
        << "something was left beside the store";
}

TEST_F(SettingsTest, AStoreThatCannotBeWrittenRaisesAndKeepsWhatItHeld)
{
    writeFile(QStringLiteral(".config/Bloqué"), "a file where the folder would be");
    const Raised raised = raisedBy(
        [] { SaveSetting(QStringLiteral("Bloqué"), QStringLiteral("Drive"), QStringLiteral("Default"), {}); });
    EXPECT_EQ(raised.number, platform::runtime::PathFileAccessError);
    EXPECT_TRUE(raised.description.contains(QStringLiteral("Bloqué/settings.ini"))) << raised.description.toStdString();
    EXPECT_EQ(contentOf(scratch(QStringLiteral(".config/Bloqué"))), "a file where the folder would be");
}

TEST_F(SettingsTest, ADamagedStoreReadsAsEmptyStaysAsItIsAndKeepsWhatIsSavedForTheSession)
{
    const QString drive = QStringLiteral("Drive"), option = QStringLiteral("Option");
    const QString choice = QStringLiteral("ACME:DVDWriter (/media/dvd)");
    // Random bytes around lines that would otherwise read as values.
    QByteArray noise = "[Option]\nTempDir=/ailleurs\n[Drive]\nDefault=Fantôme\n";
    for (int i = 0; i < 512; ++i)
        noise += char((i * 73 + 11) % 256);
    writeFile(QStringLiteral(".config/Bruit/settings.ini"), noise);
    QDir().mkpath(scratch(QStringLiteral(".config/Dossier/settings.ini/Drive")));
    for (const QString &application : {QStringLiteral("Bruit"), QStringLiteral("Dossier")}) {
        const QString file = settingsFile(application);
        const QByteArray before = contentOf(file);
        EXPECT_EQ(GetSetting(application, option, QStringLiteral("TempDir"), QStringLiteral("/tmp/")), QStringLiteral("/tmp/"))
            << application.toStdString();
        EXPECT_EQ(GetSetting(application, drive, QStringLiteral("Default")), QString()) << application.toStdString();
        EXPECT_EQ(raisedBy([&] { SaveSetting(application, drive, QStringLiteral("Default"), choice); }).number,
                  platform::runtime::PathFileAccessError)
            << application.toStdString();
        EXPECT_EQ(contentOf(file), before) << application.toStdString();
        EXPECT_EQ(GetSetting(application, drive, QStringLiteral("Default")), choice) << "kept for the session";
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("settings.ini")})
            << "nothing was left beside the store";
    }
    EXPECT_TRUE(QFileInfo(settingsFile(QStringLiteral("Dossier"))).isDir());

    // A store its user may write but not read, in a folder the user may write:
    // replacing it would lose what it holds. As root, in a child that runs as an
    // ordinary user (root reads everything).
    const QString locked = writeFile(QStringLiteral(".config/Verrou/settings.ini"), "[Drive]\nDefault=Gardé\n");
    ::chmod(QFile::encodeName(scratch()).constData(), 0755);
    ::chmod(QFile::encodeName(scratch(QStringLiteral(".config"))).constData(), 0755);
    ::chmod(QFile::encodeName(scratch(QStringLiteral(".config/Verrou"))).constData(), 0777);
    ::chmod(QFile::encodeName(locked).constData(), 0222);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                ::_exit(3);
            const QString application = QStringLiteral("Verrou");
            const bool defaults = GetSetting(application, drive, QStringLiteral("Default"), QStringLiteral("d")) == QLatin1String("d");
            const bool refused = raisedBy([&] { SaveSetting(application, drive, QStringLiteral("Default"), choice); }).number ==
                                 platform::runtime::PathFileAccessError;
            const bool kept = GetSetting(application, drive, QStringLiteral("Default")) == choice;
            ::_exit(defaults && refused && kept ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    ::chmod(QFile::encodeName(locked).constData(), 0644);
    EXPECT_EQ(contentOf(locked), "[Drive]\nDefault=Gardé\n");
}

TEST_F(SettingsTest, ANamedPipeInPlaceOfTheStoreIsNeverOpened)
{
    // Opening it would wait for a writer that never comes.
    QDir().mkpath(scratch(QStringLiteral(".config/Tube")));
    const QString file = settingsFile(QStringLiteral("Tube"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(GetSetting(QStringLiteral("Tube"), QStringLiteral("Drive"), QStringLiteral("Default"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(raisedBy([] { SaveSetting(QStringLiteral("Tube"), QStringLiteral("Drive"), QStringLiteral("Default"), {}); })
                  .number,
              platform::runtime::PathFileAccessError);
    EXPECT_FALSE(QFileInfo(file).isFile());
}
