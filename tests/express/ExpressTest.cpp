// Scenarios of the express program: no command line, the list compiled by hand
// after a disc format is chosen, a window that stays without a recorder, and a
// write with its own cancel-button program beside it.
#include "DdeTesting.h"
#include "tests/mainwindow/WriteScenarioFixture.h"

#include "express/FrmMain.h"

#include "progressbars/Qorv7CalcProgressBar.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/dde/DdeClientLink.h"
#include "platform/dde/FormLinks.h"
#include "platform/forms/Capture.h"
#include "platform/runtime/App.h"
#include "platform/settings/Settings.h"

#include "tests/support/FormLayout.h"

#include <QDateTime>

#include <memory>

using namespace mainwindow;
namespace Dec = common::Dec;
namespace rt = platform::runtime;

namespace {

const QString NoRecorder = QStringLiteral("Votre système ne semble pas posséder de graveur compatible. ");
const QString InsertDisc = QStringLiteral("Merci de mettre");
const QString Succeeded = QStringLiteral("Gravure effectuée avec succès.");
const QString AllFormats = QStringLiteral("all vendor=ACME product=Multi paths=/media/all profiles=CD-R,DVD+R,DVD+R-DL,BD-R");
const QString BlankDvd = QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R "
                                        "medium=DVD+R medium-speeds=2770,5540");

class Express : public WriteScenarioFixture {
protected:
    Express() : WriteScenarioFixture(ambrisel()) { writeFile(QStringLiteral("items/notes.txt"), QByteArray(1500, 'x')); }

    // Starts the program as its main does: without a command line.
    FrmMain &start() { return startWith({}); }

    // Adds the file notes.txt with "Ajouter un fichier".
    void addNotes()
    {
        responder.answerFileDialog(QStringList{scratch(QStringLiteral("items/notes.txt"))});
        window->QorvKnob4->click();
    }

    // The value the gauge comes to rest at once it has glided there.
    int32_t gauge()
    {
        const auto &bar = dynamic_cast<const qorv7bar::Qorv7CalcProgressBar &>(*window->Qorv7CalcProgressBar1->object());
        for (int i = 0; i < 10 && bar.gliding(); ++i)
            clock.advance(60);
        EXPECT_FALSE(bar.gliding());
        return bar.Value();
    }

    QStringList log() const { return window->LogTxtBox->text().split(QStringLiteral("\r\n")); }

    platform::dde::FormLinks links;
};

TEST_F(Express, WithoutARecorderTheWarningShowsOnceAndTheWindowStays)
{
    responder.answerMessage(rt::vbOK, NoRecorder);
    FrmMain &w = start();
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages().back().style, rt::vbExclamation);
    EXPECT_EQ(responder.messages().back().title, QStringLiteral("Ambrisel"));
    ASSERT_TRUE(w.loaded());
    EXPECT_TRUE(w.NoRecorderFound);
    EXPECT_EQ(w.caption(), QStringLiteral("Ambrisel..."));
    EXPECT_EQ(w.RootContainer1(0).top(), PageInView);
    EXPECT_EQ(w.ListFile->listItems().count(), 0);
    EXPECT_EQ(w.DiscName->text(), QString());
    EXPECT_EQ(Dec::MediaCapacity, 0);
    // No capability colouring has run: every format keeps its active look and can be chosen.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(w.QorvKnob2(i).grey()) << i;
    w.QorvKnob2(2).click();
    EXPECT_EQ(Dec::BurnDataMode, 1);
    EXPECT_EQ(Dec::MediaCapacity, 640000000.0);
    EXPECT_EQ(w.BurnDataContainer1(0).top(), PageInView);
    EXPECT_TRUE(w.loaded());
    EXPECT_TRUE(responder.unexpected().isEmpty()) << responder.unexpected().join(QLatin1Char('|')).toStdString();
}

TEST_F(Express, TheWindowHasNoFolderControlsAndTheRecorderListAtWindowLevel)
{
    make(AllFormats);
    FrmMain &w = start();
    EXPECT_EQ(w.find(QStringLiteral("lblDossier")), nullptr);
    EXPECT_EQ(w.find(QStringLiteral("lblGraveur")), nullptr);
    EXPECT_EQ(w.find(QStringLiteral("QorSuivant")), nullptr);
    EXPECT_EQ(w.find(QStringLiteral("QorFichiers")), nullptr);
    EXPECT_EQ(w.find(QStringLiteral("QorFermer")), nullptr);
    EXPECT_EQ(w.Label2(0).caption(), QStringLiteral("Choisir le format du disque"));
    EXPECT_EQ(w.QorvKnob2(3).caption(), QStringLiteral("Détecter le disque"));
    const double lefts[] = {590, 3145, 5715, 3145}, tops[] = {990, 990, 990, 3600};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.QorvKnob2(i).left(), lefts[i]) << i;
        EXPECT_EQ(w.QorvKnob2(i).top(), tops[i]) << i;
        EXPECT_EQ(w.QorvKnob2(i).width(), 2535) << i;
    }
    EXPECT_NE(&w.Combo1->container(), &w.RootContainer1(0));
    EXPECT_EQ(w.Combo1->left(), 7200);
    EXPECT_EQ(w.Combo1->top(), 90);
    EXPECT_EQ(w.Label1->left(), 6300);
}

