// Erasing a rewritable disc, quickly or fully, in the recorder chosen in the
// recorder list. The user confirms, inserts the disc when asked and chooses the
// kind of erase; progress and outcome appear in lblErase only.
//
// The erase holds the mouse capture in the frame of every operation on the
// recorder (FrmMainOperation.cpp); its exclusive access is its own, given back by
// the failure exit whenever an eraser with a recorder exists.
//
// Once the recorder and the eraser are set up, a failing eject, prompt, label
// update, tray closing or choice does not stop the erase; only an unsupported
// medium or a failed erase does. A failure always shows its status text, also
// when it comes before the label was first shown.
//
// The recorder is opened by the chosen row's unique identifier (OpenRecorder), so
// a drive plugged in or removed since start-up never makes the erase reach
// another drive; a chosen recorder that is gone ends it with the text of an
// unavailable recorder.
#include "FrmMain.h"

#include "common/RecorderEnumeration.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

namespace mainwindow {

using namespace common;
using platform::discmaster::MsftDiscFormat2Erase;
using platform::discmaster::MsftDiscRecorder2;
namespace rt = platform::runtime;

namespace {

const QString Title = QStringLiteral("Effacement d'un média réinscriptible");
const QString ClientName = QStringLiteral("fnErase_");
const QString Failed = QStringLiteral("Erreur au cours de la procédure d'effacement !");

} // namespace

void FrmMain::EraseDiscbutton_Click()
{
    Operation erase(*this);
    lblErase->setVisible(false);
    if (rt::MsgBox(QStringLiteral("ATTENTION : Vous allez effacer l'intégralité du média inséré. Voulez vous vraiment "
                                  "poursuivre ? "),
                   rt::vbYesNo | rt::vbExclamation, Title) == rt::vbNo)
        return;

    const auto failureExit = [&](const QString &text = Failed) {
        erase.releaseCapture();
        if (DataEraser && DataEraser->Recorder())
            rt::ignoreFailure([&] { DataEraser->Recorder()->ReleaseExclusiveAccess(); });
        lblErase->setCaption(text);
        lblErase->setVisible(true);
    };

    std::shared_ptr<MsftDiscRecorder2> recorder;
    try {
        const int i = Combo1->listIndex();
        if (i == -1)
            return failureExit();
        recorder = OpenRecorder(i);
        DataEraser = std::make_shared<MsftDiscFormat2Erase>();
        QObject::connect(DataEraser.get(), &MsftDiscFormat2Erase::Update, DataEraser.get(),
                         [this](QObject *object, int32_t elapsed, int32_t total) {
                             DataEraser_Update(object, elapsed, total);
                         });
        DataEraser->setRecorder(recorder);
        DataEraser->setClientName(ClientName);
    } catch (const rt::Error &error) {
        return failureExit(error.description() == UnavailableRecorderText ? UnavailableRecorderText : Failed);
    }

    // From here a failing step is passed over; the tray is closed once more when any did.
    bool stepFailed = false;
    const auto step = [&](auto &&action) {
        if (!rt::ignoreFailure(action))
            stepFailed = true;
    };
    step([&] { DataEraser->Recorder()->EjectMedia(); });
    rt::MsgBox(QStringLiteral("Merci de mettre le média à effacer dans le lecteur puis cliquer sur Ok"), rt::vbInformation,
               Title);
    lblErase->setCaption(QStringLiteral("Effacement en cours..."));
    lblErase->setVisible(true);
    rt::DoEvents();
    step([&] { DataEraser->Recorder()->CloseTray(); });
    if (stepFailed)
        rt::ignoreFailure([&] { DataEraser->Recorder()->CloseTray(); });
    DataEraser->setFullErase(rt::MsgBox(QStringLiteral("Voulez-vous un effacement complet (au lieu d'un effacement "
                                                       "rapide) ?"),
                                        rt::vbYesNo | rt::vbQuestion, Title) == rt::vbYes);
    erase.capture(*EraseDiscbutton);
    rt::ignoreFailure([&] { DataEraser->Recorder()->AcquireExclusiveAccess(false, ClientName); });

    bool supported = true;
    rt::ignoreFailure([&] { supported = DataEraser->IsCurrentMediaSupported(*recorder); });
    if (!supported)
        return failureExit();
    try {
        DataEraser->EraseMedia();
    } catch (const rt::Error &) {
        return failureExit();
    }
    rt::ignoreFailure([&] { DataEraser->Recorder()->ReleaseExclusiveAccess(); });
    lblErase->setCaption(QStringLiteral("Effacement réussi"));
    erase.releaseCapture();
}

void FrmMain::DataEraser_Update(QObject *, int32_t elapsed, int32_t total)
{
    lblErase->setCaption(QStringLiteral("Temps écoulé / Temps Total Total : ") + QString::number(elapsed) +
                         QStringLiteral(" sec. / ") + QString::number(total) + QStringLiteral(" sec."));
    rt::DoEvents();
}

} // namespace mainwindow
