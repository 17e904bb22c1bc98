// FrmMakeDir, the new-folder dialog of the list page: the user picks where the
// folder goes (the image root or a folder row of the list) and types its name.
// The answer is left in Dec::NewFolderName: "" when cancelled, else the folder's
// path inside the image ending in "/". The dialog creates nothing itself.
//
// Each showing is a new object: the parent list is rebuilt from the rows of the
// moment and nothing typed survives. A name of blanks only is refused like an
// empty one (the dialog beeps and stays open); trailing blanks are cut, every
// other character is kept as typed, "\" included. Names that cannot be a folder
// on the disc, "." and ".." and any name holding the separator "/", are refused
// with a message (title the program's) and the dialog stays open on the name.
#pragma once

#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TextBox.h"

namespace mainwindow {

class FrmMakeDir : public platform::forms::Form {
public:
    // `ListFile`: the main window's list, read when the dialog loads.
    explicit FrmMakeDir(const platform::forms::ListView &ListFile);

    platform::forms::Label *Label2 = nullptr;
    platform::forms::ComboBox *Combo1 = nullptr;
    platform::forms::Label *Label1 = nullptr;
    platform::forms::TextBox *Text1 = nullptr;
    platform::forms::CommandButton *Command2 = nullptr; // "&Ok"
    platform::forms::CommandButton *Command1 = nullptr; // "&Annuler"

    // The design entry of Combo1: the image root.
    static const QString RootEntry;

private:
    void Form_Load();
    void Form_Activate();
    void Text1_GotFocus();
    void Command2_Click();
    void Command1_Click();

    const platform::forms::ListView &ListFile_;
};

} // namespace mainwindow
