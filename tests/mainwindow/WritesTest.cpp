// Scenarios of the writes: an ISO image file burnt, a rewritable disc erased, the
// write's progress and both ways to stop it, against emulated recorders and with
// the real cancel-button program beside every write.
#include "DdeTesting.h"
#include "WriteScenarioFixture.h"

#include "mainwindow/FrmMain.h"

#include "progressbars/Qorv7Bar.h"

#include "common/Dec.h"
#include "common/IMAPI_2.h"

#include "platform/dde/DdeClientLink.h"
#include "platform/dde/FormLinks.h"
#include "platform/forms/Capture.h"
#include "platform/runtime/App.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <memory>

// Texts as texts in failure messages.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

using namespace mainwindow;
namespace Dec = common::Dec;
namespace rt = platform::runtime;
using platform::discmaster::DataWriterProgress;

namespace {

const QString BlankDvd = QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R,DVD+RW "
                                        "medium=DVD+R medium-speeds=2770,5540");
const QString InsertDisc = QStringLiteral("Merci de mettre");
const QString NewMedium = QStringLiteral("Voulez-vous réintroduire un nouveau média ?");
const QString Succeeded = QStringLiteral("Gravure effectuée avec succès.");
const QString EraseWarning = QStringLiteral("ATTENTION : Vous allez effacer");
const QString EraseFull = QStringLiteral("effacement complet");
const QString EraseFailed = QStringLiteral("Erreur au cours de la procédure d'effacement !");

class Writes : public WriteScenarioFixture {
protected:
    Writes() : WriteScenarioFixture(dunmarelBuild())
    {
        writeFile(QStringLiteral("folder/notes.txt"), QByteArray(1500, 'x'));
        writeFile(QStringLiteral("folder/Photos/ete.txt"), QByteArray(70000, 'e'));
    }

    FrmMain &start()
    {
        return startWith({scratch(QStringLiteral("folder")), QStringLiteral("-n"), QStringLiteral("Mon disque")});
    }

    QStringList log() const { return window->LogTxtBox->text().split(QStringLiteral("\r\n")); }

    // An ISO image of a few hundred sectors, made by an independent tool.
    QString makeIso()
    {
        writeFile(QStringLiteral("isotree/docs/lettre.txt"), QByteArray(300000, 'l'));
        writeFile(QStringLiteral("isotree/photo.bin"), QByteArray(400000, 'p'));
        const QString iso = scratch(QStringLiteral("image.iso"));
        EXPECT_EQ(run(QStringLiteral("genisoimage"),
                      {QStringLiteral("-quiet"), QStringLiteral("-J"), QStringLiteral("-o"), iso,
                       scratch(QStringLiteral("isotree"))}),
                  0);
        return iso;
    }

    // Burns `iso` with the ISO burn, the recorder asking for the disc once.
    void burnIso(const QString &iso)
    {
        responder.answerFileDialog(QStringList{iso});
        responder.answerMessage(rt::vbOK, InsertDisc);
        window->BurnISO->click();
    }

    // Runs `action` once, right after the window logged `line` (as a user reacting to it).
    void whenLogged(const QString &line, std::function<void()> action)
    {
        // The signal calls a copy of its slot: what it remembers lives outside.
        const auto done = std::make_shared<bool>(false);
        window->LogTxtBox->textChanged.connect([this, line, action = std::move(action), done] {
            if (!*done && window->LogTxtBox->text().endsWith(line)) {
                *done = true;
                QTimer::singleShot(0, action);
            }
        });
    }

    // The user presses the cancel window's button; returns once the main window saw it.
    void pressCancelWindow()
    {
        trial.setLinkMode(0);
        trial.setLinkTopic(QStringLiteral("Haltrix|Undo"));
        trial.setLinkItem(QStringLiteral("Essai"));
        trial.setLinkMode(1);
        trial.linkPoke(QStringLiteral("[Click]"));
        EXPECT_TRUE(ddetesting::pumpUntil([this] { return window->DDETool->text() == QLatin1String("Undo"); }));
    }

