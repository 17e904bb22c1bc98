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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <sys/stat.h>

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
    Writes() : WriteScenarioFixture(dunmarel())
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

    // The cancel window's item turns "Undo", as its button makes it (the button
    // itself is pressed through the X server in the cancel window's own tests);
    // returns once the main window saw it.
    void pressCancelWindow()
    {
        trial.setLinkMode(0);
        trial.setLinkTopic(QStringLiteral("Haltrix|Undo"));
        trial.setLinkItem(QStringLiteral("Commande"));
        trial.setLinkProcess(window->cancelWindowProcess());
        trial.setLinkMode(1);
        trial.linkPoke(QStringLiteral("Undo"));
        EXPECT_TRUE(ddetesting::pumpUntil([this] { return window->DDETool->text() == QLatin1String("Undo"); }));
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
        folderWindow().QorSuivant->click();
    }
    // Presses "Graver" after a detection: the detected disc is taken as it is, nobody
    // is asked for a disc (a question would fail the test).
    void burn() { window->BurnButton(0).click(); }
    // The user puts the next disc of the queue in without being asked, as with the drive's own button.
    void swapDisc()
    {
        const auto recorder = recorderAt(0);
        recorder->EjectMedia();
        recorder->CloseTray();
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

// Another cancel window of the same user, started by hand before the burn: the
// burn links to its own window only, and the stray one never hears its "Quit".
TEST_F(Writes, AStrayCancelWindowOfTheSameUserIsNeitherLinkedNorToldToQuit)
{
    QProcess stray;
    stray.setProcessChannelMode(QProcess::ForwardedChannels);
    stray.start(rt::App::path() + QStringLiteral("/System/Haltrix.sys"), {});
    ASSERT_TRUE(stray.waitForStarted());
    platform::dde::DdeClientLink strayLink;
    QStringList strayReceived;
    strayLink.setOnData([&](const QString &text) { strayReceived << text; });
    strayLink.setLinkTopic(QStringLiteral("Haltrix|Undo"));
    strayLink.setLinkItem(QStringLiteral("Commande"));
    strayLink.setLinkProcess(stray.processId());
    strayLink.setLinkMode(1);

    // Each burn's closing of the tray brings a new blank disc.
    make(BlankDvd + QStringLiteral(" then medium=DVD+R then medium=DVD+R"));
    const QString iso = makeIso();
    FrmMain &w = start();
    burnIso(iso); // to its end
    ASSERT_EQ(log().last(), Succeeded);
    whenLogged(QStringLiteral("Gravure en cours..."), [&] { pressCancelWindow(); });
    burnIso(iso); // stopped from its own cancel window
    ASSERT_EQ(log().last(), QStringLiteral("Annulation de la gravure par l'utilisateur"));

    EXPECT_EQ(cancelWindows.size(), 2u);
    EXPECT_FALSE(cancelWindows.count(stray.processId()));
    EXPECT_TRUE(cancelWindowGone());
    ddetesting::pumpUntil(strayLink, [] { return false; }, 20);
    EXPECT_EQ(stray.state(), QProcess::Running);
    EXPECT_EQ(strayReceived, QStringList{QString()}) << strayReceived.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.DDETool->text(), QStringLiteral("Quit"));
    strayLink.linkPoke(QStringLiteral("Quit"));
    EXPECT_TRUE(stray.waitForFinished(5000));
}

