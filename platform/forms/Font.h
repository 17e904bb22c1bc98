// The font of a window or control as the programs name it (face, size in points,
// bold, italic, underline). The Windows faces the windows were designed with map
// to installed equivalents through fontconfig: the face is kept as given, and Qt
// is told which families stand in for it.
#pragma once

#include <QFont>
#include <QStringList>
#include <QString>

namespace platform::forms {

struct Font {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QFont toQFont() const;
    bool operator==(const Font &) const = default;
};

} // namespace platform::forms
