// Dunmarel, the folder variant: burns the content of the folder its command line
// names. The program lives as long as its main window.
#include "CommandLine.h"
#include "FolderPicker.h"
#include "FrmMain.h"

#include "platform/dde/FormLinks.h"
#include "platform/runtime/App.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    platform::dde::FormLinks links; // the cancel window's link
    platform::runtime::App::setTitle(QStringLiteral("Dunmarel"));
    mainwindow::Build build = mainwindow::dunmarelBuild();
    build.folderPicker = mainwindow::BrowseFolderToBurn;
    mainwindow::FrmMain window(build, mainwindow::joinArguments(application.arguments().mid(1)));
    return platform::forms::Program::run([&] { window.show(); });
}
