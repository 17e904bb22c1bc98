// The UDF writer: a single read-only partition holding the file set, one file
// entry for each folder and file, and the files' data (which the ISO 9660 and
// Joliet hierarchies share).
//
// Revision 1.02 (CD and DVD) addresses everything in the physical partition.
// Revision 2.50 (Blu-ray) keeps the file set, the file entries and the folders
// in a metadata partition: a metadata file (and its mirror, the same blocks)
// inside the physical partition, whose blocks are numbered from its start;
// file data is addressed in the physical partition with long allocation
// descriptors. Times are UTC. Files have no owner (-1) and read permission for
// everyone; folders add search permission.
#pragma once

#include "platform/fsimage/Layout.h"
#include "platform/fsimage/Plan.h"

#include <memory>
#include <vector>

namespace fsimage {

class UdfWriter {
public:
    UdfWriter(const Node &root, const Options &options, const Timestamp &created);
    ~UdfWriter();

    // The volume descriptor sequences and the integrity descriptor.
    void allocateDescriptors(BlockAllocator &allocator);
    // The partition's start, its metadata (file set, entries, folders).
    void allocateMetadata(BlockAllocator &allocator);
    // Volume recognition descriptors (BEA01, NSR02/NSR03, TEA01), in order.
    std::vector<std::vector<uint8_t>> recognitionSequence() const;
    // Everything but the recognition sequence; the partition ends before lastAnchor.
    void emit(LayoutBuilder &builder, const Placements &files, uint64_t firstAnchor, uint64_t lastAnchor) const;

    // Largest extent of one allocation descriptor.
    static constexpr uint64_t MaxExtent = 0x3FFFF800u;

private:
    struct Entry;
    struct Metadata;
    std::vector<uint8_t> fileEntry(const Entry &e, const Placements &files) const;
    std::vector<uint8_t> directoryData(const Entry &e) const;

    const Options &options_;
    Timestamp created_;
    bool metadataPartition_;
    std::vector<std::unique_ptr<Entry>> entries_; // the root first
    uint64_t mainVds_ = 0, reserveVds_ = 0, integrity_ = 0;
    uint64_t partitionStart_ = 0;
    uint64_t metadataFile_ = 0, metadataStart_ = 0, metadataBlocks_ = 0;
    uint64_t fileSet_ = 0;
    uint64_t nextUniqueId_ = 16;
    uint32_t files_ = 0, directories_ = 0;
};

} // namespace fsimage
