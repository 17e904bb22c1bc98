// The recorder and medium check: opens the recorder of a table row, optionally
// asks for a disc, waits until recorder and medium are usable, reads the medium
// type and write speeds, prepares an image with the medium's defaults, finds out
// whether the medium is blank or continues an earlier recording, and computes
// its free bytes. Every wait lets window messages run.
//
// A failing step is tried again after five seconds (the retry handler), at most
// six times in all between two resets of the shared counter; then the check ends
// with the failure's message. The optional outputs are pointers: nullptr is an
// omitted argument.
#pragma once

#include "IMAPI_2.h"

#include "platform/runtime/Variant.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace common {

// Returns the medium's name (MediaTypeText) or a French text saying why the check failed; "" when the user
// cancelled the request to insert a disc.
QString CheckRecorderAndMedia(const RecorderInfo &RecorderRow, std::vector<WriteSpeedEntry> &WriteSpeeds,
                              bool AskInsert = false, platform::runtime::Variant *FreeBytes = nullptr,
                              bool *SessionImported = nullptr, bool *MediaBlank = nullptr, bool AllowRetry = false);

// The "x" figure of a write speed in sectors per second on the medium named `MediaName`; 0 for a name
// without "CD", "DVD" or "BD".
int16_t SpeedFactor(const platform::runtime::Variant &Speed, const QString &MediaName);

} // namespace common
