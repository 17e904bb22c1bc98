// The cancel-button program: the window frmUndo, offered over DDE under the
// program's own file name (Haltrix or Revokel) and the topic "Undo".
#include "TestHooks.h"
#include "frmUndo.h"
#include "platform/dde/FormLinks.h"
#include "platform/forms/Program.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::dde::FormLinks links;
    std::unique_ptr<cancelbutton::frmUndo> form;
    return platform::forms::Program::run([&form] {
        form = std::make_unique<cancelbutton::frmUndo>();
        cancelbutton::installTestHooks(*form);
        form->show();
    });
}
