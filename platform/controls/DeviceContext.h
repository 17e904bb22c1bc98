// A device context in the manner of the system's drawing functions, over an image
// that the control owns and shows. Colours are COLORREF values (0x00BBGGRR, already
// translated from OLE colours). Rectangles cover columns left..right-1 and rows
// top..bottom-1; a line does not include its end point; everything is clipped to
// the image.
//
// Choices of our own: the surface is true-colour, so palettes change no colour and
// there are none; text is always drawn without filling its background, as Unicode,
// without anti-aliasing (so that masks and pixel checks stay exact); a line of text
// is as high as the font's ascent plus descent; DT_VCENTER and DT_BOTTOM only act on
// a single line (DT_SINGLELINE), as on the original platform.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

namespace platform::controls {

using ColorRef = uint32_t;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect &) const = default;
};

// Format flags of drawText, with the values the system's callers pass.
enum DrawTextFormat : unsigned {
    DT_LEFT = 0x0,
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

// A caption with its "&" prefixes resolved: "&&" is a literal "&", "&x" shows x
// underlined (the first such character only).
struct PrefixedText {
    QString text;
    int underlined = -1; // index in text, -1 for none
};
PrefixedText resolvePrefixes(const QString &caption);

class DeviceContext {
public:
    explicit DeviceContext(QSize size = {});

    QSize size() const { return image_.size(); }
    // Changes the size; the content is lost, as a new bitmap's would be.
    void resize(QSize size);
    const QImage &image() const { return image_; }

    void fillRect(const Rect &rect, ColorRef colour);
    void frameRect(const Rect &rect, ColorRef colour);

    // Solid pen; lines run from the current position to (x, y), without (x, y).
    void setPen(ColorRef colour, int width = 1);
    void moveTo(int x, int y);
    void lineTo(int x, int y);

    void setPixel(int x, int y, ColorRef colour);
    ColorRef pixel(int x, int y) const; // 0 outside the image

    void setFont(const QFont &font);
    const QFont &font() const { return font_; }
    void setTextColor(ColorRef colour) { textColour_ = colour; }
    ColorRef textColor() const { return textColour_; }

    // Draws, or with DT_CALCRECT only measures (setting rect's right and bottom),
    // the text in rect; returns the height of the text.
    int drawText(const QString &text, Rect &rect, unsigned format);

    // Copies a width x height block of source at (xSrc, ySrc) to (xDest, yDest),
    // leaving the destination as it is wherever the source has the mask colour.
    void transparentCopy(int xDest, int yDest, int width, int height, const QImage &source, int xSrc,
                         int ySrc, ColorRef mask);

private:
    struct TextLine {
        PrefixedText content;
        int width = 0;
    };
    QList<TextLine> layoutLines(const QString &text, int maxWidth, unsigned format) const;
    void plot(int x, int y, ColorRef colour);

    QImage image_;
    QFont font_;
    ColorRef textColour_ = 0;
    ColorRef penColour_ = 0;
    int penWidth_ = 1;
    int x_ = 0;
    int y_ = 0;
};

} // namespace platform::controls
