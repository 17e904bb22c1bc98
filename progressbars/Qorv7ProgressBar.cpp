/*
 * Supplies the sizes, colours and pictures of one bar and hands them to ProgressBarBase once, at
 * construction; it adds no behaviour of its own.
 */
#include "Qorv7ProgressBar.h"

#include "Pieces.h"
#include "Qorv7Bar.h"

namespace qorv7bar {

// Designated initialisers must keep the order in which the base declares its settings. The track
// takes 225 of the 230 twips of height, and zeroStopsTimer is set here, unlike in
// Qorv7ProgressLarge, whose timer runs on to its next tick at Value 0.
Qorv7ProgressBar::Qorv7ProgressBar()
    : ProgressBarBase(progressBarClass(), {.height = 230,
                                           .trackHeight = 225,
                                           .endWidth = 15,
                                           .baseLeft = 15,
                                           .baseTop = 15,
                                           .baseHeight = 315,
                                           .canvasBackColor = RGB(255, 255, 255),
                                           .glossStep = 75,
                                           .drawsLine = true,
                                           .zeroStopsTimer = true,
                                           .track = pieces::track(),
                                           .trackLeft = pieces::trackLeft(),
                                           .trackRight = pieces::trackRight(),
                                           .middle = pieces::fillMiddle(),
                                           .capLeft = pieces::fillLeft(),
                                           .capRight = pieces::fillRight(),
                                           .gloss = pieces::gloss()})
{
}

} // namespace qorv7bar