// A cancel window that starts but cannot be linked to: the burn ends it, fails
// before anything is written and says why in its log.
TEST_F(Writes, ACancelWindowThatCannotBeLinkedIsEndedAndTheBurnFailsSayingWhy)
{
    const QString started = scratch(QStringLiteral("started"));
    const struct {
        const char *name;
        QString program;
        const char *said;
    } cases[] = {
        {"never answers", QStringLiteral("echo $$ > '%1'; exec sleep 600").arg(started), "ne répond pas"},
        {"ends saying why",
         QStringLiteral("echo $$ > '%1'; echo 'Haltrix: Aucun dossier privé' >&2; exit 1").arg(started),
         "s'est arrêtée (processus"},
    };
    clock.setIdleStep(1.0); // the link's wait passes in a few rounds
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        make(BlankDvd);
        const QString iso = makeIso();
        const QString program = writeFile(QStringLiteral("stand-in/System/Haltrix.sys"),
                                          (QStringLiteral("#!/bin/sh\n") + test.program + QLatin1Char('\n')).toUtf8());
        ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
        QFile::remove(started);
        FrmMain &w = start();
        w.ProgramFolder = scratch(QStringLiteral("stand-in"));
        burnIso(iso);

        const QStringList lines = log();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("Une erreur est survenue : "));
        EXPECT_TRUE(lines.last().contains(QStringLiteral("La fenêtre d'annulation Haltrix est injoignable")))
            << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains(QString::fromUtf8(test.said))) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" (Erreur n° 285) "))) << lines.last().toStdString();
        EXPECT_EQ(mediumState(), QStringLiteral("blank"));
        QFile pid(started);
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        EXPECT_TRUE(processEnded(pid.readAll().trimmed().toLongLong())) << "the stand-in is still running";
        EXPECT_EQ(w.cancelWindowProcess(), 0);
        EXPECT_TRUE(recorderFree());
        EXPECT_EQ(platform::forms::Capture::holder(), 0);
        window.reset();
        QDir(folder(QStringLiteral("dvd"))).removeRecursively();
    }
}

// Without a runtime directory, another user's folder of the predictable name in the
// shared temporary folder does not keep the burn from its cancel window.
TEST_F(Writes, AnotherUsersFolderForTheLinkDoesNotSilenceTheCancelWindow)
{
    const ddetesting::SharedFolderTaken taken(scratch());
    make(BlankDvd);
    const QString iso = makeIso();
    start();
    whenLogged(QStringLiteral("Gravure en cours..."), [&] { pressCancelWindow(); });
    burnIso(iso);

    EXPECT_EQ(log().last(), QStringLiteral("Annulation de la gravure par l'utilisateur"));
    EXPECT_TRUE(cancelWindowGone());
    EXPECT_TRUE(taken.untouched());
}

// A write that fails on the disc: its error end ends the cancel window too.
TEST_F(Writes, AWriteThatFailsOnTheDiscLeavesNoCancelWindow)
{
    make(BlankDvd + QStringLiteral(" fault=Write:sector:100"));
    const QString iso = makeIso();
    FrmMain &w = start();
    burnIso(iso);

    const QStringList lines = log();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("Une erreur est survenue : ")) << w.LogTxtBox->text().toStdString();
    EXPECT_TRUE(cancelWindowGone());
    EXPECT_EQ(w.cancelWindowProcess(), 0);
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

// --- the chosen recorder, whatever came and went since start-up --------------

// The operations a user starts on the chosen recorder, each with the answers it asks for.
struct ChosenRecorderCase {
    const char *name;
    const char *medium;  // what the chosen recorder holds
    bool erase;          // the erase, else a burn
    bool data;           // the data burn (after a detection), else the ISO burn
};
void PrintTo(const ChosenRecorderCase &c, std::ostream *out) { *out << c.name; }

