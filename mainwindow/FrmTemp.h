// FrmTemp, the staging-folder dialog of the options page: the system temporary
// folder or a folder "Temp/" at the root of one of the fixed drives (mount
// points), each with the free space of its drive. The choice goes into the main
// window's RepTempTxt, for the running program only (the setting read at start-up
// is never written).
//
// Each showing is a new object, so the drives and their free space are current.
//
// Mended: the folder on the chosen drive is made and proved with a file before it
// is taken; a drive that cannot take it (read-only, access refused) is told in a
// message box and the dialog stays open for another choice, instead of leaving a
// staging folder that fails later in the burn. OK with no row chosen changes
// nothing.
#pragma once

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TextBox.h"

#include <functional>

namespace mainwindow {

// Where the dialog finds the drives and how it makes the staging folder on one.
struct StagingPlaces {
    // Refills common::Dec::FixedDrives ("root|free-space text" items).
    std::function<void()> listFixedDrives;
    // "" when the folder is there and takes files, else why not (MakeStagingFolder).
    std::function<QString(const QString &folder)> makeStagingFolder;
};
// The fixed drives of the machine and common::MakeStagingFolder.
StagingPlaces machineStagingPlaces();

class FrmTemp : public platform::forms::Form {
public:
    // `RepTempTxt`: the main window's staging-folder box, written by OK.
    explicit FrmTemp(platform::forms::TextBox &RepTempTxt, StagingPlaces places = machineStagingPlaces());

    platform::forms::Label *Label1 = nullptr;
    platform::forms::ListView *ListViewTemp = nullptr;
    platform::forms::ImageList *ImageListTemp = nullptr;
    platform::forms::CommandButton *Command2 = nullptr; // "&OK"
    platform::forms::CommandButton *Command1 = nullptr; // "&Annuler"

    // The key of the system temporary folder's row.
    static const QString WinTempDir;

private:
    void Form_Load();
    void Command2_Click();
    void Command1_Click();
    void ListViewTemp_DblClick();
    // OK and the double-click: the selected row's folder into RepTempTxt.
    void chooseSelected();

    platform::forms::TextBox &RepTempTxt_;
    StagingPlaces places_;
};

} // namespace mainwindow
