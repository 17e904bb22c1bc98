// What tells the two programs built from this window apart. The window is laid
// out once, for both; everything the express build names, places or leaves out
// differently is read from here, and nowhere else. The express build's own
// handlers (load, first activation, recorder choice, disc-format click, used
// space) are chosen by `folderVariant`: the express build starts without a
// command line or a start-up capacity, stays open without a recorder, offers the
// three disc formats beside the detection and starts an empty list with every
// format choice (the list is compiled after the format, so no capacity check).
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
    // The folder variant burns one folder from its command line; it has the
    // folder label, the recorder label, the burn-settings page's "Suivant" and
    // "Explorer les Fichiers" and the list page's "Fermer".
    bool folderVariant = true;
    // The caption the window has before its load step runs.
    QString designCaption;
    // The disc-format page.
    QString discFormatTitle;
    // Where the Blu-ray, DVD and CD buttons lie (parked when they are not offered).
    Place formatButtons[3];
    QString detectCaption;
    Place detectButton;
    // The recorder list and its label: on the disc-format page, or at window level.
    bool recorderListOnPage = true;
    Place recorderList;
    Place recorderLabel;
    // The cancel-button program below System/ ("<name>.sys"), also its link's service name.
    QString cancelProgram;
    // The folder variant's folder picker (FolderPicker.h), given by the program
    // that links it: the chosen folder, or "" (also when there is none).
    QString (*folderPicker)(int32_t ParentHwnd) = nullptr;
};

// The folder variant.
const Build &dunmarelBuild();
// The express program: the user compiles the list of items by hand.
const Build &ambriselBuild();

} // namespace mainwindow
