/*
 * Keeps a font's values and builds the QFont to draw with, after making sure the substitute
 * families are registered.
 */
#include "Font.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform::forms {

namespace {

// Registers once the families that stand in for the designed Windows faces.
void registerSubstitutes()
{
    // The initialiser of a local static runs on the first call only, so later fonts do not append
    // the same substitutes again.
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                                   QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        return true;
    }();
    (void)done;
}

} // namespace

Font::Font(QString name, double size, bool bold, bool italic) : name_(std::move(name)), italic_(italic)
{
    setSize(size);
    setBold(bold);
}

// Rounds to four decimals: 8.123456 becomes 81234.56, then 81235, and is stored as 8.1235.
void Font::setSize(double points) { size_ = std::round(points * 10000.0) / 10000.0; }

QFont Font::toQFont() const
{
    registerSubstitutes();
    QFont font(name_);
    // Qt refuses point sizes of zero or less, so such a font draws at 8.25 while size() still
    // returns the value set.
    font.setPointSizeF(size_ > 0 ? size_ : 8.25);
    font.setWeight(QFont::Weight(std::clamp(weight_, 1, 1000)));
    font.setItalic(italic_);
    font.setUnderline(underline_);
    font.setStrikeOut(strikethrough_);
    return font;
}

} // namespace platform::forms
