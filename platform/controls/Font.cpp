/*
 * Rounds font sizes to four decimals and turns the font's fields into a QFont.
 */
#include "Font.h"

#include <algorithm>
#include <cmath>

namespace platform::controls {

void Font::setSize(double points) { size_ = std::round(points * 10000.0) / 10000.0; }

QFont Font::toQFont() const
{
    QFont font(name_);
    // Qt takes only point sizes above zero.
    font.setPointSizeF(size_ > 0 ? size_ : 8.25);
    font.setWeight(QFont::Weight(std::clamp(weight_, 1, 1000)));
    font.setItalic(italic_);
    font.setUnderline(underline_);
    font.setStrikeOut(strikethrough_);
    return font;
}

} // namespace platform::controls
