// Byte-level helpers for the on-disc structures of ISO 9660, Joliet and UDF:
// little-, big- and both-endian fields, the CRC of UDF descriptor tags, and the
// date forms. Writer and reader share these definitions and nothing else.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fsimage::ondisc {

inline void put8(uint8_t *p, uint8_t v) { p[0] = v; }
inline void putLe16(uint8_t *p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void putBe16(uint8_t *p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
inline void putLe32(uint8_t *p, uint32_t v) { putLe16(p, uint16_t(v)); putLe16(p + 2, uint16_t(v >> 16)); }
inline void putBe32(uint8_t *p, uint32_t v) { putBe16(p, uint16_t(v >> 16)); putBe16(p + 2, uint16_t(v)); }
inline void putLe64(uint8_t *p, uint64_t v) { putLe32(p, uint32_t(v)); putLe32(p + 4, uint32_t(v >> 32)); }
inline void putBoth16(uint8_t *p, uint16_t v) { putLe16(p, v); putBe16(p + 2, v); }
inline void putBoth32(uint8_t *p, uint32_t v) { putLe32(p, v); putBe32(p + 4, v); }

inline uint16_t getLe16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint16_t getBe16(const uint8_t *p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t getLe32(const uint8_t *p) { return getLe16(p) | (uint32_t(getLe16(p + 2)) << 16); }
inline uint32_t getBe32(const uint8_t *p) { return (uint32_t(getBe16(p)) << 16) | getBe16(p + 2); }
inline uint64_t getLe64(const uint8_t *p) { return getLe32(p) | (uint64_t(getLe32(p + 4)) << 32); }

// Fills a fixed-width text field, padding with pad.
inline void putText(uint8_t *p, size_t width, const std::string &text, char pad = ' ')
{
    std::memset(p, pad, width);
    std::memcpy(p, text.data(), std::min(width, text.size()));
}

// CRC-16/CCITT (polynomial 0x1021, start 0) of UDF descriptor tags.
inline uint16_t udfCrc(const uint8_t *data, size_t size)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint16_t(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

// Checksum of a 16-byte UDF tag: the sum of its bytes but the fifth.
inline uint8_t udfTagChecksum(const uint8_t *tag)
{
    unsigned sum = 0;
    for (int i = 0; i < 16; ++i)
        if (i != 4)
            sum += tag[i];
    return uint8_t(sum);
}

// Broken-down UTC time.
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int nanosecond = 0;
};
CivilTime civilFromSeconds(int64_t seconds, int32_t nanoseconds);
int64_t secondsFromCivil(const CivilTime &t);

// ISO 9660 volume descriptor identifiers.
inline constexpr const char *IsoStandardId = "CD001";

// UDF descriptor tag identifiers.
enum UdfTag : uint16_t {
    TagPrimaryVolume = 1,
    TagAnchor = 2,
    TagVolumePointer = 3,
    TagImplementationUse = 4,
    TagPartition = 5,
    TagLogicalVolume = 6,
    TagUnallocatedSpace = 7,
    TagTerminating = 8,
    TagIntegrity = 9,
    TagFileSet = 256,
    TagFileIdentifier = 257,
    TagFileEntry = 261,
    TagExtendedFileEntry = 266,
};

} // namespace fsimage::ondisc
