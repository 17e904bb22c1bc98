// The system icons for the main window: the icon index of any file, by the file
// itself or by its name's extension alone, its icon as a picture that the window's
// image list stores, a strip of several icons, and an icon drawn in the styles of
// a list item (selected, cut, disabled).
//
// The class wraps the process's system image list (platform/shell/SystemImageList.h):
// the small list while IconSizeX is below 32, the large one from 32 on. It never
// makes or frees a list of its own; its handle only says which list it uses.
//
// Choices of this port:
// - A device context is a QPainter; whatever it paints on (a QImage, a widget)
//   receives the icon.
// - A picture is a StdPicture: the pixels in a QPixmap and the picture type. A
//   handle of an icon or a bitmap is the QPixmap itself, owned by whoever holds
//   it; the null pixmap is the handle 0.
// - Colours are OLE colours; the screen is true-colour, so there are no palettes
//   and TranslateColor ignores the one it is given.
// - A strip whose back colour names no colour is filled with the window colour,
//   as a cut icon's dither colour is.
#pragma once

#include "platform/runtime/OleColor.h"
#include "platform/runtime/Variant.h"

#include <QPixmap>

#include <cstdint>
#include <vector>

class QPainter;

namespace platform::shell {
class SystemImageList;
}

namespace common {

// A picture object as the class hands it out. A null pixmap is Nothing. A window
// stores it as its own picture type from the pixmap and the type.
struct StdPicture {
    enum Type { None = 0, Bitmap = 1, Icon = 3 }; // the picture types' numbers
    QPixmap pixmap;
    int type = None;

    bool isNothing() const { return pixmap.isNull(); }
};

class cSysImageList {
public:
    cSysImageList() = default;
    ~cSysImageList();
    cSysImageList(const cSysImageList &) = delete;
    cSysImageList &operator=(const cSysImageList &) = delete;

    int SystemColourDepth() const;

    // Takes the system list of the icon size; false (and a handle of 0) when there is none.
    bool Create();
    // Forgets the handle; the list itself belongs to the process.
    void Destroy();

    // Draws the icon of vKey with its top left corner at (xPixels, yPixels). A cut
    // or selected icon is half blended with oCutDitherColour (cut) or the highlight
    // colour (selected); a disabled one is drawn greyed at IconSizeX × IconSizeY.
    // hExternalIml, when not 0, is the list to draw from.
    void DrawImage(const platform::runtime::Variant &vKey, QPainter &hdc, int xPixels, int yPixels,
                   bool bSelected = false, bool bCut = false, bool bDisabled = false,
                   platform::runtime::OleColor oCutDitherColour = platform::runtime::vbWindowBackground,
                   int32_t hExternalIml = 0) const;

    int32_t IconSizeX() const { return iconSizeX_; }
    void setIconSizeX(int32_t lSizeX) { iconSizeX_ = lSizeX; }
    int32_t IconSizeY() const { return iconSizeY_; }
    void setIconSizeY(int32_t lSizeY) { iconSizeY_ = lSizeY; }

    // A number, or a text that reads as one, is an index already. Otherwise the
    // icon of the file vKey names: by the file itself with bForceLoadFromDisk, by
    // its name's extension without (the file need not exist). 0 when the file
    // cannot be looked at.
    int32_t ItemIndex(const platform::runtime::Variant &vKey, bool bForceLoadFromDisk = false) const;
    // The icon of ItemIndex(vKey) as an icon picture; Nothing when there is none.
    StdPicture ItemPicture(const platform::runtime::Variant &vKey) const;
    // The icon of ItemIndex(vKey), the caller's own copy; a null pixmap when there is none.
    QPixmap ItemCopyOfIcon(const platform::runtime::Variant &vKey) const;

    // Takes the system list again.
    void Clear();
    int32_t hIml() const { return hIml_; }

    // One bitmap picture with the icons of vKeys side by side, IconSizeX apart,
    // on oBackColor; Nothing without a list or without keys.
    StdPicture ImagePictureStrip(const std::vector<platform::runtime::Variant> &vKeys,
                                 platform::runtime::OleColor oBackColor, bool bForceLoadFromDisk = false) const;

    static StdPicture IconToPicture(const QPixmap &hIcon);
    static StdPicture BitmapToPicture(const QPixmap &hBmp);
    // The RGB value of an OLE colour, or -1 when it names no colour.
    static int32_t TranslateColor(platform::runtime::OleColor clr, int32_t hPal = 0);

private:
    platform::shell::SystemImageList *list() const;
    QPixmap iconOf(int32_t index) const;

    int32_t hIml_ = 0;
    int32_t iconSizeX_ = 16;
    int32_t iconSizeY_ = 16;
};

} // namespace common
