// The main window's side of a write: the cancel window beside it (started, linked
// over DDE, told to end) and the data writer's progress, which lets messages run,
// takes in a stop from either stop button and cancels the write.
//
// Also the guard of the running operations: while a burn, a save, an ISO burn or
// an erase runs inside its handler, the window refuses to close, the round button
// does nothing and so do the starters of other operations (the burn buttons, the
// ISO burn, the erase, the disc-format buttons), the list's buttons and the
// recorder choice, so the program never ends in the middle of a write, never
// starts a second operation on the recorder and never changes what it burns. The
// stop button and the cancel window stay live.
//
// Choices of our own:
// - The cancel-button program is started as this program's child with an argument
//   vector, never through a shell, and is not waited for; a program that is missing
//   or cannot be started fails the write before anything is written (53 for a
//   missing file, 75 else). It is told this program's process id, so that it ends
//   by itself when this program is gone, and the link names the process id of the
//   window started: another cancel window of the same name is never reached.
// - A cancel window started and not linked to within the link's wait is ended
//   here; the write then fails before anything is written, its log line naming
//   the link's failure and what the window said on its error output.
// - After "Quit" the window has a moment (QuitWaitMs) to end; then, and at once
//   when the poke could not be sent, it is ended here: no cancel window outlives
//   the end of its write, whatever that end is.
// - A writing event with no sectors to write shows a progress of 0 % and leaves
//   the bar as it is.
#include "FrmMain.h"

#include "progressbars/Qorv7Bar.h"

#include "common/Dec.h"
#include "common/IMAPI_2.h"
#include "common/RecorderEnumeration.h"
#include "common/SizeAndPaths.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/Capture.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace mainwindow {

using namespace common;
using platform::discmaster::DataWriterProgress;
using platform::discmaster::MsftDiscFormat2Data;
namespace rt = platform::runtime;

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString Undo = QStringLiteral("Undo");
constexpr int QuitWaitMs = 3000;

// A child process that is ended with its last owner.
std::shared_ptr<QProcess> newChildProcess()
{
    return std::shared_ptr<QProcess>(new QProcess, [](QProcess *process) {
        process->kill();
        process->waitForFinished();
        delete process;
    });
}

} // namespace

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

// --- the cancel window -----------------------------------------------------

void FrmMain::LaunchCancelWindow()
{
    CancelHandled = false;
    endCancelWindow(0);
    const QString &name = build_.cancelProgram;
    QString folder = ProgramFolder;
    const QString path = AddBackslash(folder) + QStringLiteral("System/") + name + QStringLiteral(".sys");
    cancelWindow_ = newChildProcess();
    cancelWindow_->setProgram(path);
    cancelWindow_->setArguments(
        {QStringLiteral("--main-program"), QString::number(QCoreApplication::applicationPid())});
    cancelWindow_->setWorkingDirectory(ProgramFolder);
    cancelWindow_->setProcessChannelMode(QProcess::ForwardedOutputChannel); // its errors are kept for the log
    cancelWindow_->start();
    if (!cancelWindow_->waitForStarted()) {
        cancelWindow_.reset();
        rt::raiseError(QFileInfo::exists(path) ? rt::PathFileAccessError : rt::FileNotFound, {}, path);
    }
    const qint64 process = cancelWindow_->processId(); // kept: it may end while messages run
    PumpMessages(20);
    DDETool->setLinkMode(platform::forms::vbLinkNone);
    DDETool->setLinkTopic(name + QStringLiteral("|Undo"));
    DDETool->setLinkItem(QStringLiteral("Commande"));
    DDETool->setLinkProcess(process);
    try {
        DDETool->setLinkMode(platform::forms::vbLinkAutomatic);
    } catch (const rt::Error &failure) {
        cancelWindowUnreachable(failure);
    }
    DDETool->setText({});
    DDETool->linkPoke();
}

void FrmMain::cancelWindowUnreachable(const rt::Error &failure)
{
    const QString said =
        cancelWindow_ ? QString::fromLocal8Bit(cancelWindow_->readAllStandardError()).trimmed() : QString();
    endCancelWindow(0);
    QString description = QStringLiteral("La fenêtre d'annulation %1 est injoignable : %2")
                              .arg(build_.cancelProgram, failure.description());
    if (!said.isEmpty())
        description += QStringLiteral(" ; elle dit : ") + said.split(QLatin1Char('\n')).last();
    rt::raiseError(failure.number(), description);
}