TEST_F(Express, EveryControlInViewLiesInsideTheWindowOnEveryPage)
{
    make(AllFormats);
    FrmMain &w = start();
    EXPECT_EQ(testsupport::controlsOutside(w), QStringList()) << "disc-format page";
    w.NextButton->click();
    EXPECT_EQ(testsupport::controlsOutside(w), QStringList()) << "options page";
    w.PreviousButton->click();
    w.QorvKnob2(1).click();
    ASSERT_EQ(Dec::BurnDataMode, 1);
    for (const char *page : {"burn settings", "list", "burn"}) {
        EXPECT_EQ(testsupport::controlsOutside(w), QStringList()) << page;
        w.NextButton->click();
    }
}

struct Format {
    const char *name;
    int index;
    double capacity;
    const char *title;
    int16_t mediaType;
};

class ExpressFormat : public Express, public testing::WithParamInterface<Format> {};

// Each format prepares its disc and starts an empty list, whatever was listed before.
TEST_P(ExpressFormat, PreparesItsDiscAndEmptiesTheList)
{
    const Format &f = GetParam();
    make(AllFormats);
    FrmMain &w = start();
    w.QorvKnob2(2).click();
    addNotes();
    ASSERT_EQ(w.ListFile->listItems().count(), 1);
    ASSERT_EQ(Dec::SpaceUsedOnMedia, 1500);
    ASSERT_GT(gauge(), -1);
    w.QorvKnob1->click(); // back to the tab pages
    ASSERT_EQ(Dec::BurnDataMode, 0);

    w.QorvKnob2(f.index).click();
    EXPECT_TRUE(responder.messages().empty()); // no capacity check
    EXPECT_EQ(Dec::DiscType, f.index);
    EXPECT_EQ(Dec::MediaCapacity, f.capacity);
    EXPECT_EQ(Dec::MediaType, f.mediaType);
    EXPECT_EQ(w.Label3->caption(), QString::fromUtf8(f.title));
    EXPECT_EQ(w.SorlFrame1(f.index).left(), FrameInView);
    EXPECT_EQ(w.Label10->caption(), common::SizeTextMoGo(f.capacity));
    EXPECT_EQ(w.ListFile->listItems().count(), 0);
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 0);
    EXPECT_EQ(gauge(), 0);
    EXPECT_EQ(w.Label11->caption(), common::SizeText(1500.0)); // until the next item
    EXPECT_EQ(Dec::BurnDataMode, 1);
    EXPECT_EQ(w.BurnDataContainer1(0).top(), PageInView);
}

INSTANTIATE_TEST_SUITE_P(Express, ExpressFormat,
                         testing::Values(Format{"BluRay", 0, 25000000000.0, "Disque de données : Blue-Ray", 18},
                                         Format{"Dvd", 1, 4700000000.0, "Disque de données : DVD", 6},
                                         Format{"Cd", 2, 640000000.0, "Disque de données : CD", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Express, TheInsertedDiscIsDetectedAndStartsAnEmptyList)
{
    make(BlankDvd);
    FrmMain &w = start();
    w.QorvKnob2(1).click();
    addNotes();
    w.QorvKnob1->click();

    responder.answerMessage(rt::vbOK, InsertDisc);
    w.QorvKnob2(3).click();
    const double free = Dec::FreeSpaceOnMedia.toDouble();
    EXPECT_GT(free, 4e9);
    EXPECT_EQ(Dec::DiscType, Dec::Dvd);
    EXPECT_EQ(Dec::MediaType, 0);
    EXPECT_EQ(Dec::MediaCapacity, free);
    EXPECT_EQ(w.Label5->caption(), QStringLiteral("DVD+R - Place disponible : ") + common::SizeTextMoGo(free));
    EXPECT_EQ(w.Label10->caption(), common::SizeTextMoGo(free));
    EXPECT_EQ(w.ListFile->listItems().count(), 0);
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 0);
    EXPECT_EQ(Dec::BurnDataMode, 1);
    EXPECT_TRUE(responder.unexpected().isEmpty()) << responder.unexpected().join(QLatin1Char('|')).toStdString();
}

// The two stops of the detection keep the list.
TEST_F(Express, DecliningToInsertADiscLeavesTheListAsItWas)
{
    make(BlankDvd);
    FrmMain &w = start();
    w.QorvKnob2(1).click();
    addNotes();
    w.QorvKnob1->click();
    responder.answerMessage(rt::vbCancel, InsertDisc);
    w.QorvKnob2(3).click();
    EXPECT_EQ(Dec::MediaType, -1);
    EXPECT_EQ(Dec::BurnDataMode, 0);
    EXPECT_EQ(w.ListFile->listItems().count(), 1);
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1500);
}

