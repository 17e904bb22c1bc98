// Scenarios of the main window: the program is started on a folder with
// emulated recorders, the user's answers are scripted and the clock is virtual.
#include "EmulationFixture.h"

#include "mainwindow/FrmMainFolder.h"

#include "progressbars/Qorv7CalcProgressBar.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/App.h"
#include "platform/settings/Registry.h"
#include "platform/settings/Settings.h"

#include "tests/support/FormLayout.h"

#include "tests/shelldialogs/ScriptedFolderBrowser.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace mainwindow;
using common::Dec::BurnDataMode;
namespace Dec = common::Dec;
namespace rt = platform::runtime;

namespace {

const QString NoRecorder = QStringLiteral("Votre système ne semble pas posséder de graveur compatible. ");
const QString InsertDisc = QStringLiteral("Merci de mettre un CD");
const QString Refused = QStringLiteral("Le graveur est vide ou le média est incompatible à la gravure.");
const QString TooSmall = QStringLiteral("ne dispose pas de suffisamment de place");
const QString BlankDvd = QStringLiteral("vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R,DVD+R-DL "
                                        "medium=DVD+R medium-speeds=2770,5540");

class MainWindow : public discmaster_testing::EmulationFixture {
protected:
    MainWindow()
    {
        rt::App::setTitle(QStringLiteral("Dunmarel"));
        rt::setBeepHook([this] { ++beeps; });
        Dec::BurnDataMode = Dec::BurnDataStep = 0;
        Dec::MediaType = Dec::DiscType = Dec::RecorderIndex = 0;
        Dec::MediaCapacity = Dec::SpaceUsedOnMedia = 0;
        Dec::FreeSpaceOnMedia = rt::Variant();
        Dec::BurnSucceeded = false;
        writeFile(QStringLiteral("folder/notes.txt"), QByteArray(1500, 'x'));
    }
    ~MainWindow() override
    {
        window.reset();
        rt::setBeepHook({});
        common::IMAPI_2::Recorders.clear();
        common::IMAPI_2::DiscFormatData.reset();
        rt::App::setTitle({});
    }

    QString folder() const { return scratch(QStringLiteral("folder")); }

    // Starts the program on `arguments` as its main does.
    FrmMainFolder &start(const QStringList &arguments)
    {
        window = std::make_unique<FrmMainFolder>(arguments);
        platform::forms::Program::runHandler([&] { window->show(); });
        return *window;
    }
    FrmMainFolder &startOnFolder() { return start({folder(), QStringLiteral("-n"), QStringLiteral("Mon"), QStringLiteral("disque")}); }

    // Presses "Insérer un disque vierge", answering the request for a disc.
    void detect()
    {
        responder.answerMessage(rt::vbOK, InsertDisc);
        window->QorvKnob2(3).click();
    }

    double top(platform::forms::Window &page) const { return page.top(); }
    // The value the gauge comes to rest at once it has glided there.
    int32_t gauge()
    {
        clock.advance(60);
        const auto &bar = dynamic_cast<const qorv7bar::Qorv7CalcProgressBar &>(*window->Qorv7CalcProgressBar1->object());
        EXPECT_FALSE(bar.gliding());
        return bar.Value();
    }
    const rt::MessageBoxRequest &lastMessage() const { return responder.messages().back(); }

    void clickTab(int tab)
    {
        // The captions lie in the tab row: tab 1 from 50 pixels on, tab 2 after its 110 pixels.
        QWidget *strip = window->QorvTab1->object();
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(tab == 1 ? 100 : 205, 16));
    }

    std::unique_ptr<FrmMainFolder> window;
    int beeps = 0;
};