    // Whether no cancel window answers any more.
    bool cancelWindowGone()
    {
        platform::dde::DdeClientLink probe;
        probe.setLinkTopic(QStringLiteral("Haltrix|Undo"));
        probe.setLinkItem(QStringLiteral("Commande"));
        probe.setLinkTimeout(1);
        return ddetesting::pumpUntil([&] { return !rt::ignoreFailure([&] { probe.setLinkMode(1); probe.setLinkMode(0); }); },
                                     200);
    }

    // Whether another client can take the recorder now.
    bool recorderFree()
    {
        return errorOf([] {
                   auto recorder = recorderAt(0);
                   recorder->AcquireExclusiveAccess(false, QStringLiteral("essai"));
                   recorder->ReleaseExclusiveAccess();
               }) == 0;
    }

    QByteArray mediumBytes(qint64 size) const
    {
        QFile image(folder(QStringLiteral("dvd")) + QStringLiteral("/medium.img"));
        EXPECT_TRUE(image.open(QIODevice::ReadOnly));
        return image.read(size);
    }
    QString mediumState() { return savedMedium(QStringLiteral("dvd")).value(QStringLiteral("state")).toString(); }

    // Detects the inserted disc and moves on to the burn page.
    void toBurnPage()
    {
        responder.answerMessage(rt::vbOK, InsertDisc);
        window->QorvKnob2(3).click();
        ASSERT_EQ(Dec::BurnDataMode, 1);
        window->QorSuivant->click();
    }
    // Presses "Graver", the recorder asking for the disc once.
    void burn()
    {
        responder.answerMessage(rt::vbOK, InsertDisc);
        window->BurnButton(0).click();
    }
    // Whether `lines` appear in the log in this order (others may lie between).
    ::testing::AssertionResult loggedInOrder(const QStringList &lines) const
    {
        const QStringList all = log();
        qsizetype at = 0;
        for (const QString &line : lines) {
            const qsizetype found = all.indexOf(line, at);
            if (found < 0)
                return ::testing::AssertionFailure() << "missing in order: " << line.toStdString() << "\nlog:\n"
                                                     << window->LogTxtBox->text().toStdString();
            at = found + 1;
        }
        return ::testing::AssertionSuccess();
    }
    QString medium() const { return folder(QStringLiteral("dvd")) + QStringLiteral("/medium.img"); }
    QString tray() const
    {
        QFile file(folder(QStringLiteral("dvd")) + QStringLiteral("/state.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("tray")).toString();
    }

    platform::dde::FormLinks links;
    platform::dde::DdeClientLink trial;
};

// --- burning an ISO image file ---------------------------------------------

TEST_F(Writes, AnIsoFileIsBurntByteForByteWithTheCancelWindowBeside)
{
    make(BlankDvd);
    const QString iso = makeIso();
    FrmMain &w = start();
    burnIso(iso);

    EXPECT_EQ(w.Label14->caption(), Succeeded);
    EXPECT_EQ(log(), (QStringList{QStringLiteral("Initialisation..."), QStringLiteral("Initialisation du graveur..."),
                                  QStringLiteral("Chargement du fichie ISO...."),
                                  QStringLiteral("Vitesse de gravure retenue : Vitesse maximum"),
                                  QStringLiteral("Vérification du média... "), QStringLiteral("Initialisation du graveur... "),
                                  QStringLiteral("Calibration de la puissance du laser... "),
                                  QStringLiteral("Gravure en cours..."),
                                  QStringLiteral("Ecriture des pistes d'entrée-sortie... "),
                                  QStringLiteral("Gravure terminée."), Succeeded}));
    EXPECT_EQ(w.BurnDataContainer1(2).top(), PageInView);
    EXPECT_EQ(w.RootContainer1(3).top(), PageParked);
    EXPECT_FALSE(w.BurnButton(2).visible());
    EXPECT_FALSE(w.dataWriter1);

    QFile source(iso);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    EXPECT_EQ(mediumBytes(bytes.size()), bytes);
    QString listing;
    EXPECT_EQ(run(QStringLiteral("7z"), {QStringLiteral("l"), folder(QStringLiteral("dvd")) + QStringLiteral("/medium.img")},
                  &listing),
              0);
    EXPECT_TRUE(listing.contains(QStringLiteral("lettre.txt"))) << listing.toStdString();
    EXPECT_EQ(mediumState(), QStringLiteral("appendable"));
    EXPECT_EQ(savedMedium(QStringLiteral("dvd")).isEmpty(), false);

    EXPECT_EQ(w.DDETool->text(), QStringLiteral("Quit"));
    EXPECT_TRUE(cancelWindowGone());
    EXPECT_TRUE(recorderFree());
    EXPECT_EQ(platform::forms::Capture::holder(), 0);
    EXPECT_TRUE(responder.unexpected().isEmpty()) << responder.unexpected().join(QLatin1Char('|')).toStdString();
}

TEST_F(Writes, StoppingTheIsoBurnFromEitherButtonLogsNoErrorAndFreesTheRecorder)
{
    for (const bool fromCancelWindow : {false, true}) {
        SCOPED_TRACE(fromCancelWindow ? "cancel window" : "Annuler");
        make(BlankDvd);
        const QString iso = makeIso();
        FrmMain &w = start();
        whenLogged(QStringLiteral("Gravure en cours..."), [&] {
            if (fromCancelWindow)
                pressCancelWindow();
            else
                w.BurnButton(2).click();
        });
        burnIso(iso);

        const QStringList lines = log();
        EXPECT_EQ(lines.last(), QStringLiteral("Annulation de la gravure par l'utilisateur"));
        EXPECT_EQ(lines.contains(QStringLiteral("Interruption du processus de gravure...")), !fromCancelWindow);
        EXPECT_FALSE(lines.contains(QStringLiteral("Une erreur est survenue : ")));
        EXPECT_FALSE(lines.contains(Succeeded));
        EXPECT_TRUE(Dec::CancelRequested);
        EXPECT_EQ(w.DDETool->text(), QStringLiteral("Quit"));
        EXPECT_TRUE(cancelWindowGone());
        EXPECT_TRUE(recorderFree());
        EXPECT_EQ(platform::forms::Capture::holder(), 0);
        window.reset();
    }
}

TEST_F(Writes, AfterAStoppedWriteTheNextOneShowsItsProgressAndEnds)
{
    // Each burn's closing of the tray brings a new blank disc.
    make(BlankDvd + QStringLiteral(" then medium=DVD+R then medium=DVD+R"));
    const QString iso = makeIso();
    FrmMain &w = start();
    whenLogged(QStringLiteral("Gravure en cours..."), [&] { w.BurnButton(2).click(); });
    burnIso(iso);
    ASSERT_EQ(log().last(), QStringLiteral("Annulation de la gravure par l'utilisateur"));

    burnIso(iso);
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("Gravure en cours...")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Annulation de la gravure par l'utilisateur")));
    EXPECT_EQ(lines.last(), Succeeded);
    EXPECT_EQ(w.Qorv7ProgressBar1->getProperty(qorv7bar::dispidValue).toLong(), 100);
}

TEST_F(Writes, AMissingCancelButtonProgramFailsTheBurnBeforeAnythingIsWritten)
{
    make(BlankDvd);
    const QString iso = makeIso();
    FrmMain &w = start();
    w.ProgramFolder = scratch(QStringLiteral("elsewhere"));
    burnIso(iso);

    const QStringList lines = log();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("Une erreur est survenue : "));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("            ")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" (Erreur n° 53) "))) << lines.last().toStdString();
    EXPECT_EQ(mediumState(), QStringLiteral("blank"));
    EXPECT_TRUE(recorderFree());
    EXPECT_EQ(platform::forms::Capture::holder(), 0);
}

