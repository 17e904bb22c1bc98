#include "FrmTemp.h"
#include "Pictures.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/Dialogs.h"

namespace mainwindow {

using namespace platform::forms;
namespace rt = platform::runtime;

const QString FrmTemp::WinTempDir = QStringLiteral("WinTempDir");

StagingPlaces machineStagingPlaces() { return {common::ListFixedDrives, common::MakeStagingFolder}; }

FrmTemp::FrmTemp(TextBox &RepTempTxt, StagingPlaces places) : RepTempTxt_(RepTempTxt), places_(std::move(places))
{
    setCaption(QStringLiteral("Choix du répertoire temporaire"));
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setControlBox(false);
    setShowInTaskbar(false);
    setStartUpPosition(vbStartUpOwner);
    setClientSize(7110, 4395);

    Label1 = &add<Label>(QStringLiteral("Label1"));
    Label1->setCaption(
        QStringLiteral("Il est souhaitable de choisir le disque le plus rapide et où il existe le maximum d'espace libre."));
    Label1->move(135, 90, 6900, 240);
    ImageListTemp = &add<ImageList>(QStringLiteral("ImageListTemp"));
    ImageListTemp->listImages().add(QStringLiteral("WT"), Picture(tempFolderPicture()));
    ImageListTemp->listImages().add(QStringLiteral("DT"), Picture(drivePicture()));
    ListViewTemp = &add<ListView>(QStringLiteral("ListViewTemp"));
    ListViewTemp->move(90, 405, 6900, 3300);
    ListViewTemp->setFullRowSelect(true);
    Command2 = &add<CommandButton>(QStringLiteral("Command2"));
    Command2->setCaption(QStringLiteral("&OK"));
    Command2->move(5445, 3870, 1545, 375);
    Command1 = &add<CommandButton>(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("&Annuler"));
    Command1->move(225, 3870, 1500, 375);

    onLoad = [this] { Form_Load(); };
    Command2->onClick = [this] { Command2_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
    ListViewTemp->onDblClick = [this] { ListViewTemp_DblClick(); };
}

void FrmTemp::Form_Load()
{
    ListViewTemp->setVisible(false);
    ListViewTemp->listItems().clear();
    ListViewTemp->setIcons(ImageListTemp);
    ListViewTemp->setSmallIcons(ImageListTemp);
    ListViewTemp->columnHeaders().add(-1, QStringLiteral("Disque"), QStringLiteral("Chemin du répertoire temporaite de windows"),
                                      3300);
    ListViewTemp->columnHeaders().add(-1, QStringLiteral("SIZE"), QStringLiteral("Espace libre"), 3300);
    ListViewTemp->setView(lvwReport);
    ListViewTemp->setVisible(true);

    ListViewTemp->listItems()
        .add(-1, WinTempDir, QStringLiteral("Répertoire temporaire de Windows"), QStringLiteral("WT"), QStringLiteral("WT"))
        .setSubItem(1, common::DriveSpaceText(common::GetTempDir().toString()));
    places_.listFixedDrives();
    for (const QString &drive : common::Dec::FixedDrives) {
        const QStringList parts = drive.split(QLatin1Char('|'));
        ListViewTemp->listItems()
            .add(-1, parts.at(0), parts.at(0), QStringLiteral("DT"), QStringLiteral("DT"))
            .setSubItem(1, parts.value(1));
    }
}

void FrmTemp::Command2_Click() { chooseSelected(); }
void FrmTemp::ListViewTemp_DblClick() { chooseSelected(); }
void FrmTemp::Command1_Click() { unload(); }

void FrmTemp::chooseSelected()
{
    const ListItem *row = ListViewTemp->selectedItem();
    if (!row) {
        unload();
        return;
    }
    QString path;
    if (row->key() != WinTempDir) {
        path = row->text() + QStringLiteral("Temp/");
        const QString problem = places_.makeStagingFolder(path);
        if (!problem.isEmpty()) {
            rt::MsgBox(QStringLiteral("Le répertoire temporaire « ") + path + QStringLiteral(" » ne peut pas être utilisé : ") +
                           problem + QStringLiteral(".\r\n\r\nVeuillez choisir un autre disque."),
                       rt::vbExclamation);
            return;
        }
    } else {
        path = common::GetTempDir().toString();
    }
    RepTempTxt_.setText(path);
    unload();
}

} // namespace mainwindow