void FrmMain::QuitCancelWindow()
{
    DDETool->setText(QStringLiteral("Quit"));
    const bool told = rt::ignoreFailure([this] { DDETool->linkPoke(); });
    endCancelWindow(told ? QuitWaitMs : 0);
}

void FrmMain::endCancelWindow(int milliseconds)
{
    if (!cancelWindow_)
        return;
    if (milliseconds > 0)
        cancelWindow_->waitForFinished(milliseconds);
    cancelWindow_.reset(); // ends it when it is still there
}

qint64 FrmMain::cancelWindowProcess() const { return cancelWindow_ ? cancelWindow_->processId() : 0; }

// --- write progress --------------------------------------------------------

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

void FrmMain::dataWriter1_Update(QObject *, const DataWriterProgress &progress)
{
    PumpMessages(100);
    if (CancelHandled)
        return;
    if (DDETool->text() == Undo || Dec::CancelRequested) {
        CancelHandled = true;
        Dec::CancelRequested = true;
        const QString stopped = QStringLiteral("Annulation de la gravure par l'utilisateur");
        Label14->setCaption(stopped);
        ShowLog(stopped);
        rt::DoEvents();
        dataWriter1->CancelWrite();
        return;
    }

    const int32_t action = progress.CurrentAction;
    if (action != 4)
        WritingLogged = false;
    switch (action) {
    case 0:
        ShowLog(QStringLiteral("Vérification du média... "));
        break;
    case 1:
        ShowLog(QStringLiteral("Formatage du media... "));
        break;
    case 2:
        ShowLog(QStringLiteral("Initialisation du graveur... "));
        Qorv7ProgressBar1->letProperty(qorv7bar::dispidValue, int32_t(0));
        Label14->setCaption(QStringLiteral("Configuration du graveur"));
        break;
    case 3:
        ShowLog(QStringLiteral("Calibration de la puissance du laser... "));
        Qorv7ProgressBar1->letProperty(qorv7bar::dispidValue, int32_t(0));
        break;
    case 4: {
        if (!WritingLogged) {
            ShowLog(QStringLiteral("Gravure en cours..."));
            WritingLogged = true;
        }
        const double fraction = progress.SectorCount > 0
                                    ? double(progress.LastWrittenLba - progress.StartLba) / progress.SectorCount
                                    : 0.0;
        Label14->setCaption(QStringLiteral("Gravure en cours...") + Crlf + QStringLiteral("Progression :  ") +
                            rt::FormatPercent(fraction) + QStringLiteral("  "));
        if (progress.SectorCount > 0)
            Qorv7ProgressBar1->letProperty(qorv7bar::dispidValue, rt::CLng(fraction * 100));
        rt::DoEvents();
        break;
    }
    case 5:
        ShowLog(QStringLiteral("Ecriture des pistes d'entrée-sortie... "));
        break;
    case 6:
        ShowLog(QStringLiteral("Gravure terminée."));
        break;
    case 7:
        ShowLog(QStringLiteral("Vérification des données."));
        ShowLog(QStringLiteral("         Veuillez patienter......."));
        break;
    default:
        ShowLog(QStringLiteral("Action inconnue: ") + QString::number(action));
        break;
    }
    rt::DoEvents();
}

// --- shared by the burns ---------------------------------------------------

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

void FrmMain::writeWithCancelWindow(platform::imaging::Stream &data, bool &captured)
{
    platform::forms::Capture::take(BurnButton(2));
    captured = true;
    rt::DoEvents();
    LaunchCancelWindow();
    dataWriter1->Write(data);
    platform::forms::Capture::release();
    captured = false;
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
    return platform::runtime::MsgBox(refusal + Crlf + Crlf + question, platform::runtime::vbYesNo |
                                     platform::runtime::vbQuestion, QStringLiteral("Média non compatible ou invalide")) ==
           platform::runtime::vbYes;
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
