// libFuzzer target: the reader on arbitrary sparse media.
#include "FuzzMedium.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzmedium::readMedium(data, size);
    return 0;
}
