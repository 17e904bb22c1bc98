// The burn page's buttons: "Graver" burns the list to the inserted disc as a data
// disc, "Crééer une image ISO" saves the same image to a file, "Annuler" asks the
// running operation to stop. The burn connects the recorder, builds the image
// from the list, examines the inserted medium until a fitting one is in (or the
// user gives up), chooses the speed, writes with the cancel window beside it and
// ejects the disc. Every end gives the page back its starters.
//
// Choices of our own:
// - The recorder is opened by the chosen row's unique identifier (OpenRecorder):
//   the medium check and the write reach the same drive, whatever was plugged in
//   or removed since start-up; a chosen recorder that is gone ends the burn with
//   the text of an unavailable recorder in the log.
// - No disc type known yet (MediaType 0, after a detection): the medium asked for
//   is the recordable type of the detected disc's family and layer count (BD-R,
//   DVD+R, DVD+R double layer or CD-R), so the family test has a family to
//   compare with; the first pass takes the detected disc without asking for it.
// - A medium that reports no write speeds is taken as one whose speeds carry no
//   factor: the number chosen in the speed list is used as it stands, "Maximum"
//   writes at maximum speed, and no entry is read that is not there.
#include "FrmMain.h"

#include "common/Dec.h"
#include "common/MediaCheck.h"

#include "platform/forms/Capture.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace mainwindow {

using namespace common;
using platform::discmaster::MsftDiscFormat2Data;
using platform::runtime::Variant;
namespace Capture = platform::forms::Capture;
namespace rt = platform::runtime;

namespace {

const QString Interrupted = QStringLiteral("Gravure interrompue par l'utilisateur.");
const QString Succeeded = QStringLiteral("Gravure effectuée avec succès.");

// The medium of the data writer's recorder, as the image's defaults ask for it.
class WriterMedia final : public platform::imaging::RecorderMedia {
public:
    explicit WriterMedia(const MsftDiscFormat2Data &writer) : writer_(writer) {}
    int32_t currentPhysicalMediaType() const override
    {
        int32_t type = 0;
        rt::ignoreFailure([&] { type = writer_.CurrentPhysicalMediaType(); });
        return type;
    }

private:
    const MsftDiscFormat2Data &writer_;
};

// The recordable medium of a disc type: 0 Blu-ray, 1 DVD, 2 CD.
int16_t requestedMediaOf(int16_t discType)
{
    switch (discType) {
    case Dec::BluRay:
        return 18;
    case Dec::Dvd:
        return 6;
    default:
        return 2;
    }
}

// The family text of a requested medium; "" for none.
QString familyText(int16_t mediaType)
{
    switch (mediaType) {
    case 6:
    case 8:
        return QStringLiteral("DVD-R ou RW");
    case 18:
        return QStringLiteral("Blue Ray Disc");
    case 2:
        return QStringLiteral("CD-R ou RW");
    default:
        return {};
    }
}

} // namespace

