// Result codes of the disc-mastering services, as negative signed 32-bit numbers.
#pragma once

#include <cstdint>

namespace platform::discmaster {

constexpr int32_t code(uint32_t value) { return int32_t(value); }

constexpr int32_t E_NOTIMPL = code(0x80004001);
constexpr int32_t E_FAIL = code(0x80004005);
constexpr int32_t E_INVALIDARG = code(0x80070057);

constexpr int32_t E_IMAPI_REQUEST_CANCELLED = code(0xC0AA0002);
constexpr int32_t E_IMAPI_RECORDER_REQUIRED = code(0xC0AA0003);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_NO_MEDIA = code(0xC0AA0202);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE = code(0xC0AA0203);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_BECOMING_READY = code(0xC0AA0205);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_WRITE_PROTECTED = code(0xC0AA0209);
constexpr int32_t E_IMAPI_RECORDER_LOCKED = code(0xC0AA0210);
constexpr int32_t E_IMAPI_RECORDER_CLIENT_NAME_IS_NOT_VALID = code(0xC0AA0211);
constexpr int32_t E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE = code(0xC0AA02FF);
constexpr int32_t E_IMAPI_LOSS_OF_STREAMING = code(0xC0AA0300);
constexpr int32_t E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE = code(0xC0AA0301);
constexpr int32_t E_IMAPI_DF2DATA_WRITE_IN_PROGRESS = code(0xC0AA0400);
constexpr int32_t E_IMAPI_DF2DATA_WRITE_NOT_IN_PROGRESS = code(0xC0AA0401);
constexpr int32_t E_IMAPI_DF2DATA_INVALID_MEDIA_STATE = code(0xC0AA0402);
constexpr int32_t E_IMAPI_DF2DATA_STREAM_NOT_SUPPORTED = code(0xC0AA0403);
constexpr int32_t E_IMAPI_DF2DATA_STREAM_TOO_LARGE_FOR_CURRENT_MEDIA = code(0xC0AA0404);
constexpr int32_t E_IMAPI_DF2DATA_MEDIA_NOT_BLANK = code(0xC0AA0405);
constexpr int32_t E_IMAPI_DF2DATA_MEDIA_IS_NOT_SUPPORTED = code(0xC0AA0406);
constexpr int32_t E_IMAPI_DF2DATA_RECORDER_NOT_SUPPORTED = code(0xC0AA0407);
constexpr int32_t E_IMAPI_DF2DATA_CLIENT_NAME_IS_NOT_VALID = code(0xC0AA0408);
constexpr int32_t E_IMAPI_ERASE_RECORDER_IN_USE = code(0x80AA0900);
constexpr int32_t E_IMAPI_ERASE_MEDIA_IS_NOT_ERASABLE = code(0x80AA0904);
constexpr int32_t E_IMAPI_ERASE_DRIVE_FAILED_ERASE_COMMAND = code(0x80AA0905);
constexpr int32_t E_IMAPI_ERASE_MEDIA_IS_NOT_SUPPORTED = code(0xC0AA0909);
constexpr int32_t E_IMAPI_ERASE_RECORDER_NOT_SUPPORTED = code(0xC0AA090A);
constexpr int32_t E_IMAPI_ERASE_CLIENT_NAME_IS_NOT_VALID = code(0xC0AA090B);

} // namespace platform::discmaster
