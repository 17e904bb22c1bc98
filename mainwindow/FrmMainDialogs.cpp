// The dialogs the main window opens: the staging-folder and recorder dialogs of
// the options page, and the about box, which each program opens from its logo.
#include "FrmBurner.h"
#include "FrmMain.h"
#include "FrmTemp.h"
#include "frmAbout.h"

namespace mainwindow {

using namespace platform::forms;

void FrmMain::connectDialogHandlers()
{
    TempSearch->onClick = [this] { TempSearch_Click(); };
    GraveurPossibilities->onClick = [this](int) { GraveurPossibilities_Click(); };
    Image1->onMouseDown = [this](int Button, int Shift, double X, double Y) { Image1_MouseDown(Button, Shift, X, Y); };
}

void FrmMain::TempSearch_Click()
{
    FrmTemp dialog(*RepTempTxt);
    dialog.show(vbModal, this);
}

void FrmMain::GraveurPossibilities_Click()
{
    FrmBurner dialog(*Combo1);
    dialog.show(vbModal, this);
}

void FrmMain::showAbout()
{
    frmAbout dialog(build_);
    dialog.show(vbModal, this);
}

} // namespace mainwindow
