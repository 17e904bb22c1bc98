// Ambrisel, the express program: burns a list of items the user compiles by hand.
// It takes no command line. The program lives as long as its main window.
#include "FrmMain.h"

#include "platform/dde/FormLinks.h"
#include "platform/forms/Translations.h"
#include "platform/runtime/App.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    platform::forms::loadQtTranslations();
    platform::dde::FormLinks links; // the cancel window's link
    platform::runtime::App::setTitle(QStringLiteral("Ambrisel"));
    express::FrmMain window;
    return platform::forms::Program::run([&] { window.show(); });
}
