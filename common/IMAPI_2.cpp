/*
 * Defines the shared recorder table and disc-object pointers, all of them empty at the start.
 */
#include "IMAPI_2.h"

namespace common::IMAPI_2 {

RecorderTable Recorders;
std::shared_ptr<platform::discmaster::MsftDiscRecorder2> DiscRecorder;
std::shared_ptr<platform::discmaster::MsftDiscMaster2> DiscMaster;
std::shared_ptr<platform::discmaster::MsftDiscFormat2Data> DiscFormatData;

} // namespace common::IMAPI_2
