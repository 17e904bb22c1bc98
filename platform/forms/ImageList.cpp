#include "ImageList.h"

#include "platform/runtime/Error.h"

namespace platform::forms {

void raiseCommonControlsError(int32_t number)
{
    switch (number) {
    case ccIndexOutOfBounds: runtime::raiseError(number, QStringLiteral("Index out of bounds"));
    case ccElementNotFound: runtime::raiseError(number, QStringLiteral("Element not found"));
    case ccKeyNotUnique: runtime::raiseError(number, QStringLiteral("Key is not unique in collection"));
    default: runtime::raiseError(number, QStringLiteral("ImageList must be initialized before it can be used"));
    }
}

ListImage &ListImages::add(int index, const QString &key, const Picture &picture)
{
    if (index == 0 || index > count() + 1 || index < -1)
        raiseCommonControlsError(ccIndexOutOfBounds);
    if (!key.isEmpty() && find(key))
        raiseCommonControlsError(ccKeyNotUnique);
    auto image = std::make_unique<ListImage>();
    image->key_ = key;
    image->picture_ = picture;
    ListImage &added = *image;
    images_.insert(index < 0 ? images_.end() : images_.begin() + (index - 1), std::move(image));
    renumber();
    return added;
}

void ListImages::remove(int index)
{
    item(index);
    images_.erase(images_.begin() + (index - 1));
    renumber();
}

void ListImages::clear() { images_.clear(); }

ListImage &ListImages::item(int index) const
{
    if (index < 1 || index > count())
        raiseCommonControlsError(ccIndexOutOfBounds);
    return *images_[index - 1];
}

ListImage &ListImages::item(const QString &key) const
{
    if (ListImage *image = find(key))
        return *image;
    raiseCommonControlsError(ccElementNotFound);
}

ListImage *ListImages::find(const QString &key) const
{
    for (const auto &image : images_)
        if (image->key_.compare(key, Qt::CaseInsensitive) == 0)
            return image.get();
    return nullptr;
}

void ListImages::renumber()
{
    int index = 0;
    for (auto &image : images_)
        image->index_ = ++index;
}

ImageList::ImageList() : Control(runtime::vbButtonFace, runtime::vbButtonText) {}

} // namespace platform::forms
