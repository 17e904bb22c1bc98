#include "IMAPI_2.h"

namespace common::IMAPI_2 {

RecorderTable Recorders;

} // namespace common::IMAPI_2
