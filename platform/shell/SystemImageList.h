// The system image list: the icons of files as the desktop shows them, kept once
// per process and numbered, so that every window asking for the icon of a file
// type gets the same index and the same picture.
//
// Icons come from the desktop's icon theme through the MIME database: a file's
// type is found by its name alone or by the file itself (its content; a folder is
// a folder), and the type's icon name, then its generic icon name, is looked up
// in the theme. A type the theme has no icon for takes the style's plain file or
// folder icon. One icon name is one icon: two types that the theme draws with the
// same name share an index.
//
// Index 0 is always the icon of a file of unknown type (the answer when a file
// cannot be looked at); the other icons take the next free index in the order in
// which they are first asked for, and keep it for the life of the process.
//
// A file name whose bytes are not UTF-8 arrives here already decoded, with its
// odd bytes replaced: by its name it still gets its extension's icon, but the
// file itself cannot be reached and gives nothing.
//
// The icons exist in two lists, small (16 × 16 pixels) and large (32 × 32), with
// the same indexes, each known by a handle (never 0 or -1). Both lists belong to
// the process: nobody creates or destroys them. Use them from the GUI thread.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace platform::shell {

enum class IconSize { Small, Large };

// Drawing styles of an icon, with the values the programs pass. The lists have no
// background colour of their own, so an icon is always drawn through its mask and
// ILD_NORMAL draws as ILD_TRANSPARENT does.
enum DrawStyle : unsigned {
    ILD_NORMAL = 0x0,
    ILD_TRANSPARENT = 0x1,
    ILD_BLEND25 = 0x2, // a quarter of the blend colour over the icon
    ILD_BLEND50 = 0x4, // half of the blend colour over the icon: the look of a selected or cut item
};

// Where the icon of a file is: the handle of its list and its index there.
struct FileIconInfo {
    int32_t imageList = 0;
    int32_t index = 0;
};

// The icon of `path` in the list of the given size. With `byExtensionOnly` the
// name alone decides and the file need not exist; otherwise the file itself is
// looked at, and a missing file gives nothing.
std::optional<FileIconInfo> fileIconInfo(const QString &path, IconSize size, bool byExtensionOnly);

class SystemImageList {
public:
    static SystemImageList &get(IconSize size);
    // The list with this handle, or nullptr.
    static SystemImageList *fromHandle(int32_t handle);

    int32_t handle() const;
    QSize iconSize() const;
    // Icons known so far (indexes 0 to count - 1).
    int32_t count() const;

    // A null icon or pixmap for an index outside the list. The pixmap is the
    // list's size in pixels, unless a device pixel ratio asks for more.
    QIcon icon(int32_t index) const;
    QPixmap pixmap(int32_t index, qreal devicePixelRatio = 1.0) const;

    // Draws icon `index` with its top left corner at (x, y), as sharp as the
    // painter's device can show it; a blend style mixes
    // `blendColour` into it, the desktop's highlight colour when that is invalid.
    // An index outside the list draws nothing.
    void draw(int32_t index, QPainter &painter, int x, int y, unsigned style,
              const QColor &blendColour = {}) const;

private:
    explicit SystemImageList(IconSize size) : size_(size) {}

    IconSize size_;
};

// Draws an icon in the desktop's disabled look (greyed, as the style greys it),
// scaled to `size`.
void drawDisabledIcon(QPainter &painter, int x, int y, QSize size, const QIcon &icon);

// Bits per pixel of the primary screen (24 when there is no screen).
int displayColourDepth();

} // namespace platform::shell
