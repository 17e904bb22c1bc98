/*
 * Paints images with one colour left transparent: the picture version checks the type and hands
 * the image to the DC version, which translates the mask colour and leaves the copying to the
 * device context.
 */
#include "cImageManipulation.h"

#include "mXPWells.h"

namespace tabstrip {

void cImageManipulation::PaintTransparentDC(platform::controls::DeviceContext &hDCDest, int xDest, int yDest,
                                            int Width, int Height, const QImage &hdcSrc, int xSrc, int ySrc,
                                            platform::runtime::OleColor clrMask) const
{
    // An offset of 0 changes no component; the call only turns a possible system colour into the
    // plain RGB value that pixels are compared with.
    hDCDest.transparentCopy(xDest, yDest, Width, Height, hdcSrc, xSrc, ySrc,
                            mXPWells::OffsetColor(clrMask, 0).colour);
}

void cImageManipulation::PaintTransparentPicture(platform::controls::DeviceContext &hDCDest,
                                                 const platform::forms::Picture &picSource, int xDest, int yDest,
                                                 int Width, int Height, int xSrc, int ySrc,
                                                 platform::runtime::OleColor clrMask) const
{
    if (picSource.type() == platform::forms::vbPicTypeBitmap)
        PaintTransparentDC(hDCDest, xDest, yDest, Width, Height, picSource.image(), xSrc, ySrc, clrMask);
}

} // namespace tabstrip
