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

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace mainwindow {

using namespace common;
using platform::discmaster::MsftDiscFormat2Data;
using platform::runtime::Variant;
namespace rt = platform::runtime;

namespace {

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

    Operation burn(*this, [this] { showStarters(); });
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
            return burn.abortEnd();

        connectRecorder(Index == 1, Index == 0);

        if (ListFile->listItems().count() == 0) {
            rt::Beep();
            const QString stars(52, QLatin1Char('*'));
            ShowLog(QStringLiteral(" "), -1);
            for (const QString &line : {QStringLiteral("Aucun fichier n'a été sélectionné pour la gravure !"),
                                        QStringLiteral(" "), stars, QStringLiteral("     GRAVURE ABANDONNÉE"), stars})
                ShowLog(line);
            return burn.abortEnd();
        }
        const auto result = imageBuilder_->PrepareImage(WriterMedia(*dataWriter1));
        if (!result)
            return burn.abortEnd();
        rt::DoEvents();
        if (Index == 1) {
            if (!SaveIsoImage(*burnPage_, *result, Dec::IsoFilePath))
                return burn.abortEnd();
            return burn.completionEnd();
        }

        // The medium loop: passes until a fitting medium is in or the user gives up.
        std::vector<WriteSpeedEntry> WriteSpeeds;
        bool AskInsert = false;
        if (Dec::MediaType == 0) {
            Dec::MediaType = detectedMedium_ != 0 ? detectedMedium_ : requestedMediaOf(Dec::DiscType);
            AskInsert = true;
        }
        QString ExpectedMediaText;
        const auto nextPass = [&] {
            rt::DoEvents();
            return AskInsert = !AskInsert;
        };
        const auto judge = [&](const MediumFound &medium) -> MediumRefusal {
            const QString again = QStringLiteral("Voulez-vois réintroduire un nouveau média ?");
            if (medium.text.left(20) == QLatin1String("Le graveur est vide ")) {
                noUsableMedium();
                return {QStringLiteral("Le graveur est vide ou le média est incompatible à la gravure."),
                        QStringLiteral("Voulez-vous réintroduire un nouveau média ?")};
            }
            ShowLog(QStringLiteral("Média présent dans le lecteur : ") + medium.text);
            if (const QString family = familyText(Dec::MediaType); !family.isEmpty())
                ExpectedMediaText = family;
            if (Dec::MediaType > 0 && ExpectedMediaText.left(3) != medium.text.left(3))
                return {QStringLiteral("Le média inséré (") + medium.text + QStringLiteral(") est différent du média demandé (") +
                            ExpectedMediaText + QStringLiteral(") !"),
                        again};
            if (Dec::SpaceUsedOnMedia > Dec::FreeSpaceOnMedia.toDouble())
                return {QStringLiteral("La place disponible sur le média n'est pas suffisante pour votre projet."), again};
            if (!medium.sessionImported && medium.mediaBlank)
                return {};
            return {QStringLiteral("Le média n'est pas vierge."), again};
        };
        if (!awaitMedium(WriteSpeeds, nextPass, judge))
            return burn.errorEnd();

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
            return burn.abortEnd();
        const auto stream = result->imageStream();
        if (Dec::CancelRequested)
            return burn.abortEnd();
        dataWriter1->SetWriteSpeed(rt::CLng(chosenSpeed), false);
        if (MultiSession(2).dispatchGet(platform::outside::dispidOptionValue).toLong() == 1)
            dataWriter1->setForceMediaToBeClosed(true);
        if (Dec::CancelRequested)
            return burn.abortEnd();
        writeWithCancelWindow(burn, *stream);
        if (Dec::CancelRequested)
            return burn.abortEnd();
        setBurnSucceeded(true);
        burn.successEnd();
    } catch (const rt::Error &error) {
        burn.errorEnd(error.number(), error.description());
    }
}

} // namespace mainwindow
