// The image list of the common controls: pictures kept under keys, for the
// icons of list views. Keys are unique ignoring letter case; indexes count from 1.
// Errors as the common controls raise them: 35600 index out of bounds, 35601
// element not found, 35602 key not unique.
#pragma once

#include "Control.h"
#include "Picture.h"

#include <memory>
#include <vector>

namespace platform::forms {

enum CommonControlsError : int32_t {
    ccIndexOutOfBounds = 35600,
    ccElementNotFound = 35601,
    ccKeyNotUnique = 35602,
    ccImageListNotInitialized = 35613,
};

class ListImage {
public:
    int index() const { return index_; }
    const QString &key() const { return key_; }
    const Picture &picture() const { return picture_; }

private:
    friend class ListImages;
    int index_ = 0;
    QString key_;
    Picture picture_;
};

class ListImages {
public:
    // Appends (index -1) or inserts before the 1-based index.
    ListImage &add(int index, const QString &key, const Picture &picture);
    ListImage &add(const QString &key, const Picture &picture) { return add(-1, key, picture); }
    void remove(int index);
    void clear();
    int count() const { return int(images_.size()); }
    ListImage &item(int index) const;
    ListImage &item(const QString &key) const;
    // Null when no image has the key.
    ListImage *find(const QString &key) const;

private:
    void renumber();

    std::vector<std::unique_ptr<ListImage>> images_;
};

class ImageList : public Control {
public:
    ImageList();

    int imageWidth() const { return imageWidth_; }
    void setImageWidth(int pixels) { imageWidth_ = pixels; }
    int imageHeight() const { return imageHeight_; }
    void setImageHeight(int pixels) { imageHeight_ = pixels; }
    ListImages &listImages() { return images_; }
    const ListImages &listImages() const { return images_; }

private:
    ListImages images_;
    int imageWidth_ = 16;
    int imageHeight_ = 16;
};

[[noreturn]] void raiseCommonControlsError(int32_t number);

} // namespace platform::forms
