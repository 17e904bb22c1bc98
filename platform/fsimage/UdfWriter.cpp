#include "platform/fsimage/UdfWriter.h"

#include "platform/fsimage/Names.h"
#include "platform/fsimage/OnDisc.h"

#include <algorithm>

namespace fsimage {

using namespace ondisc;

struct UdfWriter::Entry {
    const Node *node = nullptr;
    Entry *parent = nullptr;
    std::vector<std::pair<Entry *, std::u16string>> children; // with their identifiers
    Timestamp modified;
    uint64_t entryLba = 0;  // its file entry
    uint64_t dataLba = 0;   // a folder's identifiers
    uint64_t dataBytes = 0;
    uint64_t uniqueId = 0;
};

namespace {

constexpr size_t DescriptorBytes = 512;
constexpr uint16_t FileCharacteristicDirectory = 0x02;
constexpr uint16_t FileCharacteristicParent = 0x08;
constexpr uint32_t NoOwner = 0xFFFFFFFF;

void putRegid(uint8_t *p, const char *identifier, const std::vector<uint8_t> &suffix = {})
{
    std::memset(p, 0, 32);
    std::memcpy(p + 1, identifier, std::min<size_t>(std::strlen(identifier), 23));
    std::memcpy(p + 24, suffix.data(), std::min<size_t>(suffix.size(), 8));
}

std::vector<uint8_t> revisionSuffix(uint16_t revision) { return {uint8_t(revision), uint8_t(revision >> 8)}; }

// Implementation identifier with the operating-system class (Unix, Linux).
void putImplementation(uint8_t *p) { putRegid(p, "*DiscWriter", {0x04, 0x05}); }

void putCharspec(uint8_t *p)
{
    std::memset(p, 0, 64);
    std::memcpy(p + 1, "OSTA Compressed Unicode", 23);
}

void putTimestamp(uint8_t *p, const Timestamp &t)
{
    CivilTime c = civilFromSeconds(t.seconds, t.nanoseconds);
    c.year = std::clamp(c.year, 1, 9999);
    putLe16(p, 0x1000); // local time, offset 0: UTC
    putLe16(p + 2, uint16_t(c.year));
    p[4] = uint8_t(c.month);
    p[5] = uint8_t(c.day);
    p[6] = uint8_t(c.hour);
    p[7] = uint8_t(c.minute);
    p[8] = uint8_t(c.second);
    const int micro = c.nanosecond / 1000;
    p[9] = uint8_t(micro / 10000);
    p[10] = uint8_t(micro / 100 % 100);
    p[11] = uint8_t(micro % 100);
}

// OSTA compressed unicode: 8 bits a unit when every unit fits, else 16.
std::vector<uint8_t> compressed(const std::u16string &text)
{
    if (text.empty())
        return {};
    const bool narrow = std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x100; });
    std::vector<uint8_t> out{uint8_t(narrow ? 8 : 16)};
    for (char16_t u : text) {
        if (!narrow)
            out.push_back(uint8_t(u >> 8));
        out.push_back(uint8_t(u));
    }
    return out;
}

// A fixed-width dstring: the compressed text, its length in the last byte.
void putDstring(uint8_t *p, size_t width, const std::u16string &text)
{
    std::memset(p, 0, width);
    std::u16string fitting = text;
    std::vector<uint8_t> bytes = compressed(fitting);
    while (bytes.size() > width - 1) {
        fitting.pop_back();
        if (!fitting.empty() && fitting.back() >= 0xD800 && fitting.back() < 0xDC00)
            fitting.pop_back();
        bytes = compressed(fitting);
    }
    std::memcpy(p, bytes.data(), bytes.size());
    p[width - 1] = uint8_t(bytes.size());
}

void putLongAd(uint8_t *p, uint32_t length, uint32_t block, uint16_t partition, uint32_t uniqueId = 0)
{
    putLe32(p, length);
    putLe32(p + 4, block);
    putLe16(p + 8, partition);
    putLe16(p + 10, 0);
    putLe32(p + 12, uniqueId);
}

