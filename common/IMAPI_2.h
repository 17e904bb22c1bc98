// The recorder table, the records the recorder and medium check fills, and the
// disc objects the enumeration and the check keep between their steps.
#pragma once

#include "platform/discmaster/DiscMaster.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace common {

// One row of the recorder table, fields in their historical order.
struct RecorderInfo {
    QString UniqueId;        // "@@@@@@@@@@" appended marks a recorder that could not be read
    QString VendorId;
    QString ProductId;
    QString ProductRevision;
    QString VolumeName;
    QString CanLoadMedia;    // "True" or "False"
    QString LegacyDeviceNumber;
    QString VolumePath;      // mount point of the drive, empty when it has none
    int32_t MediaBits = 0;   // 1 CD, 4 DVD, 8 DVD double layer, 0x20 BD, 0x40 BD double layer writer
    QString MediaNames;      // profile names, each followed by ";"
};

// One supported write speed of the inserted medium.
struct WriteSpeedEntry {
    platform::runtime::Variant SectorsPerSecond;
    platform::runtime::Variant Factor; // a 16-bit integer: the figure shown before "x"
};

// Rows 0 to N-1 in the enumeration order of the recorders, then one empty spare
// row; empty until the first enumeration.
using RecorderTable = std::vector<RecorderInfo>;

namespace IMAPI_2 {

extern RecorderTable Recorders;

// Work object of the enumeration; empty outside it.
extern std::shared_ptr<platform::discmaster::MsftDiscRecorder2> DiscRecorder;
// A new one for every operation that asks it; kept until the next replaces it.
extern std::shared_ptr<platform::discmaster::MsftDiscMaster2> DiscMaster;
// The data writer of the last recorder and medium check, kept until the next check.
extern std::shared_ptr<platform::discmaster::MsftDiscFormat2Data> DiscFormatData;

} // namespace IMAPI_2
} // namespace common