TEST_F(Writes, ANonBlankDiscIsRefusedUntilABlankOneIsInserted)
{
    make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R state=appendable "
                        "then medium=DVD+R state=appendable then medium=DVD+R"));
    const QString iso = makeIso();
    FrmMain &w = start();
    responder.answerFileDialog(QStringList{iso});
    responder.answerMessage(rt::vbOK, InsertDisc);
    responder.answerMessage(rt::vbYes, NewMedium);
    responder.answerMessage(rt::vbOK, InsertDisc);
    w.BurnISO->click();

    const QString refusal =
        QStringLiteral("Le graveur est vide ou bien le média n'est pas vierge ou est incompatible à la gravure.");
    const QStringList lines = log();
    const qsizetype at = lines.indexOf(refusal);
    ASSERT_GE(at, 0) << w.LogTxtBox->text().toStdString();
    EXPECT_EQ(lines.at(at + 1), QStringLiteral("Abandon !"));
    EXPECT_EQ(lines.last(), Succeeded);
    EXPECT_EQ(Dec::MediaType, -1);
    EXPECT_EQ(responder.pendingAnswers(), 0u);
}

TEST_F(Writes, AnIsoFileLargerThanTheDiscIsRefusedAndNoEndsQuietly)
{
    make(QStringLiteral("dvd vendor=ACME product=CDW paths=/media/cd profiles=CD-R medium=CD-R"));
    QFile large(scratch(QStringLiteral("large.iso")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64(900) * 1000 * 1000)); // sparse
    large.close();
    const QString iso = large.fileName();
    FrmMain &w = start();
    responder.answerFileDialog(QStringList{iso});
    responder.answerMessage(rt::vbOK, InsertDisc);
    responder.answerMessage(rt::vbNo, NewMedium);
    w.BurnISO->click();

    const QString refusal = QStringLiteral("La place disponible sur le média n'est pas suffisante pour votre projet.");
    EXPECT_EQ(log().mid(log().size() - 2), (QStringList{refusal, QStringLiteral("Abandon !")}));
    EXPECT_EQ(w.Label14->caption(), refusal);
    EXPECT_EQ(mediumState(), QStringLiteral("blank"));
}