TEST_F(MainWindow, StartsOnTheDiscFormatPageWithTheFolderListed)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.caption(), QStringLiteral("Dunmarel"));
    EXPECT_EQ(w.lblDossier->caption(), QStringLiteral("Gravure du contenu du dossier :\r\nfolder"));
    EXPECT_EQ(w.DiscName->text(), QStringLiteral("Mon disque"));
    EXPECT_EQ(w.selectedTab(), 1);
    EXPECT_EQ(top(w.RootContainer1(0)), PageInView);
    EXPECT_EQ(top(w.RootContainer1(3)), OptionsParked);
    for (int page : {0, 1, 2})
        EXPECT_EQ(top(w.BurnDataContainer1(page)), PageParked);
    EXPECT_EQ(top(w.BurnDataContainer1(40)), 99000); // never shown
    EXPECT_EQ(Dec::MediaCapacity, 26843545600.0);
    ASSERT_EQ(w.ListFile->listItems().count(), 1);
    EXPECT_EQ(w.ListFile->listItems().item(1).subItem(5), QStringLiteral("1500"));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1500);
    EXPECT_EQ(w.RepTempTxt->text(), common::GetTempDir().toString());
}

TEST_F(MainWindow, FilesOfOneTypeShareOneIcon)
{
    make(BlankDvd);
    writeFile(QStringLiteral("folder/second.txt"), "12");
    writeFile(QStringLiteral("folder/sub/inner.txt"), "123");
    FrmMainFolder &w = startOnFolder();
    auto &rows = w.ListFile->listItems();
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.item(1).text(), QStringLiteral("sub/")); // folders first
    EXPECT_EQ(rows.item(1).icon(), QStringLiteral("FD"));
    EXPECT_EQ(rows.item(1).subItem(2), QStringLiteral("Dossier"));
    EXPECT_EQ(rows.item(1).subItem(5), QStringLiteral("3"));
    const QString icon = rows.item(2).icon();
    EXPECT_TRUE(icon.startsWith(QLatin1Char('F')) && icon != QStringLiteral("FD")) << icon.toStdString();
    EXPECT_EQ(rows.item(3).icon(), icon);
    EXPECT_EQ(rows.item(3).smallIcon(), icon);
    EXPECT_EQ(w.ImageList1->listImages().count(), 2);
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1500 + 2 + 3);
}

TEST_F(MainWindow, ADiscNameLongerThan32CharactersIsCut)
{
    make(BlankDvd);
    FrmMainFolder &w = start({folder(), QStringLiteral("-n"), QString(40, QLatin1Char('d'))});
    EXPECT_EQ(w.DiscName->text(), QString(32, QLatin1Char('d')));
}

// Starts without a folder: the folder picker opens, and the user chooses or cancels in it.
class FolderPicker : public MainWindow {
protected:
    FolderPicker()
    {
        qputenv("HOME", QFile::encodeName(scratch(QStringLiteral("maison"))));
        QDir().mkpath(documents());
        make(BlankDvd);
    }
    ~FolderPicker() override { qputenv("HOME", savedHome_); }

    QString documents() const { return scratch(QStringLiteral("maison/Documents")); }
    void userChooses(const QString &chosen)
    {
        browser.user = [chosen](testsupport::ScriptedFolderBrowser &b) {
            b.select(chosen);
            return b.choose();
        };
    }
    QString lastDir()
    {
        namespace settings = platform::settings;
        settings::RegistryKey key;
        settings::RegistryValue value;
        if (settings::RegistryKey::open(settings::Hive::CurrentUser, QStringLiteral("SOFTWARE\\Dunmarel\\Settings\\Data"),
                                        key) != settings::RegistrySuccess ||
            key.queryValue(QStringLiteral("LastDir"), value) != settings::RegistrySuccess)
            return QStringLiteral("(rien)");
        return value.data;
    }

    testsupport::ScriptedFolderBrowser browser;

private:
    QByteArray savedHome_ = qgetenv("HOME");
};

TEST_F(FolderPicker, CancellingEndsQuietlyAndRemembersNothing)
{
    FrmMainFolder &w = start({});
    EXPECT_EQ(browser.showings, 1);
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_TRUE(responder.fileDialogs().empty()) << "the picker is the shell's browser";
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(w.shown());
    EXPECT_EQ(lastDir(), QStringLiteral("(rien)"));
}

