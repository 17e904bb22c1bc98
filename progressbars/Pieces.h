// The stored pictures the bars of this library compose, drawn here in code at the
// sizes the controls were designed for, so every machine shows the same pixels.
// Each function draws its picture once and hands out the same picture after.
#pragma once

#include "platform/forms/Picture.h"

namespace qorv7bar::pieces {

using platform::forms::Picture;

// The colours the pieces are made of, for the controls' tests and toolbox pictures.
namespace colors {
constexpr unsigned trackTop = 0xFFF2F2F2;    // lighter top edge of a grey track
constexpr unsigned trackBody = 0xFFCFCFCF;       // body of a grey track
constexpr unsigned trackEdge = 0xFF9A9A9A;   // ends and edges of a track
constexpr unsigned fillBand = 0xFF9BE58C;    // lighter band of the green fill
constexpr unsigned fill = 0xFF3DB23A;        // body of the green fill
constexpr unsigned fillEdge = 0xFF23801F;    // outer column of a fill cap
constexpr unsigned glossPeak = 0xFFC8FFBE;       // peak of the gloss
constexpr unsigned line = 0xFF5E9C55;        // the line across the bottom of a frame
constexpr unsigned gaugeEmpty = 0xFFE6E6E6;  // empty gauge
constexpr unsigned gaugeBottom = 0xFFAAAAAA; // darker bottom edge of the empty gauge
constexpr unsigned gaugeRim = 0xFFA0A0A0;    // top and bottom lines of a gauge fill
constexpr unsigned gaugeLight = 0xFF96E68C;  // upper half of the green gauge fill
constexpr unsigned gaugeGreen = 0xFF28AA28;  // lower half of the green gauge fill
constexpr unsigned gaugeLightRed = 0xFFF08C8C;
constexpr unsigned gaugeRed = 0xFFD21E1E;
constexpr unsigned gaugeRedEnd = 0xFFB41414;
constexpr unsigned gaugeEnd = 0xFF8C8C8C;    // grey left end
constexpr unsigned gaugeOff = 0xFFD7D7D7;    // right end of an unfilled gauge
} // namespace colors

// Qorv7ProgressBar
Picture track();         // 229 x 15, grey with a lighter top edge
Picture trackLeft();     // 2 x 15
Picture trackRight();    // 1 x 15
Picture fillMiddle();    // 29 x 13, green with a lighter band
Picture fillLeft();      // 19 x 13
Picture fillRight();     // 19 x 13
Picture gloss();         // 74 x 13
Picture bottomLine();    // 25 x 1

// Qorv7ProgressLarge
Picture largeTrack();     // 2 x 25
Picture largeTrackLeft(); // 2 x 25
Picture largeTrackRight();// 2 x 25
Picture largeFillMiddle();// 2 x 23
Picture largeFillLeft();  // 24 x 23
Picture largeFillRight(); // 27 x 23
Picture largeGloss();     // 92 x 23

// Qorv7BarWait
Picture waitTrackLeft();  // 21 x 15, rounded
Picture waitTrackRight(); // 21 x 15, rounded
Picture waitEdge();       // 1 x 15
Picture waitRunLeft();    // 2 x 15
Picture waitHighlight();  // 115 x 13, fading out at both ends

// Qorv7CalcProgressBar (all 15 high)
Picture gaugeTrack();     // 2 wide
Picture gaugeGreenFill(); // 2 wide
Picture gaugeRedFill();   // 1 wide
Picture gaugeLeft();      // 2 wide: the left end, filled or not
Picture gaugeRightOff();  // 2 wide
Picture gaugeRedLeft();   // 2 wide
Picture gaugeRedRight();  // 2 wide

// The 16 x 15 toolbox pictures of the four controls.
Picture toolboxPicture(int index);

} // namespace qorv7bar::pieces
