/*
 * Runs the start code and then Qt's event loop, and keeps the ended flag and exit code that its
 * functions share. The start code goes through the same wrapper as handlers, which turns an end
 * request or an escaped exception into a call of end; that unloads the loaded forms and stops the
 * main loop. The loop is entered only if a form is still loaded after the start.
 */
#include "Program.h"

#include "Form.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace platform::forms {

namespace {

bool programEnded = false;
int programExitCode = 0;
bool mainLoopRunning = false;
Program::ModalDriver driver;

bool anyFormLoaded()
{
    for (Form *form : Form::all())
        if (form->loaded())
            return true;
    return false;
}

void reportUntrapped(int32_t number, const QString &description)
{
    runtime::MsgBox(QStringLiteral("Erreur d'exécution '%1' :\n\n%2").arg(number).arg(description),
                    runtime::vbCritical);
}

} // namespace

void End(int exitCode) { throw ProgramEnd{exitCode}; }

int Program::run(const std::function<void()> &start)
{
    programEnded = false;
    programExitCode = 0;
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        gui->setQuitOnLastWindowClosed(false); // hidden forms may still be loaded
    runHandler(start);
    if (programEnded)
        return programExitCode;
    if (!anyFormLoaded()) {
        programEnded = true;
        return programExitCode;
    }
    mainLoopRunning = true;
    const int code = QCoreApplication::exec();
    mainLoopRunning = false;
    // The loop can also stop through a quit that did not come from end; the forms are then still
    // to be unloaded.
    if (!programEnded)
        end(code);
    return programExitCode;
}

bool Program::ended() { return programEnded; }
int Program::exitCode() { return programExitCode; }

void Program::end(int exitCode)
{
    // Set before the unloading, so that a formUnloaded call made meanwhile finds the program ended
    // and does not enter end again.
    programEnded = true;
    programExitCode = exitCode;
    for (Form *form : Form::all())
        if (form->loaded())
            form->unloadSilently(); // a modal loop of the form returns
    // Only a running loop may be told: told before it runs, Qt would make every
    // later nested loop return at once.
    if (mainLoopRunning)
        QCoreApplication::exit(exitCode);
}

void Program::formUnloaded()
{
    if (!programEnded && !anyFormLoaded())
        end(0);
}

void Program::runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const ProgramEnd &request) {
        end(request.exitCode);
    } catch (const runtime::Error &error) {
        // The message comes first, while the forms are still loaded; the exit code is then 1.
        reportUntrapped(error.number(), error.description());
        end(1);
    } catch (const std::exception &failure) {
        reportUntrapped(runtime::InvalidProcedureCall, QString::fromLocal8Bit(failure.what()));
        end(1);
    }
}

void Program::setModalDriver(ModalDriver next) { driver = std::move(next); }
const Program::ModalDriver &Program::modalDriver() { return driver; }

} // namespace platform::forms
