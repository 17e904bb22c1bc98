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
#include <string>
#include <vector>

namespace fsimage {

class UdfWriter final : public FileSystemWriter {
public:
    UdfWriter(const Node &root, const Options &options, const Timestamp &created);
    ~UdfWriter() override;

    // Keeps block 256 of the session for the first anchor.
    void reserveVolumeDescriptors(BlockAllocator &allocator) override;
    // The recognition sequence, the volume descriptor sequences and the integrity sequence.
    void reserveDescriptors(BlockAllocator &allocator) override;
    // From block 257 on: the partition's start, its metadata (file set, entries, folders).
    void reserveDirectories(BlockAllocator &allocator) override;
    // The last anchor, which ends the partition.
    void reserveAfterData(BlockAllocator &allocator) override;
    // Recognition, volume descriptor and integrity sequences, and the anchors.
    void emitDescriptors(LayoutBuilder &builder, uint64_t volumeEnd) const override;
    // The metadata files (2.50), the file set, the file entries and the folders.
    // The file entries and the folders are made again as the stream reaches them.
    void emitDirectories(LayoutBuilder &builder, const Placements &files) const override;
    std::vector<uint8_t> written(uint32_t item, const Placements &files) const override;

    // Largest extent of one allocation descriptor.
    static constexpr uint64_t MaxExtent = 0x3FFFF800u;

private:
    struct Entry;
    uint16_t descriptorVersion() const;
    uint64_t metadataBase() const;
    std::vector<uint8_t> recognitionSequence() const;
    std::vector<uint8_t> volumeDescriptorSequence(uint64_t start) const;
    std::vector<uint8_t> primaryVolumeDescriptor(uint32_t number) const;
    std::vector<uint8_t> implementationUseDescriptor(uint32_t number) const;
    std::vector<uint8_t> partitionDescriptor(uint32_t number) const;
    std::vector<uint8_t> logicalVolumeDescriptor(uint32_t number) const;
    std::vector<uint8_t> integritySequence() const;
    std::vector<uint8_t> anchor(uint64_t lba) const;
    std::vector<uint8_t> metadataFileEntry(bool mirror) const;
    std::vector<uint8_t> fileSetSequence() const;
    std::vector<uint8_t> fileEntry(const Entry &e, const Placements &files) const;
    std::vector<uint8_t> directoryData(const Entry &e) const;

    Options options_; // a copy: the image's options may change once it is laid out
    Timestamp created_;
    bool metadataPartition_;
    std::u16string volume_, logicalVolume_;
    std::vector<std::unique_ptr<Entry>> entries_; // the root first
    uint64_t recognition_ = 0, mainVds_ = 0, reserveVds_ = 0, integrity_ = 0;
    uint64_t partitionStart_ = 0, lastAnchor_ = 0;
    uint64_t metadataFile_ = 0, metadataStart_ = 0, metadataBlocks_ = 0;
    uint64_t fileSet_ = 0;
    uint64_t nextUniqueId_ = 16;
    uint32_t files_ = 0, directories_ = 0;
};

} // namespace fsimage
