// The error number a step raises, 0 when it succeeds.
#pragma once

#include "platform/runtime/Error.h"

#include <cstdint>

namespace testsupport {

template <class Step>
int32_t errorNumberOf(Step &&step)
{
    try {
        step();
    } catch (const platform::runtime::Error &error) {
        return error.number();
    }
    return 0;
}

} // namespace testsupport