class ChosenRecorder : public Writes, public testing::WithParamInterface<ChosenRecorderCase> {
protected:
    // Recorders b, c and d at start-up, c chosen (row 1), its disc detected for a data burn.
    void startOnC()
    {
        iso_ = makeIso();
        for (const char *other : {"b", "d"})
            make(QString::fromLatin1(other) + QStringLiteral(" profiles=CD-R,DVD+R,DVD+RW medium=DVD+RW data=") + iso_);
        make(QStringLiteral("c profiles=CD-R,DVD+R,DVD+RW ") + QString::fromLatin1(GetParam().medium));
        FrmMain &w = start();
        w.Combo1->setListIndex(1);
        ASSERT_EQ(Dec::RecorderIndex, 1);
        if (GetParam().data)
            toBurnPage();
    }
    // After start-up a recorder is plugged in before the others, and another removed.
    void plugInAAndRemoveD()
    {
        make(QStringLiteral("a profiles=CD-R,DVD+R,DVD+RW medium=DVD+RW data=") + iso_);
        ASSERT_TRUE(QDir(folder(QStringLiteral("d"))).removeRecursively());
    }
    // Every byte a recorder keeps of its disc (a blank disc may have no sectors yet).
    QByteArray discOf(const QString &name) const
    {
        QByteArray bytes;
        for (const QString &file : {QStringLiteral("/state.json"), QStringLiteral("/medium.img")}) {
            QFile content(folder(name) + file);
            if (content.open(QIODevice::ReadOnly))
                bytes += file.toUtf8() + content.readAll();
        }
        return bytes;
    }
    // Runs the operation; `reached`: the chosen recorder is there, so it asks for its disc.
    void runOperation(bool reached)
    {
        FrmMain &w = *window;
        if (GetParam().erase) {
            responder.answerMessage(rt::vbYes, EraseWarning);
            if (reached) {
                responder.answerMessage(rt::vbOK, QStringLiteral("Merci de mettre le média à effacer"));
                responder.answerMessage(rt::vbNo, EraseFull);
            }
            w.EraseDiscbutton->click();
        } else if (GetParam().data) {
            burn();
        } else {
            responder.answerFileDialog(QStringList{iso_});
            if (reached)
                responder.answerMessage(rt::vbOK, InsertDisc);
            w.BurnISO->click();
        }
    }

    QString iso_;
};

TEST_P(ChosenRecorder, TheOperationReachesTheChosenRecorderAndNoOther)
{
    startOnC();
    plugInAAndRemoveD();
    const QByteArray a = discOf(QStringLiteral("a")), b = discOf(QStringLiteral("b")), c = discOf(QStringLiteral("c"));
    runOperation(true);

    if (GetParam().erase) {
        EXPECT_EQ(window->lblErase->caption(), QStringLiteral("Effacement réussi"));
        EXPECT_EQ(savedMedium(QStringLiteral("c")).value(QStringLiteral("state")).toString(), QStringLiteral("blank"));
    } else {
        EXPECT_EQ(log().last(), Succeeded) << window->LogTxtBox->text().toStdString();
        EXPECT_EQ(savedMedium(QStringLiteral("c")).value(QStringLiteral("state")).toString(), QStringLiteral("appendable"));
    }
    EXPECT_NE(discOf(QStringLiteral("c")), c);
    EXPECT_EQ(discOf(QStringLiteral("a")), a);
    EXPECT_EQ(discOf(QStringLiteral("b")), b);
}

