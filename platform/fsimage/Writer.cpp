#include "platform/fsimage/Image.h"
#include "platform/fsimage/Layout.h"

namespace fsimage {

std::shared_ptr<const Layout> Image::createLayout() const
{
    fail(errors::InternalError, "not yet");
}

} // namespace fsimage
