// The picture painter of the tab strip: copies a block of pixels or a picture onto
// a device context with one colour left out, so that a tab's picture shows the tab
// through its mask colour.
//
// The classic way builds a monochrome mask and combines it with raster operations;
// on a true-colour surface the device context does the same per pixel, and no
// halftone palette is needed (it would change no colour), so the painter keeps none.
#pragma once

#include "platform/controls/DeviceContext.h"
#include "platform/runtime/OleColor.h"
#include "platform/forms/Picture.h"

class QImage;

namespace tabstrip {

class cImageManipulation {
public:
    void PaintTransparentDC(platform::controls::DeviceContext &hDCDest, int xDest, int yDest, int Width, int Height,
                            const QImage &hdcSrc, int xSrc, int ySrc, platform::runtime::OleColor clrMask) const;
    // Only a bitmap is painted: Nothing and an icon paint nothing.
    void PaintTransparentPicture(platform::controls::DeviceContext &hDCDest,
                                 const platform::forms::Picture &picSource, int xDest, int yDest, int Width,
                                 int Height, int xSrc, int ySrc, platform::runtime::OleColor clrMask) const;
};

} // namespace tabstrip