// Fills the tag of the descriptor d (whose size is its CRC'd length + 16).
void seal(std::vector<uint8_t> &d, uint16_t identifier, uint16_t version, uint32_t location)
{
    putLe16(d.data(), identifier);
    putLe16(d.data() + 2, version);
    putLe16(d.data() + 6, 1); // serial number
    const auto crcLength = uint16_t(std::min<size_t>(d.size() - 16, 0xFFFF));
    putLe16(d.data() + 8, udfCrc(d.data() + 16, crcLength));
    putLe16(d.data() + 10, crcLength);
    putLe32(d.data() + 12, location);
    d[4] = udfTagChecksum(d.data());
}

// Pads the one-block descriptor d to its block and appends the terminating
// descriptor of its sequence, at location.
void appendTerminator(std::vector<uint8_t> &d, uint16_t version, uint32_t location)
{
    d.resize(BlockSize, 0);
    std::vector<uint8_t> end(DescriptorBytes, 0);
    seal(end, TagTerminating, version, location);
    d.insert(d.end(), end.begin(), end.end());
}

} // namespace

UdfWriter::UdfWriter(const Node &root, const Options &options, const Timestamp &created)
    : options_(options), created_(created), metadataPartition_(options.udfRevision >= 0x250),
      volume_(names::udfVolumeName(options.volumeName, 30)), logicalVolume_(names::udfVolumeName(options.volumeName, 126))
{
    auto top = std::make_unique<Entry>();
    top->node = &root;
    top->modified = root.modified;
    top->uniqueId = 0;
    entries_.push_back(std::move(top));
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry *e = entries_[i].get();
        if (!e->node->directory)
            continue;
        ++directories_;
        std::vector<const Node *> children;
        for (const auto &c : e->node->children)
            children.push_back(c.get());
        const auto ids = names::udfIdentifiers(children);
        for (size_t k = 0; k < children.size(); ++k) {
            auto child = std::make_unique<Entry>();
            child->node = children[k];
            child->parent = e;
            child->modified = children[k]->modified;
            child->uniqueId = nextUniqueId_++;
            e->children.emplace_back(child.get(), ids[k]);
            entries_.push_back(std::move(child));
        }
    }
    files_ = static_cast<uint32_t>(entries_.size()) - directories_;
}

UdfWriter::~UdfWriter() = default;

uint16_t UdfWriter::descriptorVersion() const
{
    return options_.udfRevision >= 0x200 ? 3 : 2;
}

// Where the blocks of the file set, the entries and the folders are counted from.
uint64_t UdfWriter::metadataBase() const
{
    return metadataPartition_ ? metadataStart_ : partitionStart_;
}

void UdfWriter::reserveVolumeDescriptors(BlockAllocator &allocator)
{
    allocator.reserve(options_.sessionStart + 256);
}

void UdfWriter::reserveDescriptors(BlockAllocator &allocator)
{
    recognition_ = allocator.allocate(3);
    mainVds_ = allocator.allocate(16);
    reserveVds_ = allocator.allocate(16);
    integrity_ = allocator.allocate(2);
}

std::vector<uint8_t> UdfWriter::directoryData(const Entry &e) const
{
    const uint16_t partition = metadataPartition_ ? 1 : 0;
    const uint64_t base = metadataBase();
    std::vector<uint8_t> out;
    auto add = [&](const Entry *target, const std::vector<uint8_t> &id, uint8_t characteristics) {
        const size_t length = (38 + id.size() + 3) / 4 * 4;
        std::vector<uint8_t> fid(length, 0);
        putLe16(fid.data() + 16, 1);
        fid[18] = characteristics;
        fid[19] = uint8_t(id.size());
        putLongAd(fid.data() + 20, BlockSize, uint32_t(target->entryLba - base), partition, uint32_t(target->uniqueId));
        std::memcpy(fid.data() + 38, id.data(), id.size());
        const uint64_t at = e.dataLba + out.size() / BlockSize;
        seal(fid, TagFileIdentifier, descriptorVersion(), uint32_t(at - base));
        out.insert(out.end(), fid.begin(), fid.end());
    };
    add(e.parent ? e.parent : &e, {}, FileCharacteristicDirectory | FileCharacteristicParent);
    for (const auto &[child, id] : e.children)
        add(child, compressed(id), child->node->directory ? FileCharacteristicDirectory : 0);
    return out;
}