TEST_P(ChosenRecorder, AChosenRecorderThatIsGoneIsRefusedClearlyAndNoOtherIsTouched)
{
    startOnC();
    plugInAAndRemoveD();
    ASSERT_TRUE(QDir(folder(QStringLiteral("c"))).removeRecursively());
    const QByteArray a = discOf(QStringLiteral("a")), b = discOf(QStringLiteral("b"));
    runOperation(false);

    const QString unavailable = QStringLiteral("Ce lecteur est indisponible ou n'est pas un graveur.");
    if (GetParam().erase) {
        EXPECT_EQ(window->lblErase->caption(), unavailable);
        EXPECT_TRUE(window->lblErase->visible());
    } else {
        const QStringList lines = log();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("Une erreur est survenue : "));
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("            ") + unavailable)) << lines.last().toStdString();
        EXPECT_FALSE(lines.contains(Succeeded));
        EXPECT_TRUE(window->BurnButton(0).visible() || !GetParam().data);
        EXPECT_FALSE(window->BurnButton(2).visible());
    }
    EXPECT_EQ(discOf(QStringLiteral("a")), a);
    EXPECT_EQ(discOf(QStringLiteral("b")), b);
    EXPECT_EQ(platform::forms::Capture::holder(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ChosenRecorder,
    testing::Values(ChosenRecorderCase{"DataBurn", "medium=DVD+R", false, true},
                    ChosenRecorderCase{"IsoBurn", "medium=DVD+R", false, false},
                    ChosenRecorderCase{"Erase", "medium=DVD+RW state=closed used=300", true, false}),
    [](const auto &info) { return std::string(info.param.name); });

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

// The speeds a disc reports, in whatever order: the list shows them fastest first,
// and the speed asked of the writer is the one the log names.
struct SpeedCase {
    const char *name;
    const char *speeds;  // sectors per second, as the disc reports them
    const char *chosen;  // the entry chosen in the list
    int32_t requested;   // what the writer is asked for
    const char *logged;  // the figure of the log
};
void PrintTo(const SpeedCase &c, std::ostream *out) { *out << c.name; }

class WriteSpeeds : public Writes, public testing::WithParamInterface<SpeedCase> {
protected:
    // The detected disc's speed list, chosen as the case says; then the burn.
    void burnAtTheChosenSpeed()
    {
        toBurnPage();
        QStringList listed;
        for (int i = 0; i < window->Combo2(2).listCount(); ++i)
            listed << window->Combo2(2).list(i);
        EXPECT_EQ(listed, (QStringList{QStringLiteral("16x"), QStringLiteral("8x"), QStringLiteral("4x")}));
        EXPECT_EQ(window->Combo2(2).listIndex(), 0); // the fastest is chosen first
        window->Combo2(2).setListIndex(int(listed.indexOf(QString::fromLatin1(GetParam().chosen))));
        burn();
        EXPECT_TRUE(log().contains(QStringLiteral("Vitesse de gravure retenue : %1x (Sélection utilisateur : %2) ")
                                       .arg(QString::fromLatin1(GetParam().logged), QString::fromLatin1(GetParam().chosen))))
            << window->LogTxtBox->text().toStdString();
        EXPECT_EQ(log().last(), Succeeded);
    }
};

TEST_P(WriteSpeeds, OnAnEmulatedRecorder)
{
    make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=DVD+R medium=DVD+R medium-speeds=") +
         QString::fromLatin1(GetParam().speeds));
    start();
    burnAtTheChosenSpeed();
    QFile writes(folder(QStringLiteral("dvd")) + QStringLiteral("/writes.log"));
    ASSERT_TRUE(writes.open(QIODevice::ReadOnly));
    const QJsonObject write = QJsonDocument::fromJson(writes.readLine()).object();
    EXPECT_EQ(write.value(QStringLiteral("requestedSpeed")).toInt(), GetParam().requested);
    EXPECT_EQ(write.value(QStringLiteral("speed")).toInt(), GetParam().requested);
}

