#include "HostileImages.h"

#include "platform/fsimage/OnDisc.h"

#include <cstring>
#include <string>

namespace hostile {

using namespace fsimage::ondisc;

namespace {

constexpr uint32_t RootBlock = 20;
constexpr uint32_t Claimed = 64u << 20;

// A directory record at p; returns its length.
size_t putRecord(uint8_t *p, uint32_t lba, uint32_t size, const std::string &id)
{
    const size_t length = (33 + id.size() + 1) / 2 * 2;
    std::memset(p, 0, length);
    p[0] = uint8_t(length);
    putBoth32(p + 2, lba);
    putBoth32(p + 10, size);
    p[18] = 100; // 2000
    p[19] = 1;
    p[20] = 1;
    p[25] = 0x02;
    putBoth16(p + 28, 1);
    p[32] = uint8_t(id.size());
    std::memcpy(p + 33, id.data(), id.size());
    return length;
}

size_t putDots(uint8_t *p, uint32_t self, uint32_t parent)
{
    const size_t dot = putRecord(p, self, Claimed, std::string(1, '\0'));
    return dot + putRecord(p + dot, parent, Claimed, std::string(1, '\1'));
}

// The primary descriptor with its root at RootBlock, and the set terminator.
void putDescriptors(SparseMedium &medium, uint32_t rootSize)
{
    uint8_t *d = medium.block(16);
    d[0] = 1;
    std::memcpy(d + 1, "CD001", 5);
    d[6] = 1;
    putBoth32(d + 80, uint32_t(medium.blocks()));
    putBoth16(d + 120, 1);
    putBoth16(d + 124, 1);
    putBoth16(d + 128, 2048);
    putRecord(d + 156, RootBlock, rootSize, std::string(1, '\0'));
    uint8_t *t = medium.block(17);
    t[0] = 255;
    std::memcpy(t + 1, "CD001", 5);
    t[6] = 1;
}

} // namespace

uint8_t *SparseMedium::block(uint32_t lba)
{
    std::vector<uint8_t> &b = state_->written[lba];
    b.resize(fsimage::BlockSize, 0);
    return b.data();
}

fsimage::BlockReader SparseMedium::reader()
{
    return [state = state_, blocks = blocks_](uint32_t lba, uint32_t count) {
        std::vector<uint8_t> out;
        for (uint64_t b = lba; b < uint64_t(lba) + count && b < blocks; ++b) {
            const auto it = state->written.find(uint32_t(b));
            if (it == state->written.end())
                out.resize(out.size() + fsimage::BlockSize, 0);
            else
                out.insert(out.end(), it->second.begin(), it->second.end());
        }
        state->read += out.size();
        return out;
    };
}

SparseMedium nestedOverlappingFolders(int depth)
{
    SparseMedium medium(RootBlock + depth + Claimed / fsimage::BlockSize + 1);
    putDescriptors(medium, Claimed);
    for (int level = 0; level < depth; ++level) {
        const uint32_t self = RootBlock + uint32_t(level);
        uint8_t *b = medium.block(self);
        const size_t at = putDots(b, self, level == 0 ? self : self - 1);
        putRecord(b + at, self + 1, Claimed, "D");
    }
    return medium;
}

SparseMedium manyLargeEmptyFolders(uint32_t count, bool dotEntries)
{
    constexpr size_t RecordLength = 40; // "F" and six digits
    const uint32_t perBlock = fsimage::BlockSize / RecordLength;
    const uint32_t rootBlocks = (count + 2 + perBlock - 1) / perBlock;
    const uint32_t first = RootBlock + rootBlocks;
    SparseMedium medium(first + 2 * count + Claimed / fsimage::BlockSize + 1);
    putDescriptors(medium, rootBlocks * fsimage::BlockSize);
    size_t at = putDots(medium.block(RootBlock), RootBlock, RootBlock);
    uint32_t block = RootBlock;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + RecordLength > fsimage::BlockSize) {
            ++block;
            at = 0;
        }
        std::string name = std::to_string(i);
        name = "F" + std::string(6 - name.size(), '0') + name;
        const uint32_t folder = first + 2 * i; // a block of zeros after each
        at += putRecord(medium.block(block) + at, folder, Claimed, name);
        if (dotEntries)
            putDots(medium.block(folder), folder, RootBlock);
    }
    return medium;
}

} // namespace hostile
