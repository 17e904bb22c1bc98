// The reader of ISO 9660, Joliet and UDF file systems on a medium or in an
// image file: it turns a session's structures back into a tree of nodes whose
// files point at their extents on the medium.
//
// The bytes it reads are untrusted. Every length and offset is checked against
// the block it came from and the medium's size; a folder is read a few blocks at
// a time and ends at its first block without entries, whatever size it claims;
// two folders may not share a block (a folder that leads back to one already
// seen, or overlaps another, is refused), so no block of folders is read twice;
// a folder's buffer is released before its subfolders are read; depth, the
// number of entries and the bytes read by the whole walk are bounded. A damaged
// or hostile medium so gives an Error after a bounded amount of work, never a
// crash, a hang or an exhausted memory. The tree is taken from UDF when the
// session has it, else from Joliet, else from ISO 9660.
#pragma once

#include "platform/fsimage/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fsimage {

// Reads count blocks of 2048 bytes from lba; may return fewer bytes at the end
// of the medium, or raise.
using BlockReader = std::function<std::vector<uint8_t>(uint32_t lba, uint32_t count)>;

struct ReadTree {
    std::unique_ptr<Node> root;
    unsigned fileSystems = 0; // all the file systems found in the session
    std::string volumeName;
    uint64_t endLba = 0;      // first block after the session's recorded space
};

struct ReadLimits {
    int maxDepth = 64;
    uint64_t maxEntries = 1u << 20;
    uint64_t maxDirectoryBytes = 64u << 20; // one folder's claimed size
    uint64_t maxReadBytes = 1u << 30;       // everything one walk reads, both trees tried included
};

ReadTree readFileSystem(const BlockReader &read, uint32_t sessionStart, uint64_t mediumBlocks,
                        const ReadLimits &limits = {});

// A reader over an image file (the session starting at its first block).
BlockReader imageFileReader(const std::filesystem::path &image);

} // namespace fsimage