void UdfWriter::reserveDirectories(BlockAllocator &allocator)
{
    const uint64_t first = options_.sessionStart + 257;
    if (allocator.next() < first)
        allocator.allocate(first - allocator.next());
    partitionStart_ = allocator.next();
    if (metadataPartition_) {
        metadataFile_ = allocator.allocate(2); // the metadata file's entry, then its mirror's
        metadataStart_ = allocator.next();
    }
    fileSet_ = allocator.allocate(2); // with its terminating descriptor
    for (const auto &e : entries_) {
        e->entryLba = allocator.allocate(1);
        if (e->node->directory) {
            // sizes do not depend on where the identifiers go
            e->dataBytes = directoryData(*e).size();
            e->dataLba = allocator.allocate(blocksFor(e->dataBytes));
        }
    }
    if (metadataPartition_) {
        // the metadata file grows in allocation units of 32 blocks
        metadataBlocks_ = (allocator.next() - metadataStart_ + 31) / 32 * 32;
        allocator.allocate(metadataStart_ + metadataBlocks_ - allocator.next());
    }
}

void UdfWriter::reserveAfterData(BlockAllocator &allocator)
{
    lastAnchor_ = allocator.allocate(1);
}

// Volume recognition descriptors (BEA01, NSR02/NSR03, TEA01), a block each.
std::vector<uint8_t> UdfWriter::recognitionSequence() const
{
    std::vector<uint8_t> sequence(3 * BlockSize, 0);
    uint8_t *p = sequence.data();
    for (const char *id : {"BEA01", descriptorVersion() == 3 ? "NSR03" : "NSR02", "TEA01"}) {
        std::memcpy(p + 1, id, 5);
        p[6] = 1;
        p += BlockSize;
    }
    return sequence;
}

std::vector<uint8_t> UdfWriter::fileEntry(const Entry &e, const Placements &files) const
{
    const bool folder = e.node->directory;
    const uint64_t base = metadataBase();
    std::vector<uint8_t> ads;
    uint64_t length = 0, recorded = 0;
    bool longAds = false;
    if (folder) {
        length = e.dataBytes;
        recorded = blocksFor(length);
        ads.resize(8);
        putLe32(ads.data(), uint32_t(length));
        putLe32(ads.data() + 4, uint32_t(e.dataLba - base));
    } else {
        length = e.node->size;
        const std::vector<Extent> extents = splitExtents(files.extentsOf(*e.node), MaxExtent);
        longAds = metadataPartition_;
        for (const Extent &x : extents) {
            if (x.lba < partitionStart_)
                fail(errors::InvalidParam, "UDF ne peut pas désigner les données d'une session précédente : " + e.node->path());
            recorded += blocksFor(x.length);
            const size_t at = ads.size();
            ads.resize(at + (longAds ? 16 : 8), 0);
            if (longAds) {
                putLongAd(ads.data() + at, uint32_t(x.length), uint32_t(x.lba - partitionStart_), 0);
            } else {
                putLe32(ads.data() + at, uint32_t(x.length));
                putLe32(ads.data() + at + 4, uint32_t(x.lba - partitionStart_));
            }
        }
        if (176 + ads.size() > BlockSize)
            fail(errors::DataTooBig, "Fichier trop grand pour UDF : " + e.node->path());
    }
    std::vector<uint8_t> d(176 + ads.size(), 0);
    uint8_t *p = d.data();
    // ICB tag: strategy 4, one entry, the file's type, its descriptors' form
    putLe16(p + 16 + 4, 4);
    putLe16(p + 16 + 8, 1);
    p[16 + 11] = folder ? 4 : 5;
    putLe16(p + 16 + 18, longAds ? 1 : 0);
    putLe32(p + 36, NoOwner);
    putLe32(p + 40, NoOwner);
    // read for everyone (other, group, owner), and search for folders
    const uint32_t read = 0x04 | (0x04 << 5) | (0x04 << 10);
    const uint32_t search = 0x01 | (0x01 << 5) | (0x01 << 10);
    putLe32(p + 44, folder ? read | search : read);
    uint16_t links = 1;
    if (folder)
        for (const auto &child : e.children)
            links += child.first->node->directory ? 1 : 0;
    putLe16(p + 48, links);
    putLe64(p + 56, length);
    putLe64(p + 64, recorded);
    putTimestamp(p + 72, e.modified);
    putTimestamp(p + 84, e.modified);
    putTimestamp(p + 96, e.modified);
    putLe32(p + 108, 1);
    putImplementation(p + 128);
    putLe64(p + 160, e.uniqueId);
    putLe32(p + 172, uint32_t(ads.size()));
    std::memcpy(p + 176, ads.data(), ads.size());
    seal(d, TagFileEntry, descriptorVersion(), uint32_t(e.entryLba - base));
    return d;
}

