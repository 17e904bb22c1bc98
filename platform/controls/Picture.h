// The picture object of the control runtime: an image shared between the holders
// of one picture, or Nothing. Sizes are reported in HIMETRIC (0.01 mm), as the
// runtime reports them, for a picture of 96 dots per inch.
#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace platform::controls {

class Picture {
public:
    Picture() = default; // Nothing
    explicit Picture(QImage image);

    bool isNothing() const { return !image_; }
    // The pixels; an empty image for Nothing.
    const QImage &image() const;
    int pixelWidth() const { return image().width(); }
    int pixelHeight() const { return image().height(); }
    int Width() const;  // HIMETRIC
    int Height() const; // HIMETRIC

    // Same pixels (two Nothing pictures are equal).
    bool operator==(const Picture &other) const;

    // The picture as base64 PNG, and back; an empty text is Nothing. A text that
    // is no picture raises the runtime's "invalid picture" error (481).
    QString toBase64() const;
    static Picture fromBase64(const QString &text);

    // A picture file (any format Qt reads: BMP, ICO, GIF, PNG, ...), as LoadPicture
    // reads it: an empty path is Nothing, a missing file raises FileNotFound (53), a
    // file that holds no picture InvalidPicture (481).
    static Picture load(const QString &path);

private:
    std::shared_ptr<const QImage> image_;
};

constexpr int InvalidPicture = 481;

int pixelsToHimetric(int pixels);
double himetricToPixels(double himetric);

} // namespace platform::controls