TEST_F(Writes, TheIsoBurnEndsAtOnceWithoutAFileAndStopsWithoutARecorder)
{
    make(BlankDvd);
    FrmMain &w = start();
    const double optionsTop = w.RootContainer1(3).top();
    responder.answerFileDialog(std::nullopt);
    w.BurnISO->click();
    EXPECT_EQ(w.RootContainer1(3).top(), optionsTop);
    EXPECT_TRUE(w.LogTxtBox->text().isEmpty());

    w.Combo1->setListIndex(-1);
    responder.answerFileDialog(QStringList{makeIso()});
    w.BurnISO->click();
    EXPECT_EQ(w.BurnDataContainer1(2).top(), PageInView);
    EXPECT_EQ(log(), QStringList{QStringLiteral("Gravure interrompue par l'utilisateur.")});
    EXPECT_EQ(w.Label14->caption(), QStringLiteral("Gravure interrompue par l'utilisateur."));
    EXPECT_FALSE(w.BurnButton(2).visible());
}

TEST_F(Writes, WhileAWriteRunsTheWindowStaysAndNoOtherOperationStarts)
{
    make(BlankDvd);
    const QString iso = makeIso();
    FrmMain &w = start();
    bool stayed = false;
    whenLogged(QStringLiteral("Gravure en cours..."), [&] {
        w.QorvKnob1->click();
        w.BurnISO->click();
        w.EraseDiscbutton->click();
        w.QorvKnob2(3).click();
        w.QorvKnob3->click();
        w.QorvKnob4->click();
        stayed = !w.unload() && w.loaded();
    });
    burnIso(iso);

    EXPECT_TRUE(stayed);
    EXPECT_EQ(log().last(), Succeeded);
    EXPECT_EQ(responder.fileDialogs().size(), 1u); // only the burn's own choice
    EXPECT_TRUE(responder.unexpected().isEmpty()) << responder.unexpected().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.unload()); // and once it has ended the window closes again
}

// --- burning a data disc ---------------------------------------------------