// The volume descriptor sequence at start (the main one or its reserve copy).
std::vector<uint8_t> UdfWriter::volumeDescriptorSequence(uint64_t start) const
{
    std::vector<uint8_t> blocks;
    auto append = [&](std::vector<uint8_t> d, uint16_t tag) {
        const uint64_t lba = start + blocks.size() / BlockSize;
        seal(d, tag, descriptorVersion(), uint32_t(lba));
        d.resize(BlockSize, 0);
        blocks.insert(blocks.end(), d.begin(), d.end());
    };
    uint32_t number = 0;
    append(primaryVolumeDescriptor(number++), TagPrimaryVolume);
    append(implementationUseDescriptor(number++), TagImplementationUse);
    append(partitionDescriptor(number++), TagPartition);
    append(logicalVolumeDescriptor(number++), TagLogicalVolume);
    std::vector<uint8_t> unallocated(24, 0);
    putLe32(unallocated.data() + 16, number++);
    append(std::move(unallocated), TagUnallocatedSpace);
    append(std::vector<uint8_t>(DescriptorBytes, 0), TagTerminating);
    return blocks;
}

std::vector<uint8_t> UdfWriter::primaryVolumeDescriptor(uint32_t number) const
{
    std::vector<uint8_t> d(DescriptorBytes, 0);
    uint8_t *p = d.data();
    putLe32(p + 16, number);
    putDstring(p + 24, 32, volume_);
    putLe16(p + 56, 1);
    putLe16(p + 58, 1);
    putLe16(p + 60, 2);
    putLe16(p + 62, 2);
    putLe32(p + 64, 1);
    putLe32(p + 68, 1);
    char unique[17];
    std::snprintf(unique, sizeof unique, "%08X%08X", uint32_t(created_.seconds), uint32_t(created_.nanoseconds));
    std::u16string set(unique, unique + 16);
    putDstring(p + 72, 128, set + logicalVolume_.substr(0, 40));
    putCharspec(p + 200);
    putCharspec(p + 264);
    putRegid(p + 344, "*DiscWriter");
    putTimestamp(p + 376, created_);
    putImplementation(p + 388);
    return d;
}

std::vector<uint8_t> UdfWriter::implementationUseDescriptor(uint32_t number) const
{
    std::vector<uint8_t> d(DescriptorBytes, 0);
    uint8_t *p = d.data();
    putLe32(p + 16, number);
    putRegid(p + 20, "*UDF LV Info", revisionSuffix(options_.udfRevision));
    putCharspec(p + 52);
    putDstring(p + 116, 128, logicalVolume_);
    putImplementation(p + 352);
    return d;
}