TEST_F(FolderPicker, TheFirstStartOpensOnDocumentsAndTheChoiceIsListedAndRemembered)
{
    userChooses(folder());
    FrmMainFolder &w = start({});
    EXPECT_EQ(browser.caption, QStringLiteral("Sélectionnez un dossier à Graver"));
    EXPECT_EQ(browser.flags, 0x340u);
    EXPECT_EQ(browser.setSelections.value(0), documents()) << "the browser opens on Documents";
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.DiscName->text(), QStringLiteral("folder"));
    EXPECT_EQ(w.ListFile->listItems().count(), 1);
    EXPECT_EQ(lastDir(), folder());

    window.reset();
    browser.setSelections.clear();
    browser.user = {};
    start({});
    EXPECT_EQ(browser.setSelections.value(0), folder()) << "the next start opens on the last folder";
    EXPECT_EQ(lastDir(), folder()) << "a cancel leaves the last folder";
}

TEST_F(FolderPicker, AnUnreadableLastFolderOpensTheBrowserOnDocuments)
{
    namespace settings = platform::settings;
    settings::RegistryKey key;
    ASSERT_EQ(settings::RegistryKey::create(settings::Hive::CurrentUser,
                                            QStringLiteral("SOFTWARE\\Dunmarel\\Settings\\Data"), key),
              settings::RegistrySuccess);
    ASSERT_EQ(key.setValue(QStringLiteral("LastDir"), {settings::REG_DWORD, QStringLiteral("7")}),
              settings::RegistrySuccess);
    key.close();
    userChooses(folder());
    FrmMain &w = start({});
    EXPECT_EQ(browser.setSelections.value(0), documents());
    EXPECT_TRUE(w.loaded());
}

TEST_F(MainWindow, AnEmptyFolderEndsTheProgramWithItsMessage)
{
    make(BlankDvd);
    QDir().mkpath(scratch(QStringLiteral("empty/sub")));
    responder.answerMessage(rt::vbOK, QStringLiteral("vide ou n'existe pas"));
    FrmMainFolder &w = start({scratch(QStringLiteral("empty"))});
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(lastMessage().style, 4112);
}

TEST_F(MainWindow, NoRecorderShowsTheMessageOnceAndEnds)
{
    responder.answerMessage(rt::vbOK, NoRecorder);
    FrmMainFolder &w = startOnFolder();
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(lastMessage().prompt, NoRecorder);
    EXPECT_EQ(lastMessage().style, rt::vbExclamation);
    EXPECT_EQ(lastMessage().title, QStringLiteral("Dunmarel"));
    EXPECT_FALSE(w.loaded());
}

TEST_F(MainWindow, TheSavedRecorderIsChosenAgain)
{
    make(QStringLiteral("a vendor=ONE product=First paths=/media/a profiles=CD-R"));
    make(QStringLiteral("b vendor=TWO product=Second paths=/media/b profiles=CD-R,DVD+R"));
    platform::settings::SaveSetting(QStringLiteral("Dunmarel"), QStringLiteral("Drive"), QStringLiteral("Default"),
                                    QStringLiteral("TWO:Second (/media/b)"));
    FrmMainFolder &w = startOnFolder();
    EXPECT_EQ(w.Combo1->listCount(), 2);
    EXPECT_EQ(w.Combo1->listIndex(), 1);
    EXPECT_EQ(Dec::RecorderIndex, 1);
    EXPECT_EQ(w.lblGraveur->caption(), QStringLiteral("Graveur : TWO:Second (/media/b)"));
    // DVD but no Blu-ray and no double layer.
    EXPECT_TRUE(w.QorvKnob2(0).grey());
    EXPECT_FALSE(w.QorvKnob2(1).grey());
    EXPECT_FALSE(w.QorvKnob2(3).grey());
    EXPECT_EQ(w.DVDOptionButton1(1).dispatchGet(platform::outside::dispidOptionEnabled).toBool(), false);
}

