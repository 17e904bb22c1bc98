// Dunmarel, the folder variant: burns the content of the folder its command line
// names. The program lives as long as its main window.
//
// The arguments are taken before Qt sees them, and Qt is given none: a folder
// named like one of Qt's own options ("-style", "-reverse") is a folder here.
#include "CommandLine.h"
#include "FrmMainFolder.h"

#include "platform/dde/FormLinks.h"
#include "platform/forms/Translations.h"
#include "platform/runtime/App.h"

#include <QApplication>

int main(int argc, char **argv)
{
    const QStringList arguments = mainwindow::programArguments(argc, argv);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    platform::forms::loadQtTranslations();
    platform::dde::FormLinks links; // the cancel window's link
    platform::runtime::App::setTitle(QStringLiteral("Dunmarel"));
    mainwindow::FrmMainFolder window(arguments);
    return platform::forms::Program::run([&] { window.show(); });
}
