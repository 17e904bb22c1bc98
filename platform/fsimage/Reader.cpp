#include "platform/fsimage/Reader.h"

namespace fsimage {

ReadTree readFileSystem(const BlockReader &, uint32_t, uint64_t, const ReadLimits &)
{
    fail(errors::FileSystemNotFound, "not yet");
}

BlockReader imageFileReader(const std::filesystem::path &)
{
    return {};
}

} // namespace fsimage
