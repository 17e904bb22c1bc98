// What the file-system writers share while an image is laid out: the block
// allocator and where each file's data lies.
#pragma once

#include "platform/fsimage/Image.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fsimage {

// Hands out runs of blocks in increasing order, stepping over blocks that are
// kept for fixed structures (the UDF anchor at block 256 of the session).
class BlockAllocator {
public:
    explicit BlockAllocator(uint64_t next) : next_(next) {}
    void reserve(uint64_t lba) { reserved_.push_back(lba); }
    uint64_t allocate(uint64_t blocks);
    uint64_t next() const { return next_; }

private:
    uint64_t next_;
    std::vector<uint64_t> reserved_;
};

// The extents a file's data occupies on the medium (absolute blocks).
using Placements = std::unordered_map<const Node *, std::vector<Extent>>;

// Splits a file's data into extents no longer than maxExtent bytes (a multiple
// of the block size), the last one taking the rest.
std::vector<Extent> splitExtents(const std::vector<Extent> &extents, uint64_t maxExtent);

// Every node of the tree, folders before their content, children in order.
std::vector<const Node *> walk(const Node &root);

} // namespace fsimage