std::vector<uint8_t> UdfWriter::partitionDescriptor(uint32_t number) const
{
    std::vector<uint8_t> d(DescriptorBytes, 0);
    uint8_t *p = d.data();
    putLe32(p + 16, number);
    putLe16(p + 20, 1); // allocated
    putLe16(p + 22, 0);
    putRegid(p + 24, descriptorVersion() == 3 ? "+NSR03" : "+NSR02");
    putLe32(p + 184, 1); // read only
    putLe32(p + 188, uint32_t(partitionStart_));
    putLe32(p + 192, uint32_t(lastAnchor_ - partitionStart_));
    putImplementation(p + 196);
    return d;
}

std::vector<uint8_t> UdfWriter::logicalVolumeDescriptor(uint32_t number) const
{
    const uint16_t revision = options_.udfRevision;
    const size_t maps = metadataPartition_ ? 6 + 64 : 6;
    std::vector<uint8_t> d(440 + maps, 0);
    uint8_t *p = d.data();
    putLe32(p + 16, number);
    putCharspec(p + 20);
    putDstring(p + 84, 128, logicalVolume_);
    putLe32(p + 212, BlockSize);
    putRegid(p + 216, "*OSTA UDF Compliant", {uint8_t(revision), uint8_t(revision >> 8), 0});
    putLongAd(p + 248, 2 * BlockSize, uint32_t(fileSet_ - metadataBase()), metadataPartition_ ? 1 : 0);
    putLe32(p + 264, uint32_t(maps));
    putLe32(p + 268, metadataPartition_ ? 2 : 1);
    putImplementation(p + 272);
    putLe32(p + 432, 2 * BlockSize);
    putLe32(p + 436, uint32_t(integrity_));
    uint8_t *m = p + 440;
    m[0] = 1;
    m[1] = 6;
    putLe16(m + 2, 1);
    putLe16(m + 4, 0);
    if (metadataPartition_) {
        m += 6;
        m[0] = 2;
        m[1] = 64;
        putRegid(m + 4, "*UDF Metadata Partition", revisionSuffix(revision));
        putLe16(m + 36, 1);
        putLe16(m + 38, 0);
        putLe32(m + 40, uint32_t(metadataFile_ - partitionStart_));
        putLe32(m + 44, uint32_t(metadataFile_ + 1 - partitionStart_));
        putLe32(m + 48, 0xFFFFFFFF); // no bitmap: the volume is read only
        putLe32(m + 52, 32);
        putLe16(m + 56, 1);
    }
    return d;
}

// The logical volume integrity descriptor (closed) and its terminating descriptor.
std::vector<uint8_t> UdfWriter::integritySequence() const
{
    const uint16_t revision = options_.udfRevision;
    const uint32_t partitions = metadataPartition_ ? 2 : 1;
    std::vector<uint8_t> d(80 + 8 * partitions + 46, 0);
    uint8_t *p = d.data();
    putTimestamp(p + 16, created_);
    putLe32(p + 28, 1); // closed
    putLe64(p + 40, nextUniqueId_);
    putLe32(p + 72, partitions);
    putLe32(p + 76, 46);
    putLe32(p + 80 + 4 * partitions, uint32_t(lastAnchor_ - partitionStart_));
    if (metadataPartition_)
        putLe32(p + 80 + 4 * partitions + 4, uint32_t(metadataBlocks_));
    uint8_t *use = p + 80 + 8 * partitions;
    putImplementation(use);
    putLe32(use + 32, files_);
    putLe32(use + 36, directories_);
    putLe16(use + 40, revision);
    putLe16(use + 42, revision);
    putLe16(use + 44, revision);
    seal(d, TagIntegrity, descriptorVersion(), uint32_t(integrity_));
    appendTerminator(d, descriptorVersion(), uint32_t(integrity_ + 1));
    return d;
}

std::vector<uint8_t> UdfWriter::anchor(uint64_t lba) const
{
    std::vector<uint8_t> d(DescriptorBytes, 0);
    putLe32(d.data() + 16, 16 * BlockSize);
    putLe32(d.data() + 20, uint32_t(mainVds_));
    putLe32(d.data() + 24, 16 * BlockSize);
    putLe32(d.data() + 28, uint32_t(reserveVds_));
    seal(d, TagAnchor, descriptorVersion(), uint32_t(lba));
    return d;
}

