/*
 * Configures ProgressBarBase as the larger of the two bars by passing it another set of sizes,
 * pictures and switches at construction, with no code of its own beyond that.
 */
#include "Qorv7ProgressLarge.h"

#include "Pieces.h"
#include "Qorv7Bar.h"

namespace qorv7bar {

// Here the track is as high as the control, 375 of 375, where the smaller bar leaves 5 over. The
// canvas takes the system's button face colour rather than a fixed white. A setting added to the
// base must be placed in declaration order here too.
Qorv7ProgressLarge::Qorv7ProgressLarge()
    : ProgressBarBase(progressLargeClass(), {.height = 375,
                                             .trackHeight = 375,
                                             .endWidth = 30,
                                             .baseLeft = 10,
                                             .baseTop = 10,
                                             .baseHeight = 340,
                                             .canvasBackColor = platform::runtime::vbButtonFace,
                                             .glossStep = 100,
                                             .drawsLine = false,
                                             .zeroStopsTimer = false,
                                             .track = pieces::largeTrack(),
                                             .trackLeft = pieces::largeTrackLeft(),
                                             .trackRight = pieces::largeTrackRight(),
                                             .middle = pieces::largeFillMiddle(),
                                             .capLeft = pieces::largeFillLeft(),
                                             .capRight = pieces::largeFillRight(),
                                             .gloss = pieces::largeGloss()})
{
}

} // namespace qorv7bar