TEST_F(MainWindow, ASavedRecorderNoLongerPresentGivesWayToTheFirst)
{
    make(QStringLiteral("a vendor=ONE product=First paths=/media/a profiles=CD-R"));
    platform::settings::SaveSetting(QStringLiteral("Dunmarel"), QStringLiteral("Drive"), QStringLiteral("Default"),
                                    QStringLiteral("GONE:Away (/media/z)"));
    FrmMainFolder &w = startOnFolder();
    EXPECT_EQ(w.Combo1->listIndex(), 0);
    EXPECT_EQ(platform::settings::GetSetting(QStringLiteral("Dunmarel"), QStringLiteral("Drive"), QStringLiteral("Default")),
              QStringLiteral("ONE:First (/media/a)"));
}

TEST_F(MainWindow, NextAndPreviousWrapOnTheTwoTabs)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    w.NextButton->click();
    EXPECT_EQ(w.selectedTab(), 2);
    EXPECT_EQ(top(w.RootContainer1(3)), PageInView);
    EXPECT_EQ(top(w.RootContainer1(0)), PageParked);
    w.NextButton->click();
    EXPECT_EQ(w.selectedTab(), 1);
    w.PreviousButton->click();
    EXPECT_EQ(w.selectedTab(), 2);
    w.PreviousButton->click();
    EXPECT_EQ(w.selectedTab(), 1);
    EXPECT_EQ(top(w.RootContainer1(0)), PageInView);
    EXPECT_EQ(beeps, 0);
}

TEST_F(MainWindow, TheBurnDataPagesBeepAtBothEnds)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    detect();
    ASSERT_EQ(BurnDataMode, 1);
    w.PreviousButton->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Dec::BurnDataStep, 0);
    EXPECT_EQ(top(w.BurnDataContainer1(0)), PageInView);

    w.NextButton->click();
    EXPECT_EQ(top(w.BurnDataContainer1(0)), PageParked);
    EXPECT_EQ(top(w.BurnDataContainer1(1)), PageInView);
    w.ShowLog(QStringLiteral("ancienne ligne"));
    w.NextButton->click();
    EXPECT_EQ(top(w.BurnDataContainer1(2)), PageInView);
    EXPECT_EQ(w.LogTxtBox->text(), QString());
    EXPECT_TRUE(w.BurnButton(0).visible() && w.BurnButton(1).visible());
    EXPECT_FALSE(w.BurnButton(2).visible());
    w.NextButton->click();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(Dec::BurnDataStep, 2);
    EXPECT_EQ(top(w.BurnDataContainer1(2)), PageInView);

    // The round button leads back to the tab page; there it ends the program.
    w.QorvKnob1->click();
    EXPECT_EQ(BurnDataMode, 0);
    EXPECT_EQ(top(w.BurnDataContainer1(2)), PageParked);
    EXPECT_EQ(top(w.RootContainer1(0)), PageInView);
    w.QorvKnob1->click();
    EXPECT_FALSE(w.loaded());
}

TEST_F(MainWindow, AfterASuccessfulBurnTheRoundButtonEndsFromAnyPage)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    detect();
    w.QorSuivant->click();
    Dec::BurnSucceeded = true;
    w.QorvKnob1->click();
    EXPECT_FALSE(w.loaded());
}

TEST_F(MainWindow, TheCloseBoxEndsWithoutAQuestion)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    EXPECT_TRUE(w.unload(platform::forms::vbFormControlMenu));
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(MainWindow, ATabClickOnABurnDataPageIsUndoneEveryTime)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    detect();
    ASSERT_EQ(BurnDataMode, 1);
    for (int click = 0; click < 3; ++click) {
        clickTab(2);
        EXPECT_EQ(w.selectedTab(), 1) << "click " << click;
        EXPECT_EQ(top(w.BurnDataContainer1(0)), PageInView);
        EXPECT_EQ(top(w.RootContainer1(3)), OptionsParked);
    }
}

TEST_F(MainWindow, ATabClickOnTheTabPagesParksEveryBurnDataPage)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    w.BurnDataContainer1(1).setTop(PageInView);
    clickTab(2);
    EXPECT_EQ(w.selectedTab(), 2);
    EXPECT_EQ(top(w.BurnDataContainer1(1)), PageParked);
    EXPECT_EQ(top(w.RootContainer1(3)), PageInView);
}