TEST_F(Writes, AFolderIsBurntToABlankDvdAndReadBackByIndependentReaders)
{
    make(BlankDvd);
    FrmMain &w = start();
    toBurnPage();
    burn();

    EXPECT_TRUE(loggedInOrder({QStringLiteral("Connection au graveur..."), QStringLiteral("Initialisation du graveur..."),
                               QStringLiteral("Début de lecture des fichiers...."), QStringLiteral("Lecture des fichiers terminée"),
                               QStringLiteral("Création de l'image disque...."), QStringLiteral("         Veuillez patienter......."),
                               QStringLiteral("Création de l'image disque réalisée avec succès..."),
                               QStringLiteral("Média présent dans le lecteur : DVD+R"),
                               QStringLiteral("Vérification du média... "), QStringLiteral("Gravure en cours..."),
                               QStringLiteral("Gravure terminée."), Succeeded}));
    const QStringList lines = log();
    EXPECT_EQ(lines.first(), QStringLiteral("Connection au graveur..."));
    EXPECT_EQ(lines.last(), Succeeded);
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("Le titre du disque est : Mon disque    (")));
    const qsizetype speed = lines.indexOf(QStringLiteral("Média présent dans le lecteur : DVD+R")) + 1;
    EXPECT_TRUE(lines.at(speed).startsWith(QStringLiteral("Vitesse de gravure retenue : ")));
    EXPECT_TRUE(lines.at(speed).endsWith(QStringLiteral("x (Sélection utilisateur : ") + w.Combo2(2).text() +
                                         QStringLiteral(") ")))
        << lines.at(speed).toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Une erreur est survenue : ")));
    EXPECT_TRUE(Dec::BurnSucceeded);
    EXPECT_EQ(w.Label14->caption(), Succeeded);
    EXPECT_TRUE(w.BurnButton(0).visible());
    EXPECT_FALSE(w.BurnButton(2).visible());

    EXPECT_EQ(tray(), QStringLiteral("open")); // ejected
    QString tree;
    EXPECT_EQ(run(QStringLiteral("xorriso"), {QStringLiteral("-indev"), medium(), QStringLiteral("-find"), QStringLiteral("/"),
                                              QStringLiteral("-type"), QStringLiteral("f")},
                  &tree),
              0)
        << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("'/notes.txt'"))) << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("'/Photos/ete.txt'"))) << tree.toStdString();
    QString listing;
    EXPECT_EQ(run(QStringLiteral("7z"), {QStringLiteral("l"), medium()}, &listing), 0);
    EXPECT_TRUE(listing.contains(QStringLiteral("Photos/ete.txt"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("notes.txt")));

    EXPECT_EQ(w.DDETool->text(), QStringLiteral("Quit"));
    EXPECT_TRUE(cancelWindowGone());
    EXPECT_TRUE(recorderFree());
    EXPECT_EQ(platform::forms::Capture::holder(), 0);
    EXPECT_TRUE(responder.unexpected().isEmpty()) << responder.unexpected().join(QLatin1Char('|')).toStdString();
}

TEST_F(Writes, TheSpeedIsTheFastestListedOneNotAboveTheUsersChoice)
{
    // DVD speeds of 16x, 8x and 4x (675 sectors a second make 1x).
    make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=DVD+R medium=DVD+R "
                        "medium-speeds=10800,5400,2700"));
    FrmMain &w = start();
    toBurnPage();
    int eight = -1;
    for (int i = 0; i < w.Combo2(2).listCount(); ++i)
        if (w.Combo2(2).list(i) == QLatin1String("8x"))
            eight = i;
    ASSERT_GE(eight, 0);
    w.Combo2(2).setListIndex(eight);
    burn();

    EXPECT_TRUE(log().contains(QStringLiteral("Vitesse de gravure retenue : 8x (Sélection utilisateur : 8x) ")))
        << w.LogTxtBox->text().toStdString();
    EXPECT_EQ(log().last(), Succeeded);
}

TEST_F(Writes, OnlyPasDeMultisessionClosesTheDisc)
{
    for (const int option : {0, 1, 2}) {
        SCOPED_TRACE(option);
        make(BlankDvd);
        FrmMain &w = start();
        toBurnPage();
        w.MultiSession(option).dispatchSet(platform::outside::dispidOptionValue, rt::Variant(int32_t(1)));
        burn();
        ASSERT_EQ(log().last(), Succeeded);
        EXPECT_EQ(mediumState(), option == 2 ? QStringLiteral("closed") : QStringLiteral("appendable"));
        window.reset();
    }
}

