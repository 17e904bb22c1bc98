// The names, texts and places that tell the two programs built from this window
// apart. Each program's own window hands its table to the shared window
// (FrmMainFolder.h for the folder variant, express/FrmMain.h for the express
// program); what a program does differently is in its own window's procedures.
#pragma once

#include <QString>

#include <cstdint>

namespace mainwindow {

// A place in twips: left, top, width, height.
struct Place {
    double left = 0, top = 0, width = 0, height = 0;
};

struct Build {
    // Program name: the settings' application name, the message boxes' title.
    QString appName;
    // The caption the window has before its load step runs.
    QString designCaption;
    // The disc-format page.
    QString discFormatTitle;
    // Where the Blu-ray, DVD and CD buttons lie (parked when they are not offered).
    Place formatButtons[3];
    QString detectCaption;
    Place detectButton;
    // The cancel-button program below System/ ("<name>.sys"), also its link's service name.
    QString cancelProgram;
    // The first line of the about box's description, and the caption of its bottom
    // label, which opens the help on the command line when it has one.
    QString aboutDescription;
    QString aboutHelpCaption;
};

} // namespace mainwindow
