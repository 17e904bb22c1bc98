// The main window of the express program Ambrisel: the user compiles the list of
// items by hand, after choosing the disc format among Blu-ray, DVD and CD or
// letting the inserted disc be detected. It starts without a command line or a
// start-up capacity, stays open without a recorder, keeps its design caption,
// and starts an empty list with every format choice (the list is compiled after
// the format, so there is no capacity check). The recorder list and its label lie
// at window level, top right; there is no recorder label, no folder label, and
// no "Suivant", "Explorer les Fichiers" or "Fermer".
//
// The procedures below take the place of the folder variant's of the same names
// (mainwindow/FrmMainFolder.h); everything else is the shared window's.
#pragma once

#include "mainwindow/FrmMain.h"

namespace express {

class FrmMain final : public mainwindow::FrmMain {
public:
    FrmMain();

private:
    void Form_Load() override;
    void Form_Activate() override;
    void Combo1_Click() override;
    void QorvKnob2_Click(int Index) override;
    void prepareDiscTypeEnd() override;
    void QorvKnob1_Click() override;
    void Image1_MouseDown(int Button, int Shift, double X, double Y) override;

    void layOutOwnWindowLevel() override;
};

// The express program's names, texts and places.
const mainwindow::Build &ambriselBuild();

} // namespace express
