/*
 * Holds the single definition of each variable declared in Dec.h; those without an initialiser
 * here start as empty objects through their default constructors.
 */
#include "Dec.h"

namespace common::Dec {

QString FolderToBurn;
QString FolderName;
bool BurnSucceeded = false;
std::shared_ptr<cSysImageList> SysImageList;
int16_t BurnDataMode = 0;
int16_t BurnDataStep = 0;
int16_t DiscType = 0;
int16_t RecorderIndex = 0;
platform::runtime::Variant FreeSpaceOnMedia;
bool CancelRequested = false;
double MediaCapacity = 0;
double SpaceUsedOnMedia = 0;
int16_t MediaType = 0;
QString NewFolderName;
QString IsoFilePath;
QStringList FixedDrives;

} // namespace common::Dec
