// What LibburnRecorders finds of the drives: the scan of the machine's bus,
// bounded in time and reused for a while, and what a grabbed drive tells of
// itself and of its medium.
#pragma once

#include "LibburnLibrary.h"

#include <optional>
#include <vector>

namespace platform::discmaster::libburn {

struct ScanResult {
    QString address;
    QString vendor, product, revision;
};

// A fixed-width text field of libburn's, without its padding.
QString field(const char *text, size_t size);

// The drives of the machine, from a scan bounded in time.
std::vector<ScanResult> scannedDrives();

// Whether the medium is overwritable (no sessions of its own).
bool isOverwritable(int role, int profile);
std::vector<int32_t> profilesOf(const Grab &grab);
// Whether the drive pulls its tray in by itself: the loading mechanism of its
// removable-medium feature is a tray or a changer (not a caddy, slot or pop-up).
bool loadsMedia(const Grab &grab);
// Reads whole sectors; false when the drive cannot give them.
bool readData(burn::burn_drive *drive, int64_t lba, int64_t count, char *buffer);
// The medium in the drive; none when the drive is empty.
std::optional<Medium> mediumIn(const Grab &grab);

} // namespace platform::discmaster::libburn