TEST_F(Express, TheRecorderChoiceIsSavedUnderAmbriselAndChosenAgain)
{
    make(QStringLiteral("a vendor=ONE product=First paths=/media/a profiles=CD-R"));
    make(QStringLiteral("b vendor=TWO product=Second paths=/media/b profiles=CD-R,DVD+R"));
    const auto saved = [] {
        return platform::settings::GetSetting(QStringLiteral("Ambrisel"), QStringLiteral("Drive"), QStringLiteral("Default"));
    };
    FrmMain &w = start();
    EXPECT_EQ(w.Combo1->listIndex(), 0);
    EXPECT_TRUE(w.QorvKnob2(1).grey());
    w.Combo1->setListIndex(1);
    EXPECT_EQ(Dec::RecorderIndex, 1);
    EXPECT_EQ(saved(), QStringLiteral("TWO:Second (/media/b)"));
    EXPECT_EQ(platform::settings::GetSetting(QStringLiteral("Dunmarel"), QStringLiteral("Drive"), QStringLiteral("Default")),
              QString());
    EXPECT_FALSE(w.QorvKnob2(1).grey());
    EXPECT_TRUE(w.QorvKnob2(0).grey());

    window.reset();
    FrmMain &again = start();
    EXPECT_EQ(again.Combo1->listIndex(), 1);
    EXPECT_EQ(Dec::RecorderIndex, 1);
}

// The gauge is full for any list larger than 90 % of the disc, however large.
TEST_F(Express, TheGaugeShowsOneValueForEverySizeAboveTheDisc)
{
    make(AllFormats);
    FrmMain &w = start();
    w.QorvKnob2(2).click(); // 640 000 000 bytes shown at 90 %
    struct Case {
        double used;
        int32_t value;
    } cases[] = {{320000000.0, 45}, {711111112.0, 100}, {640000000.0, 90}, {640000000.0 * 50, 100},
                 {576000000.0, 81}, {640000000.0 * 1e9, 100}};
    for (const Case &c : cases) {
        w.ResetSpaceUsedOnMedia();
        w.CalcSpaceOnMedia(c.used);
        EXPECT_EQ(gauge(), c.value) << c.used;
    }
}

TEST_F(Express, AListIsBurntWithTheRevokelCancelWindowAndTheWindowStays)
{
    make(BlankDvd);
    FrmMain &w = start();
    w.QorvKnob2(1).click();
    w.NextButton->click();
    addNotes();
    w.NextButton->click();
    ASSERT_EQ(Dec::BurnDataStep, 2);
    bool cancelWindowSeen = false;
    w.LogTxtBox->textChanged.connect([&] {
        if (!cancelWindowSeen && w.LogTxtBox->text().endsWith(QStringLiteral("Gravure en cours...")))
            cancelWindowSeen = w.cancelWindowProcess() != 0 && !processEnded(w.cancelWindowProcess());
    });
    responder.answerMessage(rt::vbOK, InsertDisc);
    w.BurnButton(0).click();

    EXPECT_EQ(w.Label14->caption(), Succeeded);
    EXPECT_EQ(log().last(), Succeeded);
    EXPECT_TRUE(cancelWindowSeen);
    EXPECT_EQ(w.DDETool->linkTopic(), QStringLiteral("Revokel|Undo"));
    EXPECT_EQ(w.DDETool->text(), QStringLiteral("Quit"));
    EXPECT_TRUE(cancelWindowGone());
    EXPECT_EQ(platform::forms::Capture::holder(), 0);
    // Started with the empty design name, the disc takes a date-and-time name.
    EXPECT_FALSE(w.DiscName->text().isEmpty());
    QString tree;
    EXPECT_EQ(run(QStringLiteral("xorriso"), {QStringLiteral("-indev"), folder(QStringLiteral("dvd")) + QStringLiteral("/medium.img"),
                                              QStringLiteral("-find"), QStringLiteral("/"), QStringLiteral("-type"),
                                              QStringLiteral("f")},
                  &tree),
              0)
        << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("'/notes.txt'"))) << tree.toStdString();

    // After the burn the round button goes back to the tab pages; only there does it end.
    w.QorvKnob1->click();
    EXPECT_EQ(Dec::BurnDataMode, 0);
    EXPECT_TRUE(w.loaded());
    EXPECT_EQ(w.RootContainer1(0).top(), PageInView);
    w.QorvKnob1->click();
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(responder.unexpected().isEmpty()) << responder.unexpected().join(QLatin1Char('|')).toStdString();
}

} // namespace
