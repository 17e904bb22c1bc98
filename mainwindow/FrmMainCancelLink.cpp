// The main window's side of a write: the cancel window beside it (started, linked
// over DDE, told to end) and the data writer's progress, which lets messages run,
// takes in a stop from either stop button and cancels the write.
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
#include "common/SizeAndPaths.h"

#include "platform/forms/Buttons.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace mainwindow {

using namespace common;
using platform::discmaster::DataWriterProgress;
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

} // namespace mainwindow
