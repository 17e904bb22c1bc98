// Failures of the image builder and reader: one exception type carrying the
// imaging service's result code (a negative signed 32-bit number) and a text
// that names what failed (a path, a file, a structure).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace fsimage {

namespace errors {
inline constexpr int32_t code(uint32_t value) { return static_cast<int32_t>(value); }
inline constexpr int32_t InternalError = code(0xC0AAB100);
inline constexpr int32_t InvalidParam = code(0xC0AAB101);
inline constexpr int32_t ReadOnly = code(0xC0AAB102);
inline constexpr int32_t InvalidVolumeName = code(0xC0AAB104);
inline constexpr int32_t NotDir = code(0xC0AAB109);
inline constexpr int32_t InvalidPath = code(0xC0AAB110);
inline constexpr int32_t RestrictedNameViolation = code(0xC0AAB111);
inline constexpr int32_t DupName = code(0xC0AAB112);
inline constexpr int32_t ItemNotFound = code(0xC0AAB118);
inline constexpr int32_t FileNotFound = code(0xC0AAB119);
inline constexpr int32_t DirNotFound = code(0xC0AAB11A);
inline constexpr int32_t ImageSizeLimit = code(0xC0AAB120);
inline constexpr int32_t ImageTooBig = code(0xC0AAB121);
inline constexpr int32_t DataStreamInconsistency = code(0xC0AAB128);
inline constexpr int32_t DataStreamReadFailure = code(0xC0AAB129);
inline constexpr int32_t DirectoryReadFailure = code(0xC0AAB12B);
inline constexpr int32_t TooManyDirs = code(0xC0AAB130);
inline constexpr int32_t Iso9660Levels = code(0xC0AAB131);
inline constexpr int32_t DataTooBig = code(0xC0AAB132);
inline constexpr int32_t InvalidWorkingDirectory = code(0xC0AAB148);
inline constexpr int32_t EmptyDisc = code(0xC0AAB154);
inline constexpr int32_t FileSystemNotFound = code(0xC0AAB156);
inline constexpr int32_t FileSystemReadConsistencyError = code(0xC0AAB157);
inline constexpr int32_t ImportReadFailure = code(0xC0AAB15B);
inline constexpr int32_t MultisessionNotSet = code(0xC0AAB161);
inline constexpr int32_t ImportTypeCollision = code(0xC0AAB162);
} // namespace errors

class Error : public std::runtime_error {
public:
    Error(int32_t code, const std::string &message) : std::runtime_error(message), code_(code) {}
    int32_t code() const noexcept { return code_; }

private:
    int32_t code_;
};

[[noreturn]] inline void fail(int32_t code, const std::string &message)
{
    throw Error(code, message);
}

} // namespace fsimage
