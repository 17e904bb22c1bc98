// The cancel window: one borderless rounded window above all others, in the
// bottom-right corner of the work area, with the big stop button and its caption.
// It is the DDE source of the topic "Undo"; its hidden text box Commande is the
// item the main program links to and pokes its commands into.
//
// Commands: "QUIT" in any letter case ends the program (exit code 0); "POS" top "|"
// left moves the window (twips); "POS" without "|" moves the top only and leaves
// the left where it is; a part whose number no screen could hold leaves its side
// where it is.
#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/outside/QorvKnob.h"

namespace cancelbutton {

class frmUndo : public platform::forms::Form {
public:
    frmUndo();

    platform::forms::TextBox &Commande;
    platform::outside::QorvKnob &BurnButton; // element 2 of its control array
    platform::forms::Label &Label1;

private:
    void Form_Load();
    void Form_Activate();
    void BurnButton_Click(int Index);
    void Commande_Change();
    void ShapeWindow();
};

} // namespace cancelbutton