TEST_F(MainWindow, ABlankDvdIsDetected)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    detect();
    const double free = Dec::FreeSpaceOnMedia.toDouble();
    EXPECT_GT(free, 4e9);
    EXPECT_EQ(w.Label5->caption(), QStringLiteral("DVD+R - Place disponible : ") + common::SizeTextMoGo(free));
    EXPECT_EQ(w.Label3->caption(), QStringLiteral("Disque de données"));
    EXPECT_EQ(Dec::MediaCapacity, free);
    EXPECT_EQ(w.Label10->caption(), common::SizeTextMoGo(free));
    EXPECT_EQ(Dec::DiscType, Dec::Dvd);
    EXPECT_EQ(Dec::MediaType, 0); // the burn derives the medium it asks for from the detected disc
    ASSERT_EQ(w.Combo2(2).listCount(), 2);
    EXPECT_EQ(w.Combo2(2).list(0), QStringLiteral("8x")); // fastest first, and chosen
    EXPECT_EQ(w.Combo2(2).list(1), QStringLiteral("4x"));
    EXPECT_EQ(w.Combo2(2).listIndex(), 0);
    EXPECT_EQ(w.Combo2(1).text(), QStringLiteral("Joliet"));
    EXPECT_FALSE(w.Combo2(0).enabled());
    EXPECT_EQ(w.MultiSession(0).value(), 1);
    EXPECT_EQ(w.SorlFrame1(3).left(), FrameInView);
    EXPECT_EQ(w.SorlFrame1(1).left(), FrameParked);
    EXPECT_EQ(BurnDataMode, 1);
    EXPECT_EQ(top(w.RootContainer1(0)), PageParked);
    EXPECT_EQ(top(w.BurnDataContainer1(0)), PageInView);
    EXPECT_EQ(w.Frame3DWait->top(), WaitParked);
    EXPECT_FALSE(w.Qorv7BarWait1->visible());
}

TEST_F(MainWindow, EveryControlInViewLiesInsideTheWindowOnEveryPage)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    EXPECT_EQ(w.scaleWidth(), 10755);
    EXPECT_EQ(w.scaleHeight(), 7605);
    EXPECT_EQ(testsupport::controlsOutside(w), QStringList()) << "disc-format page";
    w.NextButton->click();
    EXPECT_EQ(testsupport::controlsOutside(w), QStringList()) << "options page";
    w.PreviousButton->click();
    detect();
    ASSERT_EQ(BurnDataMode, 1);
    for (const char *page : {"burn settings", "list", "burn"}) {
        EXPECT_EQ(testsupport::controlsOutside(w), QStringList()) << page;
        w.NextButton->click();
    }
}

struct Detected {
    const char *name;
    const char *description;
    int16_t discType;
    const char *dataMode, *fileSystem;
    bool dataModeEnabled, fileSystemEnabled;
    int multiSession; // the option chosen
};

class MainWindowDetection : public MainWindow, public testing::WithParamInterface<Detected> {};

