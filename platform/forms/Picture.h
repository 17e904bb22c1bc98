// A picture object: a bitmap or an icon loaded from a file (or drawn by the
// program), with its type, a handle and its size in HiMetric units (1/100 mm), as
// picture objects report it. Copies share the same image and handle.
#pragma once

#include <QPixmap>
#include <QString>

#include <cstdint>

namespace platform::forms {

enum PictureTypeConstant { vbPicTypeNone = 0, vbPicTypeBitmap = 1, vbPicTypeIcon = 3 };

class Picture {
public:
    Picture() = default;
    explicit Picture(const QPixmap &pixmap, int type = vbPicTypeBitmap);

    // Loads a picture file; raises 53 when the file is missing and 481 when it
    // holds no picture. An empty path gives the empty picture.
    static Picture load(const QString &path);

    bool isNull() const { return pixmap_.isNull(); }
    int type() const { return pixmap_.isNull() ? vbPicTypeNone : type_; }
    int32_t handle() const;
    double width() const;  // HiMetric
    double height() const; // HiMetric
    const QPixmap &pixmap() const { return pixmap_; }

private:
    QPixmap pixmap_;
    int type_ = vbPicTypeNone;
};

// LoadPicture of the runtime.
Picture LoadPicture(const QString &path = {});

} // namespace platform::forms
