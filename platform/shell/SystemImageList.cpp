#include "SystemImageList.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <vector>

namespace platform::shell {

namespace {

constexpr int32_t smallListHandle = 1;
constexpr int32_t largeListHandle = 2;

// The style's own icons go by names no theme icon can have.
const QString styleFileIcon = QStringLiteral(":file");
const QString styleFolderIcon = QStringLiteral(":folder");

// The icon name that draws a file of this type: the type's own icon, its generic
// icon, else the style's plain file or folder icon.
QString iconNameOf(const QMimeType &type, bool folder)
{
    for (const QString &name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return name;
    }
    return folder ? styleFolderIcon : styleFileIcon;
}

QIcon iconNamed(const QString &name)
{
    if (name == styleFileIcon)
        return QFileIconProvider().icon(QFileIconProvider::File);
    if (name == styleFolderIcon)
        return QFileIconProvider().icon(QFileIconProvider::Folder);
    return QIcon::fromTheme(name);
}

// The icons known to the process, by index, and the index of each icon name.
class Registry {
public:
    static Registry &instance()
    {
        static Registry known;
        return known;
    }

    int32_t indexOf(const QString &iconName)
    {
        if (const auto found = indexes_.constFind(iconName); found != indexes_.constEnd())
            return *found;
        const auto index = int32_t(icons_.size());
        icons_.push_back(iconNamed(iconName));
        indexes_.insert(iconName, index);
        return index;
    }

    int32_t count() const { return int32_t(icons_.size()); }

    QIcon icon(int32_t index) const { return index >= 0 && index < count() ? icons_[size_t(index)] : QIcon(); }

private:
    // Index 0 is the icon of a file of unknown type.
    Registry() { indexOf(iconNameOf(QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")), false)); }

    std::vector<QIcon> icons_;
    QHash<QString, int32_t> indexes_;
};

int32_t indexByName(const QString &path)
{
    return Registry::instance().indexOf(iconNameOf(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension), false));
}

std::optional<int32_t> indexOfFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    return Registry::instance().indexOf(iconNameOf(QMimeDatabase().mimeTypeForFile(info), info.isDir()));
}

// Pixels per point of what the painter paints on.
qreal ratioOf(const QPainter &painter) { return painter.device() ? painter.device()->devicePixelRatioF() : 1.0; }

QPixmap blended(const QPixmap &picture, const QColor &colour, double share)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Only where the icon is: its transparent pixels stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setOpacity(share);
    painter.fillRect(image.rect(), colour);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

std::optional<FileIconInfo> fileIconInfo(const QString &path, IconSize size, bool byExtensionOnly)
{
    const std::optional<int32_t> index = byExtensionOnly ? indexByName(path) : indexOfFile(path);
    if (!index)
        return std::nullopt;
    return FileIconInfo{SystemImageList::get(size).handle(), *index};
}

SystemImageList &SystemImageList::get(IconSize size)
{
    static SystemImageList small(IconSize::Small);
    static SystemImageList large(IconSize::Large);
    return size == IconSize::Small ? small : large;
}

SystemImageList *SystemImageList::fromHandle(int32_t handle)
{
    switch (handle) {
    case smallListHandle: return &get(IconSize::Small);
    case largeListHandle: return &get(IconSize::Large);
    default: return nullptr;
    }
}

int32_t SystemImageList::handle() const { return size_ == IconSize::Small ? smallListHandle : largeListHandle; }

QSize SystemImageList::iconSize() const { return size_ == IconSize::Small ? QSize(16, 16) : QSize(32, 32); }

int32_t SystemImageList::count() const { return Registry::instance().count(); }

QIcon SystemImageList::icon(int32_t index) const { return Registry::instance().icon(index); }

QPixmap SystemImageList::pixmap(int32_t index, qreal devicePixelRatio) const
{
    const QIcon found = icon(index);
    return found.isNull() ? QPixmap() : found.pixmap(iconSize(), devicePixelRatio);
}

void SystemImageList::draw(int32_t index, QPainter &painter, int x, int y, unsigned style,
                           const QColor &blendColour) const
{
    QPixmap picture = pixmap(index, ratioOf(painter));
    if (picture.isNull())
        return;
    const double share = (style & ILD_BLEND50) ? 0.5 : (style & ILD_BLEND25) ? 0.25 : 0.0;
    if (share > 0)
        picture = blended(picture, blendColour.isValid() ? blendColour : QGuiApplication::palette().color(QPalette::Highlight),
                          share);
    painter.drawPixmap(QRect(QPoint(x, y), iconSize()), picture);
}

void drawDisabledIcon(QPainter &painter, int x, int y, QSize size, const QIcon &icon)
{
    if (!icon.isNull())
        painter.drawPixmap(QRect(QPoint(x, y), size),
                           icon.pixmap(size, ratioOf(painter), QIcon::Disabled));
}

int displayColourDepth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

} // namespace platform::shell