// Each family of media sets its disc type and the image's choices; the medium a burn asks for stays to be derived.
TEST_P(MainWindowDetection, SetsTheFamilysChoices)
{
    const Detected &d = GetParam();
    make(QString::fromUtf8(d.description));
    FrmMainFolder &w = startOnFolder();
    detect();
    EXPECT_EQ(Dec::DiscType, d.discType);
    EXPECT_EQ(Dec::MediaType, 0);
    EXPECT_EQ(w.Combo2(0).text(), QString::fromUtf8(d.dataMode));
    EXPECT_EQ(w.Combo2(0).enabled(), d.dataModeEnabled);
    EXPECT_EQ(w.Combo2(1).text(), QString::fromUtf8(d.fileSystem));
    EXPECT_EQ(w.Combo2(1).enabled(), d.fileSystemEnabled);
    EXPECT_EQ(w.MultiSession(d.multiSession).value(), 1);
    EXPECT_EQ(BurnDataMode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, MainWindowDetection,
    testing::Values(Detected{"BlankCd", "r profiles=CD-R medium=CD-R", 2, "Mode 2 / XA", "Joliet", true, true, 0},
                    Detected{"BlankBluRay", "r profiles=BD-R medium=BD-R", 0, "Mode 1", "UDF", false, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindow, AGreyFormatButtonIgnoresItsClick)
{
    make(QStringLiteral("r profiles=CD-R medium=CD-R"));
    FrmMainFolder &w = startOnFolder();
    ASSERT_TRUE(w.QorvKnob2(0).grey());
    Dec::DiscType = Dec::Cd;
    w.QorvKnob2(0).click();
    EXPECT_EQ(Dec::DiscType, Dec::Cd);
    EXPECT_EQ(BurnDataMode, 0);
}

struct Refusal {
    const char *name;
    const char *description;
    bool asksForDisc;
};

class MainWindowRefusal : public MainWindow, public testing::WithParamInterface<Refusal> {};

// An empty drive, and a recorder that cannot be used, are refused alike.
TEST_P(MainWindowRefusal, StaysOnTheDiscFormatPage)
{
    make(QString::fromUtf8(GetParam().description));
    FrmMainFolder &w = startOnFolder();
    const QString capacity = w.Label10->caption();
    if (GetParam().asksForDisc)
        responder.answerMessage(rt::vbOK, InsertDisc);
    responder.answerMessage(rt::vbOK, Refused);
    w.QorvKnob2(3).click();
    EXPECT_EQ(lastMessage().prompt, Refused);
    EXPECT_EQ(lastMessage().style, rt::vbExclamation);
    EXPECT_EQ(lastMessage().title, QStringLiteral("Vérifiez le graveur et son média !"));
    EXPECT_EQ(Dec::MediaType, -1);
    EXPECT_EQ(BurnDataMode, 0);
    EXPECT_EQ(top(w.RootContainer1(0)), PageInView);
    EXPECT_EQ(top(w.BurnDataContainer1(0)), PageParked);
    EXPECT_EQ(w.Label10->caption(), capacity);
    EXPECT_FALSE(w.Qorv7BarWait1->visible());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, MainWindowRefusal,
                         testing::Values(Refusal{"EmptyDrive", "r profiles=DVD+R medium=none", true},
                                         Refusal{"UnusableRecorder", "r fail-init", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindow, WhileADetectionRunsTheWindowStaysAndNoOtherOperationStarts)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    bool closed = true;
    responder.answerMessage(rt::vbOK, InsertDisc, [&] {
        closed = w.unload(platform::forms::vbFormControlMenu);
        w.QorvKnob2(3).click(); // a second detection on the same recorder
    });
    w.QorvKnob2(3).click();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w.loaded());
    EXPECT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(BurnDataMode, 1);
    EXPECT_EQ(top(w.BurnDataContainer1(0)), PageInView);
}

TEST_F(MainWindow, DecliningToInsertADiscIsASilentRefusal)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    responder.answerMessage(rt::vbCancel, InsertDisc);
    w.QorvKnob2(3).click();
    EXPECT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(Dec::MediaType, -1);
    EXPECT_EQ(top(w.RootContainer1(0)), PageInView);
}

TEST_F(MainWindow, AFolderLargerThanTheDiscIsRefused)
{
    make(BlankDvd);
    QFile big(scratch(QStringLiteral("folder/big.img")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(5000000000));
    big.close();
    FrmMainFolder &w = startOnFolder();
    responder.answerMessage(rt::vbOK, InsertDisc);
    responder.answerMessage(rt::vbOK, TooSmall);
    w.QorvKnob2(3).click();
    const double used = 5000000000.0 + 1500;
    EXPECT_EQ(lastMessage().prompt,
              QStringLiteral("Le disque inséré ne dispose pas de suffisamment de place pour graver ce répertoire.\r\n\r\n"
                             "Veuillez insérer un disque de capacité supérieure à %1 Mo ")
                  .arg(qint64(used / 1024 / 1024)));
    EXPECT_TRUE(lastMessage().prompt.contains(QStringLiteral(" 4768 Mo ")));
    EXPECT_EQ(lastMessage().style, rt::vbExclamation);
    EXPECT_EQ(lastMessage().title, QStringLiteral("Dunmarel"));
    EXPECT_EQ(Dec::MediaType, -1);
    EXPECT_EQ(BurnDataMode, 0);
    EXPECT_EQ(top(w.RootContainer1(0)), PageInView);
    // The gauge measures against the detected disc, which the folder overfills.
    EXPECT_EQ(gauge(), qRound(used / (Dec::FreeSpaceOnMedia.toDouble() / 0.9) * 100));
    EXPECT_GT(gauge(), 91);
}

struct GaugeCase {
    double capacity, used;
    int32_t percent;
};

TEST_F(MainWindow, TheGaugePutsTheCapacityAtNinetyPercent)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    for (const GaugeCase &c : {GaugeCase{640000000, 576000000, 81}, GaugeCase{640000000, 640000000, 90},
                               GaugeCase{640000000, 704000000, 99}, GaugeCase{640000000, 1280000000, 100},
                               GaugeCase{0, 0, 0}, GaugeCase{0, 10, 100}}) {
        w.ResetSpaceUsedOnMedia();
        Dec::MediaCapacity = c.capacity;
        w.CalcSpaceOnMedia(c.used);
        EXPECT_EQ(gauge(), c.percent) << c.capacity << " " << c.used;
        EXPECT_EQ(w.Label11->caption(), common::SizeText(c.used));
    }
    w.CalcSpaceOnMedia(-10.0);
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 0);
}

TEST_F(MainWindow, TheDvdOptionsSetCapacityAndMediumType)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    Dec::DiscType = Dec::Dvd;
    w.QorvKnob2(1).setBackColor(platform::outside::knobActiveColor);
    w.QorvKnob2(1).click();
    EXPECT_EQ(Dec::MediaCapacity, 4700000000.0);
    EXPECT_EQ(Dec::MediaType, 6);
    EXPECT_EQ(w.Combo2(2).list(0), QStringLiteral("Maximum"));
    EXPECT_EQ(w.Combo2(2).listCount(), 6);
    w.DVDOptionButton1(1).setValue(1);
    EXPECT_EQ(Dec::MediaCapacity, 8500000000.0);
    EXPECT_EQ(Dec::MediaType, 8);
    w.DVDOptionButton1(0).setValue(1);
    EXPECT_EQ(Dec::MediaCapacity, 4700000000.0);
    EXPECT_EQ(Dec::MediaType, 6);
}

