// A write on a drive of LibburnRecorders: the stream becomes the track's
// data, read on libburn's thread never more than AheadSectors past the progress
// last reported, so that a cancel takes effect at once.
#pragma once

#include "LibburnLibrary.h"

namespace platform::discmaster::libburn {

// Writes the job's stream as one track, reporting the progress; ends early when progress says stop.
void writeOn(const Grab &grab, const WriteJob &job, const WriteProgress &progress);

} // namespace platform::discmaster::libburn
