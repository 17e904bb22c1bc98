// The cancel-button program: the window frmUndo, offered over DDE under the
// program's own file name (Haltrix or Revokel) and the topic "Undo", for the main
// program that started it (MainProgram.h).
//
// A window that cannot offer its conversation (no private folder for it) or is
// started with arguments it does not understand says why on its error output and
// ends with exit code 1 at once, so that its main program can report it.
#include "MainProgram.h"
#include "frmUndo.h"
#include "platform/dde/FormLinks.h"
#include "platform/forms/Program.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::dde::FormLinks links;
    std::optional<qint64> mainProgram;
    std::unique_ptr<cancelbutton::frmUndo> form;
    try {
        mainProgram = cancelbutton::mainProgramOf(app.arguments());
        form = std::make_unique<cancelbutton::frmUndo>();
    } catch (const platform::runtime::Error &error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(platform::runtime::App::exeName()),
                     qPrintable(error.description()));
        return 1;
    }
    return platform::forms::Program::run([&] {
        if (mainProgram)
            cancelbutton::watchMainProgram(*mainProgram, &app, [] { platform::forms::Program::end(0); });
        form->show();
    });
}