void FrmMain::BurnButton_Click(int Index)
{
    if (Index == 2) {
        Dec::CancelRequested = true;
        Label14->setCaption(QStringLiteral("Arrêt de la gravure demandé... Veuillez patienter..."));
        ShowLog(QStringLiteral("Interruption du processus de gravure..."));
        return;
    }

    const RunningOperation running(*this);
    bool captured = false;
    const auto showStarters = [&] {
        imageBuilder_->FSI1.reset();
        dataWriter1.reset();
        BurnButton(0).setVisible(true);
        BurnButton(1).setVisible(true);
        BurnButton(2).setVisible(false);
    };
    const auto abortEnd = [&] {
        resetAfterBurn();
        showStarters();
        Label14->setCaption(Interrupted);
        ShowLog(Interrupted);
    };
    // Also the quiet end: without an error number it logs nothing.
    const auto errorEnd = [&](int32_t number, const QString &message) {
        if (captured)
            Capture::release();
        logBurnError(number, message);
        resetAfterBurn();
        showStarters();
    };

    try {
        Dec::IsoFilePath.clear();
        setBurnSucceeded(false);
        if (Index == 1) {
            Dec::IsoFilePath = ChooseIsoFile(*CommonDialog1, true);
            if (Dec::IsoFilePath.isEmpty())
                return;
        }
        showStopButton();
        rt::DoEvents();
        if (Combo1->listIndex() == -1)
            return abortEnd();

        connectRecorder(Index == 1, Index == 0);

        if (ListFile->listItems().count() == 0) {
            rt::Beep();
            const QString stars(52, QLatin1Char('*'));
            ShowLog(QStringLiteral(" "), -1);
            for (const QString &line : {QStringLiteral("Aucun fichier n'a été sélectionné pour la gravure !"),
                                        QStringLiteral(" "), stars, QStringLiteral("     GRAVURE ABANDONNÉE"), stars})
                ShowLog(line);
            return abortEnd();
        }
        const auto result = imageBuilder_->PrepareImage(WriterMedia(*dataWriter1));
        if (!result)
            return abortEnd();
        rt::DoEvents();
        if (Index == 1) {
            if (!SaveIsoImage(*burnPage_, *result, Dec::IsoFilePath))
                return abortEnd();
            return showStarters();
        }

        // The medium loop: passes until a fitting medium is in or the user gives up.
        std::vector<WriteSpeedEntry> WriteSpeeds;
        bool AskInsert = false;
        if (Dec::MediaType == 0) {
            Dec::MediaType = detectedMedium_ != 0 ? detectedMedium_ : requestedMediaOf(Dec::DiscType);
            AskInsert = true;
        }
        QString ExpectedMediaText;
        for (;;) {
            rt::DoEvents();
            AskInsert = !AskInsert;
            bool SessionImported = false;
            bool MediaBlank = false;
            showMediumWait(true);
            QString text = CheckRecorderAndMedia(IMAPI_2::Recorders.at(size_t(Dec::RecorderIndex)), WriteSpeeds,
                                                 AskInsert, &Dec::FreeSpaceOnMedia, &SessionImported, &MediaBlank, true);
            showMediumWait(false);
            if (text.isEmpty())
                return errorEnd(0, {});
            text = text.trimmed();

            const QString again = QStringLiteral("Voulez-vois réintroduire un nouveau média ?");
            QString refusal, question = again;
            if (text.left(20) == QLatin1String("Le graveur est vide ")) {
                noUsableMedium();
                refusal = QStringLiteral("Le graveur est vide ou le média est incompatible à la gravure.");
                question = QStringLiteral("Voulez-vous réintroduire un nouveau média ?");
            } else {
                ShowLog(QStringLiteral("Média présent dans le lecteur : ") + text);
                if (const QString family = familyText(Dec::MediaType); !family.isEmpty())
                    ExpectedMediaText = family;
                if (Dec::MediaType > 0 && ExpectedMediaText.left(3) != text.left(3))
                    refusal = QStringLiteral("Le média inséré (") + text + QStringLiteral(") est différent du média demandé (") +
                              ExpectedMediaText + QStringLiteral(") !");
                else if (Dec::SpaceUsedOnMedia > Dec::FreeSpaceOnMedia.toDouble())
                    refusal = QStringLiteral("La place disponible sur le média n'est pas suffisante pour votre projet.");
                else if (!SessionImported && MediaBlank)
                    break;
                else
                    refusal = QStringLiteral("Le média n'est pas vierge.");
            }
            if (!askAnotherMedium(refusal, question))
                return errorEnd(0, {});
        }

        // The speed: the fastest listed one not above the user's choice.
        const QString speedText = Combo2(2).text();
        const double requested = rt::Val(speedText);
        double chosenSpeed = -1;
        Variant shownFactor = WriteSpeeds.empty() ? Variant() : WriteSpeeds.front().Factor;
        if (requested != 0) {
            if (shownFactor.toDouble() == 0) {
                chosenSpeed = requested;
                shownFactor = Combo2(2).listCount() - Combo2(2).listIndex();
            } else {
                for (auto entry = WriteSpeeds.rbegin(); entry != WriteSpeeds.rend(); ++entry) {
                    if (entry->Factor.toDouble() > requested)
                        break;
                    chosenSpeed = entry->SectorsPerSecond.toDouble();
                    shownFactor = entry->Factor;
                }
            }
        }
        ShowLog(QStringLiteral("Vitesse de gravure retenue : ") + shownFactor.toString() +
                QStringLiteral("x (Sélection utilisateur : ") + speedText + QStringLiteral(") "));

        // The write, with its stop points.
        if (Dec::CancelRequested)
            return abortEnd();
        const auto stream = result->imageStream();
        if (Dec::CancelRequested)
            return abortEnd();
        dataWriter1->SetWriteSpeed(rt::CLng(chosenSpeed), false);
        if (MultiSession(2).dispatchGet(platform::outside::dispidOptionValue).toLong() == 1)
            dataWriter1->setForceMediaToBeClosed(true);
        if (Dec::CancelRequested)
            return abortEnd();
        writeWithCancelWindow(*stream, captured);
        if (Dec::CancelRequested)
            return abortEnd();
        Label14->setCaption(Succeeded);
        ShowLog(Succeeded);
        setBurnSucceeded(true);
        showStarters();
    } catch (const rt::Error &error) {
        errorEnd(error.number(), error.description());
    }
}

} // namespace mainwindow
