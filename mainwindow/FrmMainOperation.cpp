// The frame that the operations on the recorder share: the guard of the running
// operation, the recorder connection, the mouse capture and the recorder's
// exclusive use with their release, the ends of a write and the medium loop of
// a write. Each operation keeps its own steps and texts under its own procedure
// (FrmMainDataBurn.cpp, FrmMainIsoBurn.cpp, FrmMainErase.cpp).
//
// The guard: while a detection, a burn, a save, an ISO burn or an erase runs
// inside its handler, the window refuses to close, the round button does nothing
// and so do the starters of other operations (the burn buttons, the ISO burn, the
// erase, the disc-format buttons), the list's buttons and the recorder choice, so
// the program never ends in the middle of a write, never starts a second
// operation on the recorder and never changes what it burns. The stop button and
// the cancel window stay live.
//
// Whatever an operation holds of the mouse and of the recorder is given back by
// each of its ends, and at the latest when its frame goes, however it ends.
#include "FrmMain.h"

#include "progressbars/Qorv7Bar.h"

#include "common/Dec.h"
#include "common/IMAPI_2.h"
#include "common/MediaCheck.h"
#include "common/RecorderEnumeration.h"

#include "platform/forms/Capture.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include <utility>

namespace mainwindow {

using namespace common;
using platform::discmaster::DataWriterProgress;
using platform::discmaster::MsftDiscFormat2Data;
using platform::discmaster::MsftDiscRecorder2;
namespace Capture = platform::forms::Capture;
namespace rt = platform::runtime;

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString Undo = QStringLiteral("Undo"); // the cancel window's stop
const QString Succeeded = QStringLiteral("Gravure effectuée avec succès.");
const QString Interrupted = QStringLiteral("Gravure interrompue par l'utilisateur.");

} // namespace

// --- the guard -------------------------------------------------------------

void FrmMain::connectWriteHandlers()
{
    const auto unlessRunning = [this](std::function<void(int)> handler) {
        return [this, handler = std::move(handler)](int index) {
            if (!operationRunning_ && handler)
                handler(index);
        };
    };
    for (QorvKnob &button : BurnButton)
        button.onClick = [this, unlessRunning](int Index) {
            // The stop button works while the operation runs; the starters only when none does.
            if (Index == 2)
                BurnButton_Click(Index);
            else
                unlessRunning([this](int i) { BurnButton_Click(i); })(Index);
        };
    BurnISO->onClick = unlessRunning([this](int) { BurnISO_Click(); });
    EraseDiscbutton->onClick = unlessRunning([this](int) { EraseDiscbutton_Click(); });
    QorvKnob1->onClick = unlessRunning(QorvKnob1->onClick);
    for (QorvKnob &button : QorvKnob2)
        button.onClick = unlessRunning(button.onClick);
    // The list and the recorder stay as they are while they are burnt.
    for (QorvKnob *button : {QorvKnob3, QorvKnob4, QorvKnob5, QorvKnob6, QorvKnob7, QorvKnob8, QorvKnob9})
        button->onClick = unlessRunning(button->onClick);
    Combo1->onClick = [this, chosen = Combo1->onClick] {
        if (!operationRunning_ && chosen)
            chosen();
    };
    onQueryUnload = [this](int &cancel, int) {
        if (operationRunning_)
            cancel = 1;
    };
    Commandundo->onClick = [this] { LaunchCancelWindow(); };
    Commandpoke->onClick = [this] { QuitCancelWindow(); };
}

// --- the frame -------------------------------------------------------------

FrmMain::Operation::Operation(FrmMain &window, std::function<void()> showEnd)
    : window_(window), running_(window), showEnd_(std::move(showEnd))
{
}

FrmMain::Operation::~Operation() { releaseHolds(); }

void FrmMain::Operation::capture(platform::forms::Window &window)
{
    Capture::take(window);
    captured_ = true;
}

void FrmMain::Operation::releaseCapture()
{
    if (std::exchange(captured_, false))
        Capture::release();
}

void FrmMain::Operation::acquireExclusiveAccess(const std::shared_ptr<MsftDiscRecorder2> &recorder,
                                                const QString &clientName)
{
    recorder->AcquireExclusiveAccess(false, clientName);
    exclusive_ = recorder;
}

void FrmMain::Operation::releaseHolds()
{
    if (const auto recorder = std::exchange(exclusive_, nullptr))
        rt::ignoreFailure([&] { recorder->ReleaseExclusiveAccess(); });
    releaseCapture();
}

void FrmMain::Operation::successEnd()
{
    window_.Label14->setCaption(Succeeded);
    window_.ShowLog(Succeeded);
    completionEnd();
}

void FrmMain::Operation::completionEnd()
{
    releaseHolds();
    window_.dataWriter1.reset();
    if (showEnd_)
        showEnd_();
}

void FrmMain::Operation::abortEnd()
{
    releaseHolds();
    window_.resetAfterBurn();
    if (showEnd_)
        showEnd_();
    window_.Label14->setCaption(Interrupted);
    window_.ShowLog(Interrupted);
}

