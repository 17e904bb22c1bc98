// What the file-system writers share while an image is laid out: the block
// allocator, where each file's data lies, and the steps every writer takes.
#pragma once

#include "platform/fsimage/Image.h"

#include <cstdint>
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

// Where the files' data lies on the medium (absolute blocks). A file laid out
// with data has one run from its first block; a file of an imported session
// keeps its extents on the medium; an empty file has none.
class Placements {
public:
    // In any order; then sealed once, before the first lookup.
    void place(const Node &file, uint32_t lba) { placed_.emplace_back(&file, lba); }
    void seal();
    // The extents of a file; one at block 0 for a file not placed yet (what sizes need).
    std::vector<Extent> extentsOf(const Node &file) const;
    // The files laid out with data and their first blocks.
    const std::vector<std::pair<const Node *, uint32_t>> &placed() const { return placed_; }

private:
    std::vector<std::pair<const Node *, uint32_t>> placed_; // by node once sealed
};

// Splits a file's data into extents no longer than maxExtent bytes (a multiple
// of the block size), the last one taking the rest.
std::vector<Extent> splitExtents(const std::vector<Extent> &extents, uint64_t maxExtent);

// Every node of the tree, folders before their content, children in order.
std::vector<const Node *> walk(const Node &root);

class LayoutBuilder;

// One file system's writer. The layout step runs each reservation for every
// chosen writer in turn (ISO 9660, Joliet, UDF), the files' data being placed
// between the directories and what follows the data; the write step then
// emits each writer's descriptors and directories. The structures that come
// in tens of thousands (directories, file entries) are emitted as runs the
// writer makes again when the result stream reaches them: the layout keeps
// the writers, not their bytes. A writer keeps what it reads of the tree
// that may still change (the folders' times and content).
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
    // The directories, once the files are placed; raises what the image cannot hold.
    virtual void emitDirectories(LayoutBuilder &builder, const Placements &files) const = 0;
    // The bytes of the run that emitDirectories placed as item.
    virtual std::vector<uint8_t> written(uint32_t item, const Placements &files) const = 0;
};

} // namespace fsimage
