// mainwindow_screenshot PROGRAM OUTPUT-FOLDER [FOLDER-TO-BURN]: shows the main
// window of Dunmarel (with the folder) or Ambrisel on the display it is given and
// saves what the screen shows around it, window manager's frame included:
// PROGRAM-startup.png, -options.png, -waiting.png (while asked for a disc),
// -detected.png, -list.png, -newfolder.png (the new-folder dialog over the list
// page), -burn.png, -temp.png, -burner.png and -about.png (the dialogs of the
// options page and the logo), and -question.png (a real message box, to see Qt's French
// buttons). The recorders and the settings folder come from the environment
// (screenshot.sh).
#include "express/FrmMain.h"
#include "mainwindow/FrmMain.h"
#include "mainwindow/FrmMainFolder.h"
#include "mainwindow/FrmMakeDir.h"

#include "platform/forms/Program.h"
#include "platform/forms/Translations.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

namespace forms = platform::forms;
namespace rt = platform::runtime;

// Every question is answered with OK, every chooser cancelled; `asked` runs first.
class AnswerOk final : public rt::DialogResponder {
public:
    int messageBox(const rt::MessageBoxRequest &request) override
    {
        std::printf("message: %s\n", qPrintable(request.prompt));
        if (asked)
            asked();
        return rt::vbOK;
    }
    std::function<void()> asked;
    std::optional<QStringList> fileDialog(const rt::FileDialogRequest &) override { return {}; }
};

// Lets the window manager map and frame the windows and the program paint them.
void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 700)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The screen around `window`: its frame and a few pixels of desktop.
bool grab(const QWidget &window, const QString &file)
{
    settle();
    const QRect around = window.frameGeometry().adjusted(-6, -6, 6, 6);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    return screen.copy(around.intersected(screen.rect())).save(file);
}

// The modal dialog that `open` shows is saved under `file` and closed.
bool grabDialog(const std::function<void()> &open, const QString &file)
{
    bool saved = false;
    platform::forms::Program::setModalDriver([&](platform::forms::Form &dialog) {
        saved = grab(*dialog.widget(), file);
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: mainwindow_screenshot Dunmarel|Ambrisel OUTPUT-FOLDER [FOLDER-TO-BURN]\n");
        return 2;
    }
    forms::loadQtTranslations();
    const QString program = QString::fromLocal8Bit(argv[1]);
    const bool folderVariant = program == QLatin1String("Dunmarel");
    const QString out = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + program + QLatin1Char('-');
    QDir().mkpath(QString::fromLocal8Bit(argv[2]));
    AnswerOk answers;
    rt::setDialogResponder(&answers);
    rt::App::setTitle(program);

    QStringList arguments;
    if (folderVariant && argc > 3)
        arguments << QString::fromLocal8Bit(argv[3]);
    const std::unique_ptr<mainwindow::FrmMain> made =
        folderVariant ? std::unique_ptr<mainwindow::FrmMain>(std::make_unique<mainwindow::FrmMainFolder>(arguments))
                      : std::make_unique<express::FrmMain>();
    mainwindow::FrmMain &window = *made;
    forms::Program::runHandler([&] { window.show(); });
    if (!window.loaded())
        return 1;
    QWidget &shown = *window.widget();
    bool saved = grab(shown, out + QStringLiteral("startup.png"));
    window.NextButton->click();
    saved &= grab(shown, out + QStringLiteral("options.png"));
    window.PreviousButton->click();
    // The request for a disc comes while the waiting panel shows.
    answers.asked = [&] { saved &= grab(shown, out + QStringLiteral("waiting.png")); };
    forms::Program::runHandler([&] { window.QorvKnob2(folderVariant ? 3 : 1).click(); });
    answers.asked = {};
    saved &= grab(shown, out + QStringLiteral("detected.png"));
    window.NextButton->click();
    saved &= grab(shown, out + QStringLiteral("list.png"));
    forms::Program::setModalDriver([&](forms::Form &dialog) {
        saved &= grab(*dialog.widget(), out + QStringLiteral("newfolder.png"));
        dynamic_cast<mainwindow::FrmMakeDir &>(dialog).Command1->click();
    });
    forms::Program::runHandler([&] { window.QorvKnob7->click(); });
    forms::Program::setModalDriver({});
    window.NextButton->click();
    saved &= grab(shown, out + QStringLiteral("burn.png"));
    window.QorvKnob1->click();
    window.NextButton->click();
    saved &= grabDialog([&] { window.TempSearch->click(); }, out + QStringLiteral("temp.png"));
    saved &= grabDialog([&] { window.GraveurPossibilities->click(); }, out + QStringLiteral("burner.png"));
    saved &= grabDialog([&] { window.Image1->onMouseDown(1, 0, 0, 0); }, out + QStringLiteral("about.png"));

    // A real message box of the dialog service, closed once it is seen.
    rt::setDialogResponder(nullptr);
    QTimer::singleShot(300, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            saved &= grab(*box, out + QStringLiteral("question.png"));
            box->button(QMessageBox::No)->click();
        }
    });
    rt::MsgBox(QStringLiteral("Êtes-vous sur de vouloir supprimer le fichier suivant de la liste ? "),
               rt::vbYesNoCancel | rt::vbQuestion, QStringLiteral("Suppression..."));
    return saved ? 0 : 1;
}