TEST_F(Writes, ACdInsertedWhenADvdWasAskedIsRefusedUntilTheDvdIsBack)
{
    // The tray's closings bring: the detected DVD, then a CD, then the DVD again.
    make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R "
                        "then medium=DVD+R then medium=CD-R then medium=DVD+R"));
    FrmMain &w = start();
    toBurnPage();
    const QString refusal =
        QStringLiteral("Le média inséré (CD-R) est différent du média demandé (DVD-R ou RW) !");
    responder.answerMessage(rt::vbOK, InsertDisc);
    responder.answerMessage(rt::vbYes, refusal);
    // The next pass does not ask for a disc: the CD is still in.
    responder.answerMessage(rt::vbYes, refusal);
    responder.answerMessage(rt::vbOK, InsertDisc);
    w.BurnButton(0).click();

    EXPECT_TRUE(loggedInOrder({QStringLiteral("Média présent dans le lecteur : CD-R"), refusal, QStringLiteral("Abandon !"),
                               QStringLiteral("Média présent dans le lecteur : CD-R"), refusal, QStringLiteral("Abandon !"),
                               QStringLiteral("Média présent dans le lecteur : DVD+R"), Succeeded}));
    const auto &asked = responder.messages();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[2].title, QStringLiteral("Média non compatible ou invalide"));
    EXPECT_EQ(asked[2].prompt, refusal + QStringLiteral("\r\n\r\nVoulez-vois réintroduire un nouveau média ?"));
    EXPECT_EQ(asked[2].style, rt::vbYesNo | rt::vbQuestion);
    EXPECT_EQ(responder.pendingAnswers(), 0u);
}

TEST_F(Writes, ADiscThatCannotTakeTheBurnIsRefusedAndNoEndsWithoutALine)
{
    // An appendable disc holds a first session; "too small" leaves it five blocks.
    const QString iso = makeIso();
    const QString session = QStringLiteral("medium=DVD+R data=") + iso;
    const QString nearlyFull = session + QStringLiteral(" capacity=%1").arg(QFileInfo(iso).size() / 2048 + 5);
    const struct {
        const char *name;
        QString second; // what the burn's closing of the tray brings
        const char *refusal;
        const char *question;
    } cases[] = {
        {"non-blank", session, "Le média n'est pas vierge.", "Voulez-vois"},
        {"too small", nearlyFull, "La place disponible sur le média n'est pas suffisante pour votre projet.",
         "Voulez-vois"},
        {"empty", QStringLiteral("medium=none"), "Le graveur est vide ou le média est incompatible à la gravure.",
         "Voulez-vous"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R then "
                            "medium=DVD+R then ") +
             c.second);
        FrmMain &w = start();
        toBurnPage();
        const QString refusal = QString::fromUtf8(c.refusal);
        responder.answerMessage(rt::vbOK, InsertDisc);
        responder.answerMessage(rt::vbNo, refusal + QStringLiteral("\r\n\r\n") + QString::fromUtf8(c.question));
        w.BurnButton(0).click();

        const QStringList lines = log();
        EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{refusal, QStringLiteral("Abandon !")}));
        EXPECT_EQ(w.Label14->caption(), refusal);
        EXPECT_TRUE(w.BurnButton(0).visible());
        EXPECT_FALSE(w.BurnButton(2).visible());
        EXPECT_EQ(w.Frame3DWait->top(), WaitParked);
        EXPECT_FALSE(Dec::BurnSucceeded);
        EXPECT_EQ(responder.pendingAnswers(), 0u);
        window.reset();
    }
    EXPECT_EQ(Dec::MediaType, -1); // after the empty recorder
}

TEST_F(Writes, StoppingTheDataBurnFromEitherButtonLogsNoError)
{
    for (const bool fromCancelWindow : {false, true}) {
        SCOPED_TRACE(fromCancelWindow ? "cancel window" : "Annuler");
        make(BlankDvd);
        FrmMain &w = start();
        toBurnPage();
        whenLogged(QStringLiteral("Gravure en cours..."), [&] {
            if (fromCancelWindow)
                pressCancelWindow();
            else
                w.BurnButton(2).click();
        });
        burn();

        const QStringList lines = log();
        EXPECT_EQ(lines.last(), QStringLiteral("Annulation de la gravure par l'utilisateur"));
        EXPECT_FALSE(lines.contains(QStringLiteral("Une erreur est survenue : ")));
        EXPECT_FALSE(Dec::BurnSucceeded);
        EXPECT_TRUE(w.BurnButton(0).visible());
        EXPECT_FALSE(w.BurnButton(2).visible());
        EXPECT_EQ(w.DDETool->text(), QStringLiteral("Quit"));
        EXPECT_TRUE(cancelWindowGone());
        EXPECT_TRUE(recorderFree());
        EXPECT_EQ(platform::forms::Capture::holder(), 0);
        window.reset();
    }
}