TEST_P(WriteSpeeds, OnALibburnPseudoDrive)
{
    // libburn lists kilobytes per second: 1385 make 1x on a DVD, 2048 bytes a sector.
    QStringList kilobytes;
    for (const QString &speed : QString::fromLatin1(GetParam().speeds).split(QLatin1Char(',')))
        kilobytes << QString::number((speed.toInt() * 2048 + 999) / 1000);
    qputenv("DISCMASTER_LIBBURN_PSEUDO", QFile::encodeName(scratch(QStringLiteral("pseudo.iso"))));
    qputenv("DISCMASTER_LIBBURN_PSEUDO_SPEEDS", kilobytes.join(QLatin1Char(',')).toLatin1());
    start();
    // Read as the line is logged: a pseudo-drive can end the write before a queued
    // action would run.
    const auto requested = std::make_shared<int32_t>(0);
    window->LogTxtBox->textChanged.connect([this, requested] {
        if (!*requested && window->LogTxtBox->text().endsWith(QStringLiteral("Gravure en cours...")))
            *requested = window->dataWriter1->RequestedWriteSpeed();
    });
    burnAtTheChosenSpeed();
    qunsetenv("DISCMASTER_LIBBURN_PSEUDO_SPEEDS");
    qputenv("DISCMASTER_LIBBURN_PSEUDO", "");
    EXPECT_EQ(*requested, GetParam().requested);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteSpeeds,
    testing::Values(SpeedCase{"SlowestFirstChosen8x", "2700,5400,10800", "8x", 5400, "8"},
                    SpeedCase{"MixedChosen8x", "5400,10800,2700", "8x", 5400, "8"},
                    SpeedCase{"FastestFirstChosen4x", "10800,5400,2700", "4x", 2700, "4"},
                    SpeedCase{"SlowestFirstChosen16x", "2700,5400,10800", "16x", 10800, "16"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Writes, ADetectedDiscIsBurntWithoutBeingAskedForAgain)
{
    make(BlankDvd);
    FrmMain &w = start();
    toBurnPage();
    ASSERT_EQ(Dec::MediaType, 0);
    ASSERT_EQ(tray(), QStringLiteral("closed"));
    burn(); // no answer is scripted: a request for the disc would fail the test

    EXPECT_EQ(log().last(), Succeeded);
    EXPECT_EQ(log().count(QStringLiteral("Média présent dans le lecteur : DVD+R")), 1);
    EXPECT_EQ(responder.messages().size(), 1u); // the detection's own request only
    EXPECT_EQ(Dec::MediaType, 6);               // the detected family's recordable medium
    EXPECT_EQ(w.Combo2(1).text(), QStringLiteral("Joliet"));
}

TEST_F(Writes, ADetectedDoubleLayerDvdTakesAnImageLargerThanASingleLayer)
{
    make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=DVD+R,DVD+R-DL medium=DVD+R-DL "
                        "medium-speeds=2770"));
    QFile large(scratch(QStringLiteral("folder/archive.bin")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64(5200) * 1000 * 1000)); // sparse
    large.close();
    FrmMain &w = start();
    toBurnPage();
    ASSERT_GT(Dec::SpaceUsedOnMedia, 4.7e9);
    ASSERT_GT(Dec::MediaCapacity, 8e9);
    // The write starts; the user stops it, so the test writes no gigabytes.
    whenLogged(QStringLiteral("Gravure en cours..."), [&] { w.BurnButton(2).click(); });
    burn();

    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("Média présent dans le lecteur : DVD+R Dual Layer")))
        << w.LogTxtBox->text().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Création de l'image disque réalisée avec succès...")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Une erreur est survenue : ")));
    EXPECT_EQ(lines.last(), QStringLiteral("Annulation de la gravure par l'utilisateur"));
    EXPECT_EQ(Dec::MediaType, 8);
    QFile writes(folder(QStringLiteral("dvd")) + QStringLiteral("/writes.log"));
    ASSERT_TRUE(writes.open(QIODevice::ReadOnly));
    const QJsonObject write = QJsonDocument::fromJson(writes.readLine()).object();
    EXPECT_GT(write.value(QStringLiteral("sectors")).toDouble() * 2048, 5.2e9);
    EXPECT_EQ(write.value(QStringLiteral("outcome")).toString(), QStringLiteral("stopped"));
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
    // The tray's closings bring: the detected DVD, then a CD (put in after the
    // detection), then the DVD again.
    make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R "
                        "then medium=DVD+R then medium=CD-R then medium=DVD+R"));
    FrmMain &w = start();
    toBurnPage();
    swapDisc();
    const QString refusal =
        QStringLiteral("Le média inséré (CD-R) est différent du média demandé (DVD-R ou RW) !");
    // The first pass takes the disc that is in, the second asks for another.
    responder.answerMessage(rt::vbYes, refusal);
    responder.answerMessage(rt::vbOK, InsertDisc);
    w.BurnButton(0).click();

    EXPECT_TRUE(loggedInOrder({QStringLiteral("Média présent dans le lecteur : CD-R"), refusal, QStringLiteral("Abandon !"),
                               QStringLiteral("Média présent dans le lecteur : DVD+R"), Succeeded}));
    const auto &asked = responder.messages();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].title, QStringLiteral("Média non compatible ou invalide"));
    EXPECT_EQ(asked[1].prompt, refusal + QStringLiteral("\r\n\r\nVoulez-vois réintroduire un nouveau média ?"));
    EXPECT_EQ(asked[1].style, rt::vbYesNo | rt::vbQuestion);
    EXPECT_EQ(responder.pendingAnswers(), 0u);
}

TEST_F(Writes, ADiscThatCannotTakeTheBurnIsRefusedAndNoEndsWithoutALine)
{
    // An appendable disc holds a first session; "too small" leaves it five blocks.
    // Each is put in after the detection; the burn's first pass takes it as it is.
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
        swapDisc();
        const QString refusal = QString::fromUtf8(c.refusal);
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
