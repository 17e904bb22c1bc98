// The burn page's buttons: "Graver" burns the list to the inserted disc,
// "Crééer une image ISO" saves the same image to a file, "Annuler" asks the
// running operation to stop.
#include "FrmMain.h"

#include "common/Dec.h"

namespace mainwindow {

using namespace common;

void FrmMain::BurnButton_Click(int Index)
{
    if (Index == 2) {
        Dec::CancelRequested = true;
        Label14->setCaption(QStringLiteral("Arrêt de la gravure demandé... Veuillez patienter..."));
        ShowLog(QStringLiteral("Interruption du processus de gravure..."));
        return;
    }
}

} // namespace mainwindow