TEST_F(Writes, WithoutTheCancelButtonProgramTheDataBurnFailsAndTheDiscStaysBlank)
{
    make(BlankDvd);
    FrmMain &w = start();
    w.ProgramFolder = scratch(QStringLiteral("elsewhere"));
    toBurnPage();
    burn();

    const QStringList lines = log();
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("Une erreur est survenue : "));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" (Erreur n° 53) "))) << lines.last().toStdString();
    EXPECT_EQ(mediumState(), QStringLiteral("blank"));
    EXPECT_EQ(platform::forms::Capture::holder(), 0);
    EXPECT_TRUE(w.BurnButton(0).visible());
}

TEST_F(Writes, AnEmptyListIsRefusedWithItsSixLines)
{
    make(BlankDvd);
    FrmMain &w = start();
    toBurnPage();
    w.ListFile->listItems().clear();
    int beeps = 0;
    rt::setBeepHook([&] { ++beeps; });
    w.BurnButton(0).click();
    rt::setBeepHook({});

    const QString stars(52, QLatin1Char('*'));
    EXPECT_EQ(log(), (QStringList{QStringLiteral(" "), QStringLiteral("Aucun fichier n'a été sélectionné pour la gravure !"),
                                  QStringLiteral(" "), stars, QStringLiteral("     GRAVURE ABANDONNÉE"), stars,
                                  QStringLiteral("Gravure interrompue par l'utilisateur.")}));
    EXPECT_EQ(beeps, 1);
}

TEST_F(Writes, TheListIsSavedAsAnIsoImageFile)
{
    make(BlankDvd);
    FrmMain &w = start();
    toBurnPage();
    const QString iso = scratch(QStringLiteral("saved.iso"));
    responder.answerFileDialog(QStringList{iso});
    w.BurnButton(1).click();

    EXPECT_EQ(log().last(), QStringLiteral("           ") + iso);
    EXPECT_EQ(log().first(), QStringLiteral("Initialisation..."));
    QString tree;
    EXPECT_EQ(run(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-find"), QStringLiteral("/Photos")},
                  &tree),
              0);
    EXPECT_TRUE(tree.contains(QStringLiteral("'/Photos/ete.txt'"))) << tree.toStdString();
    EXPECT_EQ(mediumState(), QStringLiteral("blank"));
    EXPECT_FALSE(Dec::BurnSucceeded);
}

// --- write progress --------------------------------------------------------

TEST_F(Writes, EveryWriteActionHasItsLogLine)
{
    make(BlankDvd);
    FrmMain &w = start();
    w.LogTxtBox->setText({});
    const struct {
        int32_t action;
        QStringList lines;
    } cases[] = {
        {0, {QStringLiteral("Vérification du média... ")}},
        {1, {QStringLiteral("Formatage du media... ")}},
        {2, {QStringLiteral("Initialisation du graveur... ")}},
        {3, {QStringLiteral("Calibration de la puissance du laser... ")}},
        {4, {QStringLiteral("Gravure en cours...")}},
        {4, {}},
        {5, {QStringLiteral("Ecriture des pistes d'entrée-sortie... ")}},
        {6, {QStringLiteral("Gravure terminée.")}},
        {7, {QStringLiteral("Vérification des données."), QStringLiteral("         Veuillez patienter.......")}},
        {7, {QStringLiteral("Vérification des données."), QStringLiteral("         Veuillez patienter.......")}},
        {4, {QStringLiteral("Gravure en cours...")}},
        {9, {QStringLiteral("Action inconnue: 9")}},
    };
    QStringList expected;
    for (const auto &c : cases) {
        w.dataWriter1_Update(nullptr, DataWriterProgress{.CurrentAction = c.action, .StartLba = 0, .SectorCount = 1000,
                                                         .LastWrittenLba = 250});
        expected += c.lines;
        EXPECT_EQ(log(), expected) << "action " << c.action;
    }
    EXPECT_EQ(w.Label14->caption(), QStringLiteral("Gravure en cours...\r\nProgression :  25,00%  "));
    EXPECT_EQ(w.Qorv7ProgressBar1->getProperty(qorv7bar::dispidValue).toLong(), 25);
}

