// Burning an existing ISO image file, byte for byte, at maximum speed: the file
// chosen, the burn page brought into view, the recorder opened and the medium
// examined until a blank one of sufficient size is in, the recorder taken for
// exclusive use, the file written with the progress and the cancel window of
// every write, the disc ejected.
//
// Every end after the recorder was taken gives the exclusive access back, and
// every end after the mouse was captured releases it, whatever ended the burn.
// The recorder is opened by the chosen row's unique identifier, as for the data
// burn: a chosen recorder that is gone ends the burn with its log line and no
// other drive is touched.
#include "FrmMain.h"

#include "common/Dec.h"
#include "common/MediaCheck.h"

#include "platform/forms/Capture.h"
#include "platform/imaging/Streams.h"
#include "platform/runtime/Error.h"

#include <QFileInfo>

namespace mainwindow {

using namespace common;
using platform::discmaster::MsftDiscRecorder2;
namespace Capture = platform::forms::Capture;
namespace rt = platform::runtime;

namespace {

const QString ClientName = QStringLiteral("Kalvenor");
const QString Succeeded = QStringLiteral("Gravure effectuée avec succès.");
const QString Interrupted = QStringLiteral("Gravure interrompue par l'utilisateur.");

// What the medium loop found: the burn may go on, the user gave up, or try again.
enum class MediumAnswer { Burn, Quiet, Again };

} // namespace

void FrmMain::BurnISO_Click()
{
    const RunningOperation running(*this);
    std::shared_ptr<platform::discmaster::MsftDiscRecorder2> recorder;
    bool exclusive = false;
    bool captured = false;
    // Gives back what the burn holds of the recorder and the mouse.
    const auto releaseHolds = [&] {
        if (exclusive && recorder)
            rt::ignoreFailure([&] { recorder->ReleaseExclusiveAccess(); });
        exclusive = false;
        if (captured)
            Capture::release();
        captured = false;
    };
    const auto abortEnd = [&] {
        releaseHolds();
        resetAfterBurn();
        BurnButton(2).setVisible(false);
        Label14->setCaption(Interrupted);
        ShowLog(Interrupted);
    };
    const auto quietOrErrorEnd = [&](int32_t number, const QString &message) {
        releaseHolds();
        logBurnError(number, message);
        resetAfterBurn();
        BurnButton(2).setVisible(false);
    };

    try {
        Label14->setCaption({});
        Dec::IsoFilePath.clear();
        Dec::IsoFilePath = ChooseIsoFile(*CommonDialog1, false);
        if (Dec::IsoFilePath.isEmpty())
            return;
        showStopButton();
        BurnDataContainer1(2).setTop(PageInView);
        RootContainer1(3).setTop(PageParked);
        rt::DoEvents();
        if (Combo1->listIndex() == -1)
            return abortEnd();

        connectRecorder(true, true);
        recorder = dataWriter1->Recorder();
        ShowLog(QStringLiteral("Chargement du fichie ISO...."));
        if (Dec::CancelRequested)
            return abortEnd();
        FileBar->setVisible(false);

        const auto examineMedium = [&] {
            std::vector<WriteSpeedEntry> speeds;
            bool sessionImported = false;
            bool mediaBlank = false;
            showMediumWait(true);
            QString text = CheckRecorderAndMedia(IMAPI_2::Recorders.at(size_t(Dec::RecorderIndex)), speeds, true,
                                                 &Dec::FreeSpaceOnMedia, &sessionImported, &mediaBlank, true);
            showMediumWait(false);
            if (text.isEmpty())
                return MediumAnswer::Quiet;
            Label14->setCaption({});
            text = text.trimmed();
            QString refusal;
            if (text.left(20) == QLatin1String("Le graveur est vide ") || !mediaBlank) {
                noUsableMedium();
                refusal = QStringLiteral("Le graveur est vide ou bien le média n'est pas vierge ou est incompatible à la "
                                         "gravure.");
            } else if (double(QFileInfo(Dec::IsoFilePath).size()) > Dec::FreeSpaceOnMedia.toDouble()) {
                refusal = QStringLiteral("La place disponible sur le média n'est pas suffisante pour votre projet.");
            } else if (!sessionImported) {
                return MediumAnswer::Burn;
            } else {
                refusal = QStringLiteral("Le média n'est pas vierge.");
            }
            return askAnotherMedium(refusal, QStringLiteral("Voulez-vous réintroduire un nouveau média ?"))
                       ? MediumAnswer::Again
                       : MediumAnswer::Quiet;
        };
        MediumAnswer answer;
        while ((answer = examineMedium()) == MediumAnswer::Again) {
        }
        if (answer == MediumAnswer::Quiet)
            return quietOrErrorEnd(0, {});

        ShowLog(QStringLiteral("Vitesse de gravure retenue : Vitesse maximum"));
        if (Dec::CancelRequested)
            return abortEnd();
        const auto stream = platform::imaging::createStreamOnFile(Dec::IsoFilePath, platform::imaging::StreamRead);
        if (Dec::CancelRequested)
            return abortEnd();
        dataWriter1->SetWriteSpeed(-1, false);
        if (Dec::CancelRequested)
            return abortEnd();
        dataWriter1->Recorder()->AcquireExclusiveAccess(false, ClientName);
        exclusive = true;
        writeWithCancelWindow(*stream, captured);
        if (Dec::CancelRequested)
            return abortEnd();
        Label14->setCaption(Succeeded);
        ShowLog(Succeeded);
        releaseHolds();
        dataWriter1.reset();
        BurnButton(2).setVisible(false);
    } catch (const rt::Error &error) {
        quietOrErrorEnd(error.number(), error.description());
    }
}

} // namespace mainwindow
