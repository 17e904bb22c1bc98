/*
 * Keeps an image and its type in one record that copies share by pointer; no record means Nothing.
 * Loading checks the path, lets Qt decode the file and hands the pixels to the constructor. Sizes,
 * handle, comparison and the pixmap made on demand all derive from that record.
 */
#include "Picture.h"

#include "platform/runtime/Error.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace platform::forms {

namespace {
constexpr double himetricPerInch = 2540.0;
constexpr double pixelsPerInch = 96.0;

double pixelsToHimetric(double pixels) { return pixels * himetricPerInch / pixelsPerInch; }

} // namespace

// A null image creates no record, so the picture is Nothing whatever type was passed.
Picture::Picture(QImage image, int type)
{
    if (!image.isNull())
        shared_ = std::make_shared<const Shared>(Shared{std::move(image), type, {}});
}

Picture::Picture(const QPixmap &pixmap, int type) : Picture(pixmap.toImage(), type) {}

Picture Picture::load(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (!QFileInfo(path).isFile())
        runtime::raiseError(runtime::FileNotFound, {}, path);
    QImageReader reader(path);
    // An icon stored under another extension is thus still recognised as one below.
    reader.setDecideFormatFromContent(true);
    const bool icon = reader.format() == "ico";
    QImage image = reader.read();
    if (image.isNull())
        runtime::raiseError(InvalidPicture, QStringLiteral("Image non valide"), path);
    return Picture(std::move(image), icon ? vbPicTypeIcon : vbPicTypeBitmap);
}

int32_t Picture::handle() const
{
    if (!shared_)
        return 0;
    const quint64 key = quint64(shared_->image.cacheKey());
    // Folds the 64-bit key to 32 bits; the low bit is set so that 0 stands for Nothing alone.
    return int32_t(uint32_t(key ^ (key >> 32)) | 1u);
}

const QImage &Picture::image() const
{
    static const QImage none;
    return shared_ ? shared_->image : none;
}

const QPixmap &Picture::pixmap() const
{
    static const QPixmap none;
    if (!shared_)
        return none;
    // Copies reach this same pixmap, so the conversion runs once for them.
    if (shared_->pixmap.isNull())
        shared_->pixmap = QPixmap::fromImage(shared_->image);
    return shared_->pixmap;
}

// 32 pixels are 32 * 2540 / 96 = 846.67, reported as 847.
int Picture::Width() const { return int(std::lround(pixelsToHimetric(pixelWidth()))); }
int Picture::Height() const { return int(std::lround(pixelsToHimetric(pixelHeight()))); }

QSizeF Picture::himetricSize() const { return {pixelsToHimetric(pixelWidth()), pixelsToHimetric(pixelHeight())}; }

bool Picture::operator==(const Picture &other) const
{
    if (shared_ == other.shared_)
        return true;
    if (!shared_ || !other.shared_)
        return false;
    // One common format lets equal pixels match even when they are stored differently.
    return shared_->type == other.shared_->type &&
           shared_->image.convertToFormat(QImage::Format_ARGB32) ==
               other.shared_->image.convertToFormat(QImage::Format_ARGB32);
}

Picture LoadPicture(const QString &path) { return Picture::load(path); }

} // namespace platform::forms