TEST_F(Writes, AWritingEventWithoutSectorsLeavesTheBarAndDividesByNothing)
{
    make(BlankDvd);
    FrmMain &w = start();
    w.dataWriter1_Update(nullptr, DataWriterProgress{.CurrentAction = 4, .StartLba = 0, .SectorCount = 1000,
                                                     .LastWrittenLba = 400});
    w.dataWriter1_Update(nullptr, DataWriterProgress{.CurrentAction = 4, .StartLba = 0, .SectorCount = 0,
                                                     .LastWrittenLba = 0});
    EXPECT_EQ(w.Label14->caption(), QStringLiteral("Gravure en cours...\r\nProgression :  0,00%  "));
    EXPECT_EQ(w.Qorv7ProgressBar1->getProperty(qorv7bar::dispidValue).toLong(), 40);
}

// --- erasing ---------------------------------------------------------------

TEST_F(Writes, ARewritableDiscIsErasedQuicklyOrFully)
{
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "quick");
        make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=DVD+R,DVD+RW medium=DVD+RW "
                            "state=closed"));
        FrmMain &w = start();
        responder.answerMessage(rt::vbYes, EraseWarning);
        responder.answerMessage(rt::vbOK, QStringLiteral("Merci de mettre le média à effacer"));
        responder.answerMessage(full ? rt::vbYes : rt::vbNo, EraseFull);
        w.EraseDiscbutton->click();

        EXPECT_EQ(w.lblErase->caption(), QStringLiteral("Effacement réussi"));
        EXPECT_TRUE(w.lblErase->visible());
        ASSERT_TRUE(w.DataEraser);
        EXPECT_EQ(w.DataEraser->FullErase(), full);
        EXPECT_EQ(mediumState(), QStringLiteral("blank"));
        EXPECT_TRUE(recorderFree());
        EXPECT_EQ(platform::forms::Capture::holder(), 0);
        EXPECT_TRUE(w.LogTxtBox->text().isEmpty()); // nothing goes to the burn log
        const auto &asked = responder.messages();
        ASSERT_EQ(asked.size(), 3u);
        EXPECT_EQ(asked[0].style, 52);
        EXPECT_EQ(asked[0].title, QStringLiteral("Effacement d'un média réinscriptible"));
        EXPECT_EQ(asked[1].style, 64);
        EXPECT_EQ(asked[2].style, 36);
        window.reset();
        responder = rt::ScriptedResponder();
    }
}

TEST_F(Writes, AWriteOnceDiscIsNotErasedAndTheRecorderIsGivenBack)
{
    make(BlankDvd);
    FrmMain &w = start();
    responder.answerMessage(rt::vbYes, EraseWarning);
    responder.answerMessage(rt::vbOK, QStringLiteral("Merci de mettre le média à effacer"));
    responder.answerMessage(rt::vbNo, EraseFull);
    w.EraseDiscbutton->click();

    EXPECT_EQ(w.lblErase->caption(), EraseFailed);
    EXPECT_TRUE(w.lblErase->visible());
    EXPECT_EQ(mediumState(), QStringLiteral("blank"));
    EXPECT_TRUE(recorderFree());
    EXPECT_EQ(platform::forms::Capture::holder(), 0);
}

TEST_F(Writes, AnEraseFailingBeforeTheLabelShowedStillShowsItsText)
{
    make(BlankDvd);
    FrmMain &w = start();
    w.Combo1->setListIndex(-1);
    responder.answerMessage(rt::vbYes, EraseWarning);
    w.EraseDiscbutton->click();
    EXPECT_EQ(w.lblErase->caption(), EraseFailed);
    EXPECT_TRUE(w.lblErase->visible());
    EXPECT_EQ(responder.messages().size(), 1u);
}

TEST_F(Writes, AnsweringNoToTheEraseWarningChangesNothing)
{
    make(BlankDvd);
    FrmMain &w = start();
    responder.answerMessage(rt::vbNo, EraseWarning);
    w.EraseDiscbutton->click();
    EXPECT_FALSE(w.lblErase->visible());
    EXPECT_FALSE(w.DataEraser);
}

TEST_F(Writes, AnEraseShowsTheTimesAsItGoes)
{
    make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=DVD+R,DVD+RW medium=DVD+RW state=closed"));
    FrmMain &w = start();
    w.DataEraser_Update(nullptr, 12, 90);
    EXPECT_EQ(w.lblErase->caption(), QStringLiteral("Temps écoulé / Temps Total Total : 12 sec. / 90 sec."));
}

} // namespace
