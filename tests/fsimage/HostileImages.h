// Hostile ISO 9660 media made in memory for the reader's tests: sparse (blocks
// not written read as zeros, so a folder may claim 64 MiB without costing it),
// and counting the bytes a walk reads from them.
#pragma once

#include "platform/fsimage/Reader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace hostile {

class SparseMedium {
public:
    explicit SparseMedium(uint64_t blocks) : blocks_(blocks) {}

    uint64_t blocks() const { return blocks_; }
    // The block at lba, made of zeros on first use.
    uint8_t *block(uint32_t lba);
    // A reader over the medium that adds what it hands out to bytesRead().
    fsimage::BlockReader reader();
    uint64_t bytesRead() const { return state_->read; }

private:
    struct State {
        std::map<uint32_t, std::vector<uint8_t>> written;
        uint64_t read = 0;
    };
    uint64_t blocks_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Folders nested depth deep, each at the block after its parent and each
// claiming 64 MiB, so that every folder overlaps all those below it.
SparseMedium nestedOverlappingFolders(int depth);

// A root holding count folders at distinct blocks (a block of zeros between
// two), each claiming 64 MiB of zeros; with dotEntries each folder's first block holds its "." and ".."
// records (a well-formed start), else nothing.
SparseMedium manyLargeEmptyFolders(uint32_t count, bool dotEntries);

} // namespace hostile
