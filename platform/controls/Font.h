// The font object of the control runtime (a standard font): face name, size in
// points, weight and styles. It is a value here: assigning a font copies it, and
// a control that wants to follow a change assigns it again.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

namespace platform::controls {

class Font {
public:
    Font() = default;
    Font(QString name, double size) : name_(std::move(name)), size_(size) {}

    const QString &name() const { return name_; }
    void setName(QString name) { name_ = std::move(name); }
    // Points, kept to four decimals as the runtime keeps them (8.25).
    double size() const { return size_; }
    void setSize(double points);
    int weight() const { return weight_; }
    void setWeight(int weight) { weight_ = weight; }
    bool bold() const { return weight_ >= 700; }
    void setBold(bool bold) { weight_ = bold ? 700 : 400; }
    bool italic() const { return italic_; }
    void setItalic(bool italic) { italic_ = italic; }
    bool underline() const { return underline_; }
    void setUnderline(bool underline) { underline_ = underline; }
    bool strikethrough() const { return strikethrough_; }
    void setStrikethrough(bool strikethrough) { strikethrough_ = strikethrough; }
    int16_t charset() const { return charset_; }
    void setCharset(int16_t charset) { charset_ = charset; }

    // The Qt font to draw with; the face names of the original desktop map to
    // installed equivalents through the font substitution of the system.
    QFont toQFont() const;

    bool operator==(const Font &other) const = default;

private:
    QString name_ = QStringLiteral("MS Sans Serif");
    double size_ = 8.25;
    int weight_ = 400;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    int16_t charset_ = 0;
};

} // namespace platform::controls
