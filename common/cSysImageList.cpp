#include "cSysImageList.h"

#include "platform/forms/Color.h"
#include "platform/shell/SystemImageList.h"

#include <QPainter>

#include <limits>

namespace common {

namespace rt = platform::runtime;
namespace shell = platform::shell;

namespace {

// The small list below 32 pixels, the large one from 32 on.
shell::IconSize listSize(int32_t iconSizeX) { return iconSizeX < 32 ? shell::IconSize::Small : shell::IconSize::Large; }

QColor colourOrWindow(rt::OleColor colour)
{
    const int32_t rgb = cSysImageList::TranslateColor(colour);
    return platform::forms::toQColor(rgb == -1 ? rt::vbWindowBackground : rgb);
}

} // namespace

cSysImageList::~cSysImageList() { Destroy(); }

int cSysImageList::SystemColourDepth() const { return shell::displayColourDepth(); }

bool cSysImageList::Create()
{
    Destroy();
    const std::optional<shell::FileIconInfo> info = shell::fileIconInfo(QStringLiteral(".txt"), listSize(iconSizeX_), true);
    const int32_t handle = info ? info->imageList : 0;
    hIml_ = handle == -1 ? 0 : handle;
    return hIml_ != 0;
}

void cSysImageList::Destroy() { hIml_ = 0; }

void cSysImageList::Clear() { Create(); }

shell::SystemImageList *cSysImageList::list() const { return shell::SystemImageList::fromHandle(hIml_); }

int32_t cSysImageList::ItemIndex(const rt::Variant &vKey, bool bForceLoadFromDisk) const
{
    if (vKey.isNumeric())
        return vKey.toLong();
    const std::optional<shell::FileIconInfo> info =
        shell::fileIconInfo(vKey.toString(), listSize(iconSizeX_), !bForceLoadFromDisk);
    return info ? info->index : 0;
}

QPixmap cSysImageList::iconOf(int32_t index) const
{
    const shell::SystemImageList *own = list();
    return own && index >= 0 ? own->pixmap(index) : QPixmap();
}

StdPicture cSysImageList::ItemPicture(const rt::Variant &vKey) const { return IconToPicture(ItemCopyOfIcon(vKey)); }

QPixmap cSysImageList::ItemCopyOfIcon(const rt::Variant &vKey) const { return iconOf(ItemIndex(vKey, false)); }

void cSysImageList::DrawImage(const rt::Variant &vKey, QPainter &hdc, int xPixels, int yPixels, bool bSelected,
                              bool bCut, bool bDisabled, rt::OleColor oCutDitherColour, int32_t hExternalIml) const
{
    const int32_t index = ItemIndex(vKey, false);
    if (index < 0)
        return;
    const shell::SystemImageList *from = hExternalIml != 0 ? shell::SystemImageList::fromHandle(hExternalIml) : list();
    const unsigned style = shell::ILD_TRANSPARENT | (bCut || bSelected ? shell::ILD_BLEND50 : 0u);
    if (bCut) {
        if (from)
            from->draw(index, hdc, xPixels, yPixels, style, colourOrWindow(oCutDitherColour));
    } else if (bDisabled) {
        if (const shell::SystemImageList *own = list())
            shell::drawDisabledIcon(hdc, xPixels, yPixels, QSize(iconSizeX_, iconSizeY_), own->icon(index));
    } else if (from) {
        from->draw(index, hdc, xPixels, yPixels, style);
    }
}

StdPicture cSysImageList::ImagePictureStrip(const std::vector<rt::Variant> &vKeys, rt::OleColor oBackColor,
                                            bool bForceLoadFromDisk) const
{
    const shell::SystemImageList *own = list();
    if (!own || vKeys.empty())
        return {};
    const int64_t width = int64_t(vKeys.size()) * iconSizeX_;
    if (width <= 0 || width > std::numeric_limits<int>::max() || iconSizeY_ <= 0)
        return {};
    QPixmap strip(int(width), iconSizeY_);
    if (strip.isNull())
        return {};
    strip.fill(colourOrWindow(oBackColor));
    QPainter painter(&strip);
    for (size_t position = 0; position < vKeys.size(); ++position)
        own->draw(ItemIndex(vKeys[position], bForceLoadFromDisk), painter, int(position) * iconSizeX_, 0,
                  shell::ILD_TRANSPARENT);
    painter.end();
    return BitmapToPicture(strip);
}

StdPicture cSysImageList::IconToPicture(const QPixmap &hIcon)
{
    return hIcon.isNull() ? StdPicture{} : StdPicture{hIcon, StdPicture::Icon};
}

StdPicture cSysImageList::BitmapToPicture(const QPixmap &hBmp)
{
    return hBmp.isNull() ? StdPicture{} : StdPicture{hBmp, StdPicture::Bitmap};
}

int32_t cSysImageList::TranslateColor(rt::OleColor clr, int32_t /*hPal*/)
{
    return rt::isValidColor(clr) ? platform::forms::toOleColor(platform::forms::toQColor(clr)) : -1;
}

} // namespace common