void FrmMain::Operation::errorEnd(int32_t number, const QString &message)
{
    releaseHolds();
    window_.logBurnError(number, message);
    window_.resetAfterBurn();
    if (showEnd_)
        showEnd_();
}

// --- the recorder and its medium -------------------------------------------

void FrmMain::connectRecorder(bool onlyInitialisation, bool logRecorder)
{
    ShowLog(QStringLiteral("Connection au graveur..."), -1);
    if (onlyInitialisation)
        ShowLog(QStringLiteral("Initialisation..."), -1);
    if (logRecorder)
        ShowLog(QStringLiteral("Initialisation du graveur..."));
    const auto recorder = OpenRecorder(Combo1->listIndex());
    dataWriter1 = std::make_shared<MsftDiscFormat2Data>();
    dataWriter1->setRecorder(recorder);
    dataWriter1->setClientName(QStringLiteral("Kalvenor"));
    QObject::connect(dataWriter1.get(), &MsftDiscFormat2Data::Update, dataWriter1.get(),
                     [this](QObject *object, const DataWriterProgress &progress) { dataWriter1_Update(object, progress); });
}

bool FrmMain::awaitMedium(std::vector<WriteSpeedEntry> &speeds, const std::function<bool()> &askInsert,
                          const std::function<MediumRefusal(const MediumFound &)> &judge)
{
    for (;;) {
        const bool ask = askInsert();
        MediumFound found;
        showMediumWait(true);
        found.text = CheckRecorderAndMedia(IMAPI_2::Recorders.at(size_t(Dec::RecorderIndex)), speeds, ask,
                                           &Dec::FreeSpaceOnMedia, &found.sessionImported, &found.mediaBlank, true);
        showMediumWait(false);
        if (found.text.isEmpty())
            return false;
        found.text = found.text.trimmed();
        const MediumRefusal refusal = judge(found);
        if (refusal.text.isEmpty())
            return true;
        if (!askAnotherMedium(refusal.text, refusal.question))
            return false;
    }
}

// --- the write and its ends ------------------------------------------------

void FrmMain::showMediumWait(bool show)
{
    if (show) {
        Qorv7BarWait1->letProperty(qorv7bar::dispidEnable, true);
        Qorv7BarWait1->setVisible(true);
        Frame3DWait->setTop(WaitInView);
        rt::DoEvents();
        setMousePointer(platform::forms::vbHourglass);
    } else {
        setMousePointer(platform::forms::vbArrow);
        Frame3DWait->setTop(WaitParked);
        Qorv7BarWait1->setVisible(false);
    }
}

void FrmMain::showStopButton()
{
    Dec::CancelRequested = false;
    BurnButton(0).setVisible(false);
    BurnButton(1).setVisible(false);
    BurnButton(2).setVisible(true);
}

void FrmMain::showStarters()
{
    imageBuilder_->FSI1.reset();
    dataWriter1.reset();
    BurnButton(0).setVisible(true);
    BurnButton(1).setVisible(true);
    BurnButton(2).setVisible(false);
}

void FrmMain::writeWithCancelWindow(Operation &write, platform::imaging::Stream &data)
{
    write.capture(BurnButton(2));
    rt::DoEvents();
    LaunchCancelWindow();
    dataWriter1->Write(data);
    write.releaseCapture();
    rt::DoEvents();
    QuitCancelWindow();
    dataWriter1->Recorder()->EjectMedia();
}

void FrmMain::noUsableMedium()
{
    Dec::MediaType = -1;
    Qorv7BarWait1->letProperty(qorv7bar::dispidEnable, false);
    Qorv7BarWait1->setVisible(false);
    Frame3DWait->setTop(WaitParked);
}

bool FrmMain::askAnotherMedium(const QString &refusal, const QString &question)
{
    Label14->setCaption(refusal);
    ShowLog(refusal);
    ShowLog(QStringLiteral("Abandon !"));
    return rt::MsgBox(refusal + Crlf + Crlf + question, rt::vbYesNo | rt::vbQuestion,
                      QStringLiteral("Média non compatible ou invalide")) == rt::vbYes;
}

void FrmMain::logBurnError(int32_t number, const QString &message)
{
    if (number == 0 || Dec::CancelRequested || DDETool->text() == Undo)
        return;
    ShowLog(QStringLiteral("Une erreur est survenue : "));
    ShowLog(QStringLiteral("            ") + message + QStringLiteral(" (Erreur n° ") + QString::number(number) +
            QStringLiteral(") "));
}

void FrmMain::resetAfterBurn()
{
    QuitCancelWindow();
    Qorv7ProgressBar1->letProperty(qorv7bar::dispidValue, int32_t(0));
    FileBar->letProperty(qorv7bar::dispidValue, int32_t(0));
    FileBar->setVisible(false);
    dataWriter1.reset();
}

} // namespace mainwindow