void UdfWriter::emitDescriptors(LayoutBuilder &builder, uint64_t) const
{
    builder.placeBytes(recognition_, recognitionSequence());
    builder.placeBytes(mainVds_, volumeDescriptorSequence(mainVds_));
    builder.placeBytes(reserveVds_, volumeDescriptorSequence(reserveVds_));
    builder.placeBytes(integrity_, integritySequence());
    for (uint64_t lba : {options_.sessionStart + uint64_t(256), lastAnchor_})
        builder.placeBytes(lba, anchor(lba));
}

// The file entry of the metadata file or of its mirror (2.50).
std::vector<uint8_t> UdfWriter::metadataFileEntry(bool mirror) const
{
    std::vector<uint8_t> d(176 + 8, 0);
    uint8_t *p = d.data();
    putLe16(p + 16 + 4, 4);
    putLe16(p + 16 + 8, 1);
    p[16 + 11] = mirror ? 251 : 250;
    putLe32(p + 36, NoOwner);
    putLe32(p + 40, NoOwner);
    putLe16(p + 48, 1);
    putLe64(p + 56, metadataBlocks_ * BlockSize);
    putLe64(p + 64, metadataBlocks_);
    for (int t = 0; t < 3; ++t)
        putTimestamp(p + 72 + 12 * t, created_);
    putLe32(p + 108, 1);
    putImplementation(p + 128);
    putLe32(p + 172, 8);
    putLe32(p + 176, uint32_t(metadataBlocks_ * BlockSize));
    putLe32(p + 180, uint32_t(metadataStart_ - partitionStart_));
    seal(d, TagFileEntry, descriptorVersion(), uint32_t(metadataFile_ + (mirror ? 1 : 0) - partitionStart_));
    return d;
}

// The file set descriptor and its terminating descriptor.
std::vector<uint8_t> UdfWriter::fileSetSequence() const
{
    const uint16_t revision = options_.udfRevision;
    const uint64_t base = metadataBase();
    std::vector<uint8_t> d(DescriptorBytes, 0);
    uint8_t *p = d.data();
    putTimestamp(p + 16, created_);
    putLe16(p + 28, 3);
    putLe16(p + 30, 3);
    putLe32(p + 32, 1);
    putLe32(p + 36, 1);
    putCharspec(p + 48);
    putDstring(p + 112, 128, logicalVolume_);
    putCharspec(p + 240);
    putDstring(p + 304, 32, volume_);
    putLongAd(p + 400, BlockSize, uint32_t(entries_.front()->entryLba - base), metadataPartition_ ? 1 : 0);
    putRegid(p + 416, "*OSTA UDF Compliant", {uint8_t(revision), uint8_t(revision >> 8), 0});
    seal(d, TagFileSet, descriptorVersion(), uint32_t(fileSet_ - base));
    appendTerminator(d, descriptorVersion(), uint32_t(fileSet_ + 1 - base));
    return d;
}

void UdfWriter::emitDirectories(LayoutBuilder &builder, const Placements &files) const
{
    if (metadataPartition_)
        for (bool mirror : {false, true})
            builder.placeBytes(metadataFile_ + (mirror ? 1 : 0), metadataFileEntry(mirror));
    builder.placeBytes(fileSet_, fileSetSequence());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = *entries_[i];
        if (!e.node->directory)
            fileEntry(e, files); // what UDF cannot record fails the layout, not the stream
        builder.placeWritten(e.entryLba, 1, *this, uint32_t(2 * i));
        if (e.node->directory)
            builder.placeWritten(e.dataLba, blocksFor(e.dataBytes), *this, uint32_t(2 * i + 1));
    }
}

// Item 2i is the file entry of entries_[i], 2i + 1 a folder's identifiers.
std::vector<uint8_t> UdfWriter::written(uint32_t item, const Placements &files) const
{
    const Entry &e = *entries_[item / 2];
    return item % 2 == 0 ? fileEntry(e, files) : directoryData(e);
}

} // namespace fsimage
