#include "Picture.h"

#include "platform/runtime/Error.h"

#include <QFileInfo>
#include <QImageReader>

namespace platform::forms {

namespace {

constexpr int32_t invalidPicture = 481;

double toHiMetric(int pixels, int dotsPerMeter)
{
    const double perMeter = dotsPerMeter > 0 ? dotsPerMeter : 96 / 0.0254;
    return pixels / perMeter * 100000.0;
}

} // namespace

Picture::Picture(const QPixmap &pixmap, int type) : pixmap_(pixmap), type_(type) {}

Picture Picture::load(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (!QFileInfo(path).isFile())
        runtime::raiseError(runtime::FileNotFound);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        runtime::raiseError(invalidPicture, QStringLiteral("Invalid picture"));
    const bool icon = reader.format() == "ico" || path.endsWith(QStringLiteral(".ico"), Qt::CaseInsensitive);
    return Picture(QPixmap::fromImage(image), icon ? vbPicTypeIcon : vbPicTypeBitmap);
}

int32_t Picture::handle() const
{
    if (pixmap_.isNull())
        return 0;
    const quint64 key = quint64(pixmap_.cacheKey());
    return int32_t(uint32_t(key ^ (key >> 32)) | 1u);
}

double Picture::width() const
{
    return pixmap_.isNull() ? 0 : toHiMetric(pixmap_.width(), pixmap_.toImage().dotsPerMeterX());
}

double Picture::height() const
{
    return pixmap_.isNull() ? 0 : toHiMetric(pixmap_.height(), pixmap_.toImage().dotsPerMeterY());
}

Picture LoadPicture(const QString &path) { return Picture::load(path); }

} // namespace platform::forms
