// The ISO 9660 and Joliet writer: one hierarchy of directory records with its
// path tables (both byte orders) and its volume descriptor. The Joliet
// hierarchy is the same writer with UCS-2 identifiers and a supplementary
// descriptor. Files of 4 GiB and more are recorded as several extents of one
// name (the multi-extent records of interchange level 3). Under strict
// compliance the ISO 9660 hierarchy keeps to eight levels and 255-character
// paths, and files of 4 GiB and more are refused.
#pragma once

#include "platform/fsimage/Layout.h"
#include "platform/fsimage/Names.h"
#include "platform/fsimage/Plan.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fsimage {

class Iso9660Writer final : public FileSystemWriter {
public:
    Iso9660Writer(const Node &root, const Options &options, const Timestamp &created, bool joliet);
    ~Iso9660Writer() override;

    // The primary (or Joliet supplementary) volume descriptor.
    void reserveVolumeDescriptors(BlockAllocator &allocator) override;
    // The set terminator, after the Joliet descriptor (ISO 9660 hierarchy only).
    void reserveDescriptors(BlockAllocator &allocator) override;
    // The path tables and the directories.
    void reserveDirectories(BlockAllocator &allocator) override;
    void emitDescriptors(LayoutBuilder &builder, uint64_t volumeEnd) const override;
    // The path tables; the directories are made again as the stream reaches them.
    void emitDirectories(LayoutBuilder &builder, const Placements &files) const override;
    std::vector<uint8_t> written(uint32_t item, const Placements &files) const override;

    // Largest extent of one directory record.
    static constexpr uint64_t MaxExtent = 0xFFFFF800u;

private:
    // An identifier's bytes in identifiers_: tens of thousands of names, kept
    // without an allocation each.
    struct Identifier {
        uint32_t at = 0;
        uint8_t length = 0;
    };
    struct Directory;
    struct Entry;
    Identifier addIdentifier(const std::string &id);
    std::span<const uint8_t> bytesOf(Identifier id) const;
    std::vector<uint8_t> volumeDescriptor(uint64_t volumeBlocks) const;
    std::vector<uint8_t> directoryBytes(const Directory &dir, const Placements &files) const;
    std::vector<uint8_t> pathTable(bool bigEndian) const;
    void checkStrictRules() const;

    Options options_; // a copy: the image's options may change once it is laid out
    Timestamp created_;
    bool joliet_;
    std::vector<uint8_t> identifiers_; // recorded as they are (d-characters, or UCS-2 big-endian)
    std::vector<std::unique_ptr<Directory>> directories_; // path table order
    uint64_t descriptor_ = 0, terminator_ = 0;
    uint64_t pathTableBytes_ = 0;
    uint64_t lPathTable_ = 0, mPathTable_ = 0;
};

} // namespace fsimage
