/*
 * Holds a picture as a shared, read-only image and converts it to and from base64 PNG, reads it
 * from files and reports its size in HIMETRIC. A null image is not stored, so an empty pointer is
 * the one form of Nothing, and image() answers it with an empty image so that the size methods
 * need no test of their own.
 */
#include "Picture.h"

#include "platform/runtime/Error.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace platform::controls {

namespace {
constexpr double himetricPerInch = 2540.0;
constexpr double pixelsPerInch = 96.0;
} // namespace

// At 96 pixels per inch, 32 pixels are 846.67 units, rounded to 847.
int pixelsToHimetric(int pixels) { return int(std::lround(pixels * himetricPerInch / pixelsPerInch)); }

double himetricToPixels(double himetric) { return himetric * pixelsPerInch / himetricPerInch; }

Picture::Picture(QImage image)
{
    if (!image.isNull())
        image_ = std::make_shared<const QImage>(std::move(image));
}

const QImage &Picture::image() const
{
    // Static because a reference to it is returned.
    static const QImage none;
    return image_ ? *image_ : none;
}

int Picture::Width() const { return pixelsToHimetric(pixelWidth()); }
int Picture::Height() const { return pixelsToHimetric(pixelHeight()); }

bool Picture::operator==(const Picture &other) const
{
    if (image_ == other.image_)
        return true;
    if (!image_ || !other.image_)
        return false;
    // Both are brought to one format first, so equal pixels stored differently still compare
    // equal.
    return image_->convertToFormat(QImage::Format_ARGB32) == other.image_->convertToFormat(QImage::Format_ARGB32);
}

QString Picture::toBase64() const
{
    if (!image_)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image_->save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

namespace {
[[noreturn]] void invalidPicture(const QString &source = {})
{
    runtime::raiseError(InvalidPicture, QStringLiteral("Image non valide"), source);
}
} // namespace

Picture Picture::fromBase64(const QString &text)
{
    if (text.isEmpty())
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QImage image;
    if (!decoded || !image.loadFromData(*decoded, "PNG"))
        invalidPicture();
    return Picture(std::move(image));
}

Picture Picture::load(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Checked before reading, so a missing file or a directory gives 53 rather than 481.
    if (!QFileInfo(path).isFile())
        runtime::raiseError(runtime::FileNotFound, {}, path);
    QImageReader reader(path);
    // A misleading file suffix does not matter this way.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        invalidPicture(path);
    return Picture(std::move(image));
}

} // namespace platform::controls
