// mainwindow_screenshot OUTPUT-FOLDER FOLDER-TO-BURN: shows the main window on the
// display it is given, saves it as startup.png, presses "Insérer un disque
// vierge", saves waiting.png when asked for a disc, answers OK and saves detected.png;
// then the list and burn pages, and the dialogs of the options page and the logo
// (temp.png, burner.png, about.png, taken from the screen with their frames). The
// recorders and the settings folder come from the environment (screenshot.sh).
#include "mainwindow/FrmMain.h"

#include "platform/forms/Program.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <functional>

namespace {

// Every question is answered with OK, every chooser cancelled; `asked` runs first.
class AnswerOk final : public platform::runtime::DialogResponder {
public:
    int messageBox(const platform::runtime::MessageBoxRequest &request) override
    {
        std::printf("message: %s\n", qPrintable(request.prompt));
        if (asked)
            asked();
        return platform::runtime::vbOK;
    }
    std::function<void()> asked;
    std::optional<QStringList> fileDialog(const platform::runtime::FileDialogRequest &) override { return {}; }
};

void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

bool grab(platform::forms::Form &form, const QString &file)
{
    settle();
    return form.widget()->window()->grab().save(file);
}

// A dialog as the screen shows it, the window manager's frame included.
bool grabFramed(platform::forms::Form &form, const QString &file)
{
    // The window manager frames it meanwhile.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300) {
        settle();
        QThread::msleep(10);
    }
    const QRect frame = form.widget()->window()->frameGeometry();
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
}

// Each modal dialog is saved under `file` and closed.
bool grabDialog(const std::function<void()> &open, const QString &file)
{
    bool saved = false;
    platform::forms::Program::setModalDriver([&](platform::forms::Form &dialog) {
        saved = grabFramed(dialog, file);
        dialog.unload();
    });
    platform::forms::Program::runHandler(open);
    platform::forms::Program::setModalDriver({});
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mainwindow_screenshot OUTPUT-FOLDER FOLDER-TO-BURN\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    AnswerOk answers;
    platform::runtime::setDialogResponder(&answers);
    platform::runtime::App::setTitle(QStringLiteral("Dunmarel"));

    mainwindow::FrmMain window(mainwindow::dunmarelBuild(), QLatin1Char('"') + QString::fromLocal8Bit(argv[2]) + QLatin1Char('"'));
    platform::forms::Program::runHandler([&] { window.show(); });
    if (!window.loaded())
        return 1;
    bool saved = grab(window, out + QStringLiteral("/startup.png"));
    window.NextButton->click();
    saved &= grab(window, out + QStringLiteral("/options.png"));
    window.PreviousButton->click();
    // The request for a disc comes while the waiting panel shows.
    answers.asked = [&] { saved &= grab(window, out + QStringLiteral("/waiting.png")); };
    platform::forms::Program::runHandler([&] { window.QorvKnob2(3).click(); });
    answers.asked = {};
    saved &= grab(window, out + QStringLiteral("/detected.png"));
    window.NextButton->click();
    saved &= grab(window, out + QStringLiteral("/list.png"));
    window.NextButton->click();
    saved &= grab(window, out + QStringLiteral("/burn.png"));
    window.QorvKnob1->click();
    window.NextButton->click();
    saved &= grabDialog([&] { window.TempSearch->click(); }, out + QStringLiteral("/temp.png"));
    saved &= grabDialog([&] { window.GraveurPossibilities->click(); }, out + QStringLiteral("/burner.png"));
    saved &= grabDialog([&] { window.Image1->onClick(); }, out + QStringLiteral("/about.png"));
    return saved ? 0 : 1;
}
