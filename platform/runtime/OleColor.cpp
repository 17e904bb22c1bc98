#include "OleColor.h"

namespace platform::runtime {

namespace {

constexpr uint32_t systemFlag = 0x80000000u;

} // namespace

bool isSystemColor(OleColor color) { return (uint32_t(color) & 0xFF000000u) == systemFlag; }

bool isValidColor(OleColor color)
{
    if (isSystemColor(color))
        return (uint32_t(color) & 0x00FFFFFFu) < systemColorCount;
    return (uint32_t(color) & 0xFF000000u) == 0;
}

} // namespace platform::runtime
