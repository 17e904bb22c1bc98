// The font of a window or control (a standard font object): face name, size in
// points, weight, styles and character set. It is a value: assigning a font copies
// it, and a control that wants to follow a change assigns it again.
//
// The size is kept to four decimals, as the runtime keeps it (8.25). The Windows
// faces the windows were designed with map to installed equivalents through
// fontconfig: the face is kept as given, and Qt is told which families stand in
// for it.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

namespace platform::forms {

class Font {
public:
    Font() = default;
    Font(QString name, double size, bool bold = false, bool italic = false);

    const QString &name() const { return name_; }
    void setName(QString name) { name_ = std::move(name); }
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

    // The Qt font to draw with.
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

} // namespace platform::forms
