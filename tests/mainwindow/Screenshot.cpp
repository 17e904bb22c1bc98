// mainwindow_screenshot OUTPUT-FOLDER FOLDER-TO-BURN: shows the main window on the
// display it is given, saves it as startup.png, presses "Insérer un disque
// vierge", saves waiting.png when asked for a disc, answers OK and saves detected.png. The
// recorders and the settings folder come from the environment (screenshot.sh).
#include "mainwindow/FrmMain.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

#include <QApplication>
#include <QDir>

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

    mainwindow::FrmMain window(mainwindow::dunmarelBuild(), {QString::fromLocal8Bit(argv[2])});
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
    return saved ? 0 : 1;
}
