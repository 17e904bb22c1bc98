#include "FuzzMedium.h"

#include "platform/fsimage/Reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

namespace fuzzmedium {

bool readMedium(const uint8_t *data, size_t size)
{
    std::map<uint32_t, std::vector<uint8_t>> blocks;
    for (size_t at = 0; at + 4 <= size;) {
        const uint32_t lba = uint32_t(data[at] | (data[at + 1] << 8)) % MediumBlocks;
        const size_t length = std::min<size_t>({size_t(data[at + 2] | (data[at + 3] << 8)), fsimage::BlockSize, size - at - 4});
        std::vector<uint8_t> &block = blocks[lba];
        block.assign(fsimage::BlockSize, 0);
        std::memcpy(block.data(), data + at + 4, length);
        at += 4 + length;
    }
    const fsimage::BlockReader reader = [&](uint32_t lba, uint32_t count) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < count && lba + i < MediumBlocks; ++i) {
            const auto it = blocks.find(lba + i);
            if (it == blocks.end())
                out.resize(out.size() + fsimage::BlockSize, 0);
            else
                out.insert(out.end(), it->second.begin(), it->second.end());
        }
        return out;
    };
    // small limits reach their edges on small inputs; the production ones are
    // what a disc's import really runs with
    fsimage::ReadLimits small;
    small.maxDepth = 16;
    small.maxEntries = 20000;
    small.maxDirectoryBytes = 1 << 20;
    small.maxReadBytes = 4 << 20;
    bool found = false;
    for (const fsimage::ReadLimits &limits : {small, fsimage::ReadLimits{}}) {
        try {
            found = fsimage::readFileSystem(reader, 0, MediumBlocks, limits).root != nullptr;
        } catch (const fsimage::Error &) {
            found = false;
        }
    }
    return found;
}

std::vector<uint8_t> chunksOf(const std::filesystem::path &image)
{
    std::ifstream in(image, std::ios::binary);
    std::vector<uint8_t> out;
    std::vector<char> block(fsimage::BlockSize);
    for (uint32_t lba = 0; lba < MediumBlocks && in.read(block.data(), fsimage::BlockSize); ++lba) {
        size_t used = fsimage::BlockSize;
        while (used > 0 && block[used - 1] == 0)
            --used;
        if (used == 0)
            continue;
        out.insert(out.end(), {uint8_t(lba), uint8_t(lba >> 8), uint8_t(used), uint8_t(used >> 8)});
        out.insert(out.end(), block.begin(), block.begin() + std::ptrdiff_t(used));
    }
    return out;
}

} // namespace fuzzmedium
