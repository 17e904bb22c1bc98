// What the file-system writers share while an image is laid out: the block
// allocator, where each file's data lies, and the steps every writer takes.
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

class LayoutBuilder;

// One file system's writer. The layout step runs each reservation for every
// chosen writer in turn (ISO 9660, Joliet, UDF), the files' data being placed
// between the directories and what follows the data; the write step then
// emits each writer's descriptors and directories.
class FileSystemWriter {
public:
    virtual ~FileSystemWriter() = default;

    // Blocks of the volume descriptor set that begins at block 16 of the
    // session, and blocks kept at fixed places.
    virtual void reserveVolumeDescriptors(BlockAllocator &) {}
    // Blocks of the descriptors that follow the set.
    virtual void reserveDescriptors(BlockAllocator &) {}
    // Blocks of the directories (and what describes them), before the files' data.
    virtual void reserveDirectories(BlockAllocator &allocator) = 0;
    // Blocks after the files' data.
    virtual void reserveAfterData(BlockAllocator &) {}

    // The descriptors; the image ends before block volumeEnd.
    virtual void emitDescriptors(LayoutBuilder &builder, uint64_t volumeEnd) const = 0;
    // The directories, once the files are placed.
    virtual void emitDirectories(LayoutBuilder &builder, const Placements &files) const = 0;
};

} // namespace fsimage
