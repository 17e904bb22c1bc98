// The program-wide state of the burn workflow, shared by the main window, its
// dialogs and the disc services. Plain variables without accessors: each step of
// the workflow reads and assigns them directly. Everything starts at zero, false,
// empty or Empty.
//
// FolderToBurn, FolderName and BurnSucceeded serve the folder variant only; the
// express variant links the same library and never touches them.
#pragma once

#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace common {

class cSysImageList;

namespace Dec {

// Folder variant: the folder burned, its last component, and whether a burn succeeded.
extern QString FolderToBurn;
extern QString FolderName;
extern bool BurnSucceeded;

// The system icon list, created at start-up.
extern std::shared_ptr<cSysImageList> SysImageList;

// 0: the tab pages show, 1: the burn-data pages show; BurnDataStep picks one of
// them (0 burn settings, 1 file list, 2 burn page).
extern int16_t BurnDataMode;
extern int16_t BurnDataStep;

enum DiscTypes : int16_t { BluRay = 0, Dvd = 1, Cd = 2, DetectInserted = 3 };
extern int16_t DiscType;
extern int16_t RecorderIndex; // row of IMAPI_2::Recorders, equal to the recorder list's index

// Free bytes of the inserted medium; Empty until a check has read a known medium type.
extern platform::runtime::Variant FreeSpaceOnMedia;
extern bool CancelRequested;
extern double MediaCapacity;   // bytes the chosen disc format holds
extern double SpaceUsedOnMedia; // bytes of every item of the file list

// The physical medium type a burn asks for: 2 CD-R, 6 DVD+R, 8 DVD+R double
// layer, 18 BD-R; 0 not yet set; -1 no usable medium.
extern int16_t MediaType;

// Answer of the new-folder dialog: a path inside the disc ending in the
// separator, empty when cancelled.
extern QString NewFolderName;
extern QString IsoFilePath;

// One item per fixed drive: its mount point, "|" and its free-space text.
extern QStringList FixedDrives;

} // namespace Dec
} // namespace common