TEST_F(MainWindow, TheLogSeparatesLinesWithCrLf)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    w.ShowLog(QStringLiteral("un"));
    w.ShowLog({});
    w.ShowLog(QStringLiteral("deux"));
    w.ShowLog(QStringLiteral("trois"));
    EXPECT_EQ(w.LogTxtBox->text(), QStringLiteral("un\r\ndeux\r\ntrois"));
    EXPECT_EQ(w.LogTxtBox->selStart(), w.LogTxtBox->text().size());
    w.ShowLog({}, -1);
    EXPECT_EQ(w.LogTxtBox->text(), QString());
}

TEST_F(MainWindow, TheFilesButtonLaysTheListOverTheSettings)
{
    make(BlankDvd);
    FrmMainFolder &w = startOnFolder();
    detect();
    w.QorFichiers->click();
    EXPECT_EQ(top(w.BurnDataContainer1(1)), PageInView);
    EXPECT_EQ(Dec::BurnDataStep, 0);
    // The list page lies above the settings page.
    QWidget *parent = w.BurnDataContainer1(1).widget()->parentWidget();
    EXPECT_GT(parent->children().indexOf(w.BurnDataContainer1(1).widget()),
              parent->children().indexOf(w.BurnDataContainer1(0).widget()));
    w.QorFermer->click();
    EXPECT_EQ(top(w.BurnDataContainer1(1)), PageParked);
    w.QorSuivant->click();
    EXPECT_EQ(Dec::BurnDataStep, 2);
    EXPECT_EQ(top(w.BurnDataContainer1(0)), PageParked);
    EXPECT_EQ(top(w.BurnDataContainer1(2)), PageInView);
}

} // namespace
