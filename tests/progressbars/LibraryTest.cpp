/*
 * Pins down the identity the control library shows to its hosts, and how hosts create and restore
 * its controls through the registry. The first test compares identifiers, names, versions and
 * bitmaps with fixed values. The second registers the library, creates each control from its
 * program identifier and reads one default. The third saves three changed controls to a design
 * file and rebuilds them from the entries it loads back.
 */
#include "progressbars/Qorv7Bar.h"

#include "platform/controls/UserControl.h"
#include "tests/support/TestEnvironment.h"

using namespace platform::controls;

class LibraryTest : public testsupport::TestEnvironment {};

TEST_F(LibraryTest, TheFourControlsCarryTheLibrarysIdentity)
{
    const TypeLibrary &library = qorv7bar::typeLibrary();
    // COM hosts find a type library by its identifier and version, so a change to these values
    // breaks existing references.
    EXPECT_EQ(library.libid, QUuid::fromString(u"{1E4A1D99-9ED8-475D-B70E-492E4BF98877}"));
    EXPECT_EQ(library.majorVersion, 1);
    EXPECT_EQ(library.minorVersion, 1);
    EXPECT_EQ(library.helpString, QStringLiteral("Kalvenor ProgressBar Style Seven"));
    EXPECT_EQ(library.fileDescription, QStringLiteral("Contrôle ProgressBar style Seven"));
    EXPECT_EQ(library.fileVersion, QStringLiteral("1.00.0002"));

    const struct {
        const ControlClass &info;
        const char16_t *clsid, *iid, *eventIid;
        int bitmap;
    } cases[] = {
        {qorv7bar::progressBarClass(), u"{4D1983D5-6472-49A3-B660-D43DFB3B20FA}",
         u"{79091394-573C-4917-82A5-36ADF5AE9CE2}", u"{42297D68-BC6E-44B9-8467-8BFE1253A4CB}", 30000},
        {qorv7bar::barWaitClass(), u"{9782D681-6922-476F-9969-4209810620E1}",
         u"{65DDCF3E-B4F3-43AC-AD95-DC2DA2CE406D}", u"{B4869B03-903C-40AF-8ED1-4C59E66E25BC}", 30001},
        {qorv7bar::progressLargeClass(), u"{EE7061A1-5341-47EB-9586-AC209DBFD5E9}",
         u"{08E4DA42-65FC-4042-81A4-4463DF14321A}", u"{F195E199-7FEB-4888-B370-9D492F004F30}", 30002},
        {qorv7bar::calcProgressBarClass(), u"{2DFB52C8-7627-4F73-8968-8DB1E1D779A1}",
         u"{08C570E0-958D-4BDE-B840-DBB6465D0108}", u"{0ED4B5B0-FDAC-4926-AEA7-C2366424B07E}", 30003},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.info.clsid, QUuid::fromString(QStringView(c.clsid))) << c.info.name.toStdString();
        // The names are built from the class name: Qorv7BarWait gives Qorv7Bar.Qorv7BarWait, the
        // interface _Qorv7BarWait and the event interface __Qorv7BarWait.
        EXPECT_EQ(c.info.progId, QStringLiteral("Qorv7Bar.") + c.info.name);
        EXPECT_EQ(c.info.defaultInterface, QStringLiteral("_") + c.info.name);
        EXPECT_EQ(c.info.defaultInterfaceId, QUuid::fromString(QStringView(c.iid)));
        EXPECT_EQ(c.info.eventInterface, QStringLiteral("__") + c.info.name);
        EXPECT_EQ(c.info.eventInterfaceId, QUuid::fromString(QStringView(c.eventIid)));
        // The event list is empty, yet the event interface still has a name and an identifier of
        // its own.
        EXPECT_TRUE(c.info.events.empty());
        EXPECT_EQ(c.info.toolboxBitmapId, c.bitmap);
        EXPECT_EQ(c.info.toolboxPicture().size(), QSize(16, 15));
        // This compares addresses, so a class record must point at the very library object that
        // typeLibrary returns; an equal copy would fail.
        EXPECT_EQ(c.info.typeLibrary, &library);
    }
}

TEST_F(LibraryTest, AHostLinkedToTheLibraryCreatesEachControlByProgramIdentifier)
{
    // Registration comes first because create finds a control through the registry.
    qorv7bar::registerControls();
    const struct {
        const char *progId;
        const char *member;
        int32_t defaultValue;
    } cases[] = {
        {"Qorv7Bar.Qorv7ProgressBar", "Max", 100},
        {"Qorv7Bar.Qorv7ProgressLarge", "Max", 100},
        {"Qorv7Bar.Qorv7BarWait", "Enable", 0},
        {"Qorv7Bar.Qorv7CalcProgressBar", "Limit", 80},
    };
    for (const auto &c : cases) {
        std::unique_ptr<UserControl> control = ComponentRegistry::instance().create(QString::fromLatin1(c.progId));
        // A failed creation ends the test here, before the null pointer would be used.
        ASSERT_NE(control, nullptr) << c.progId;
        control->initNew();
        // The identifier is looked up by member name, so the rows need no constants. Enable reads
        // as False, which converts to 0.
        const DispId id = control->idOfName(QString::fromLatin1(c.member));
        EXPECT_EQ(control->getProperty(id).toLong(), c.defaultValue) << c.progId;
        control->unload();
    }
}

TEST_F(LibraryTest, AWindowsControlsAreKeptInADesignFileAndRestoredByProgramIdentifier)
{
    auto &registry = ComponentRegistry::instance();
    auto bar = registry.create(QStringLiteral("Qorv7Bar.Qorv7ProgressBar"));
    auto wait = registry.create(QStringLiteral("Qorv7Bar.Qorv7BarWait"));
    auto gauge = registry.create(QStringLiteral("Qorv7Bar.Qorv7CalcProgressBar"));
    for (UserControl *control : {bar.get(), wait.get(), gauge.get()})
        control->initNew();
    // The new values differ from the defaults (250 against 100, True against False, 91 against
    // 80), so a property that was not restored would show.
    bar->letProperty(qorv7bar::dispidMax, int32_t(250));
    wait->letProperty(qorv7bar::dispidPause, true);
    gauge->letProperty(qorv7bar::dispidCalcLimit, int32_t(91));

    const QString path = scratch(QStringLiteral("FrmMain.design"));
    saveDesignFile(path, {{bar->controlClass()->progId, QStringLiteral("ProgressBar1"), bar->save()},
                          {wait->controlClass()->progId, QStringLiteral("BarWait1"), wait->save()},
                          {gauge->controlClass()->progId, QStringLiteral("Calc1"), gauge->save()}});

    std::vector<std::unique_ptr<UserControl>> restored;
    // The entries must come back in the order they were saved, which the indexes below rely on.
    for (const DesignEntry &entry : loadDesignFile(path)) {
        restored.push_back(registry.create(entry.progId));
        // A restored control gets load where a new one gets initNew.
        restored.back()->load(entry.bag);
    }
    ASSERT_EQ(restored.size(), 3u);
    EXPECT_EQ(restored[0]->getProperty(qorv7bar::dispidMax).toLong(), 250);
    EXPECT_TRUE(restored[1]->getProperty(qorv7bar::dispidPause).toBool());
    EXPECT_EQ(restored[2]->getProperty(qorv7bar::dispidCalcLimit).toLong(), 91);
    EXPECT_EQ(restored[2]->getProperty(qorv7bar::dispidCalcValue).toLong(), 0); // glides from 0 to 50
}
