/*
 * Computes the bar pictures pixel by pixel from colour functions, so no image resource is needed.
 * draw() walks a width by height grid and asks the function it is given for the colour of each
 * pixel; small factories build such functions for track ends, fill caps, gloss and gauge fills.
 * PIECE wraps a drawing in a function with a local static, so the work is done on the first call
 * and later calls return the stored Picture. toolboxPicture() stands outside that scheme and draws
 * afresh on every call.
 */
#include "Pieces.h"

#include <QImage>

#include <cmath>
#include <functional>

namespace qorv7bar::pieces {

using namespace colors;

namespace {

using Pixel = std::function<QRgb(int x, int y)>;

Picture draw(int width, int height, const Pixel &pixel)
{
    // The format keeps alpha in the top byte, unmultiplied, so a pixel function must return a full
    // ARGB value; a bare 0xRRGGBB would come out transparent.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixel(x, y));
    return Picture(std::move(image));
}

QRgb mix(QRgb from, QRgb to, double t)
{
    // t = 0 gives `from` and t = 1 gives `to`. Halfway between fill and glossPeak the red channel
    // is 61 + 139 × 0.5 = 130.5, rounded to 131.
    const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

QRgb trackRow(int y) { return y == 0 ? trackTop : trackBody; }

// Green fill: a lighter band over the upper third.
QRgb fillRow(int y, int height) { return y >= 1 && y <= height / 3 ? fillBand : fill; }

// A track end: an edge column on the outer side, rounded corners of the given
// radius (0 for square) left white.
Pixel trackEnd(int width, int height, bool left, int radius)
{
    return [=](int x, int y) -> QRgb {
        // Counting columns from the outer side lets the same test serve the left end and its
        // mirror image.
        const int outer = left ? x : width - 1 - x;
        if (radius > 0 && outer < radius) {
            // Distance into the corner zone, 0 between the corners. With height 15 and radius 4,
            // row 0 gives 4, row 3 gives 1, rows 4 to 10 give 0 and row 14 gives 4.
            const int cornerY = y < radius ? radius - y : (y > height - 1 - radius ? y - (height - 1 - radius) : 0);
            const int dx = radius - outer;
            if (dx * dx + cornerY * cornerY > radius * radius)
                return 0xFFFFFFFF;
        }
        return outer == 0 ? trackEdge : trackRow(y);
    };
}

Pixel fillCap(int width, int height, bool left)
{
    // Past the edge column the rows come from fillRow() with the same height as the middle piece,
    // so cap and middle join without a step.
    return [=](int x, int y) -> QRgb {
        const int outer = left ? x : width - 1 - x;
        return outer == 0 ? fillEdge : fillRow(y, height);
    };
}

// Brightest in the middle column, fading to the fill at both sides.
Pixel glossOf(int width, int height)
{
    return [=](int x, int y) {
        // Falls between two columns when the width is even: for 74 it is 36.5. Dividing by centre
        // + 1 keeps a trace of gloss in the outermost columns, 1 - 36.5 / 37.5, about 0.03.
        const double centre = (width - 1) / 2.0;
        return mix(fillRow(y, height), glossPeak, 1.0 - std::abs(x - centre) / (centre + 1));
    };
}

Pixel gaugeFill(QRgb light, QRgb body)
{
    // The row numbers are fixed for a height of 15: rim on rows 0 and 14, light on 1 to 6, body on
    // 7 to 13. Another height needs other numbers.
    return [=](int, int y) { return y == 0 || y == 14 ? gaugeRim : (y <= 6 ? light : body); };
}

Pixel solid(QRgb color)
{
    return [=](int, int) { return color; };
}

} // namespace

#define PIECE(name, ...)                                                                                          \
    Picture name()                                                                                               \
    {                                                                                                            \
        static const Picture picture = __VA_ARGS__;                                                              \
        return picture;                                                                                          \
    }

// Sizes repeated in a factory call must match those given to draw(): right-hand ends find their
// outer column from width - 1, and a mismatch would misplace the edge.
PIECE(track, draw(229, 15, [](int, int y) { return trackRow(y); }))
PIECE(trackLeft, draw(2, 15, trackEnd(2, 15, true, 0)))
PIECE(trackRight, draw(1, 15, solid(trackEdge)))
PIECE(fillMiddle, draw(29, 13, [](int, int y) { return fillRow(y, 13); }))
PIECE(fillLeft, draw(19, 13, fillCap(19, 13, true)))
PIECE(fillRight, draw(19, 13, fillCap(19, 13, false)))
PIECE(gloss, draw(74, 13, glossOf(74, 13)))
PIECE(bottomLine, draw(25, 1, solid(line)))

PIECE(largeTrack, draw(2, 25, [](int, int y) { return trackRow(y); }))
PIECE(largeTrackLeft, draw(2, 25, trackEnd(2, 25, true, 0)))
PIECE(largeTrackRight, draw(2, 25, trackEnd(2, 25, false, 0)))
PIECE(largeFillMiddle, draw(2, 23, [](int, int y) { return fillRow(y, 23); }))
PIECE(largeFillLeft, draw(24, 23, fillCap(24, 23, true)))
PIECE(largeFillRight, draw(27, 23, fillCap(27, 23, false)))
PIECE(largeGloss, draw(92, 23, glossOf(92, 23)))

PIECE(waitTrackLeft, draw(21, 15, trackEnd(21, 15, true, 4)))
PIECE(waitTrackRight, draw(21, 15, trackEnd(21, 15, false, 4)))
PIECE(waitEdge, draw(1, 15, solid(trackEdge)))
PIECE(waitRunLeft, draw(2, 15, trackEnd(2, 15, true, 0)))
PIECE(waitHighlight, draw(115, 13, [](int x, int y) {
          // Opaque in the middle, transparent at both ends.
          const double opacity = std::sin(M_PI * (x + 0.5) / 115.0);
          // Sampling at x + 0.5 makes the fade symmetrical: column 57 gets alpha 255, columns 0
          // and 114 get 3.
          const QRgb color = fillRow(y, 13);
          return qRgba(qRed(color), qGreen(color), qBlue(color), int(std::lround(255 * opacity)));
      }))

PIECE(gaugeTrack, draw(2, 15, [](int, int y) { return y == 14 ? gaugeBottom : gaugeEmpty; }))
PIECE(gaugeGreenFill, draw(2, 15, gaugeFill(gaugeLight, gaugeGreen)))
PIECE(gaugeRedFill, draw(1, 15, gaugeFill(gaugeLightRed, gaugeRed)))
PIECE(gaugeLeft, draw(2, 15, solid(gaugeEnd)))
PIECE(gaugeRightOff, draw(2, 15, solid(gaugeOff)))
PIECE(gaugeRedLeft, draw(2, 15, solid(gaugeRedEnd)))
PIECE(gaugeRedRight, draw(2, 15, solid(gaugeRedEnd)))

#undef PIECE

Picture toolboxPicture(int index)
{
    // A small bar, filled to a quarter more for each control of the library.
    const int filled = 4 + 3 * index;
    return draw(16, 15, [filled, index](int x, int y) -> QRgb {
        if (y < 4 || y > 10)
            return 0xFFC0C0C0; // the toolbox's grey
        if (x == 0 || x == 15 || y == 4 || y == 10)
            return trackEdge;
        // Must come before the fill test: index 3 has filled = 13, which would otherwise paint
        // column 12 green.
        if (index == 3 && x >= 12)
            return gaugeRed;
        return x < filled ? fillRow(y - 5, 5) : trackBody;
    });
}

} // namespace qorv7bar::pieces
