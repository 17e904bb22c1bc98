// A picture object: a bitmap or an icon loaded from a file (or drawn by the
// program), or Nothing. Copies share the same image; two pictures are equal when
// they hold the same pixels.
//
// Sizes are reported in HiMetric units (1/100 mm) for the screen's 96 dots per
// inch, whatever resolution a file records, so a picture is drawn at its pixel
// size. Drawing on a widget goes through a pixmap made once per picture.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform::forms {

enum PictureTypeConstant { vbPicTypeNone = 0, vbPicTypeBitmap = 1, vbPicTypeIcon = 3 };

constexpr int32_t InvalidPicture = 481;

class Picture {
public:
    Picture() = default; // Nothing
    explicit Picture(QImage image, int type = vbPicTypeBitmap);
    explicit Picture(const QPixmap &pixmap, int type = vbPicTypeBitmap);

    // Loads a picture file of any format Qt reads (BMP, ICO, GIF, PNG, ...), told
    // by its content: an empty path is Nothing, a missing file raises FileNotFound
    // (53), a file that holds no picture InvalidPicture (481).
    static Picture load(const QString &path);

    bool isNothing() const { return !shared_; }
    int type() const { return shared_ ? shared_->type : vbPicTypeNone; }
    int32_t handle() const;
    // The pixels; an empty image for Nothing.
    const QImage &image() const;
    // The pixels to draw on a widget; an empty pixmap for Nothing.
    const QPixmap &pixmap() const;
    int pixelWidth() const { return image().width(); }
    int pixelHeight() const { return image().height(); }
    // The Width and Height properties, HiMetric rounded to whole units.
    int Width() const;
    int Height() const;
    QSizeF himetricSize() const;

    bool operator==(const Picture &other) const;

private:
    struct Shared {
        QImage image;
        int type;
        mutable QPixmap pixmap;
    };
    std::shared_ptr<const Shared> shared_;
};

// LoadPicture of the runtime.
Picture LoadPicture(const QString &path = {});

} // namespace platform::forms
