#include "platform/fsimage/Reader.h"

#include "platform/fsimage/Names.h"
#include "platform/fsimage/OnDisc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace fsimage {

using namespace ondisc;

namespace {

[[noreturn]] void damaged(const std::string &what)
{
    fail(errors::FileSystemReadConsistencyError, "Système de fichiers endommagé : " + what);
}

// The medium, read with its bounds checked and the bytes read counted against
// the whole import's budget: whatever the structures claim, an import ends
// after a bounded amount of reading.
class Medium {
public:
    Medium(const BlockReader &read, uint64_t blocks, const ReadLimits &limits)
        : read_(read), blocks_(blocks), limits_(limits) {}

    bool contains(uint64_t lba, uint64_t count) const
    {
        return blocks_ == 0 ? lba + count <= UINT32_MAX : lba + count <= blocks_;
    }

    std::vector<uint8_t> blocks(uint64_t lba, uint64_t count)
    {
        if (count == 0)
            return {};
        if (!contains(lba, count) || count > (64u << 20) / BlockSize)
            damaged("étendue hors du média au bloc " + std::to_string(lba));
        spend(count);
        std::vector<uint8_t> bytes = read_(uint32_t(lba), uint32_t(count));
        if (bytes.size() < count * BlockSize)
            fail(errors::ImportReadFailure, "Lecture du média impossible au bloc " + std::to_string(lba));
        bytes.resize(count * BlockSize);
        return bytes;
    }

    // A block, or nothing when it cannot be read (for probing).
    bool probe(uint64_t lba, std::vector<uint8_t> &out)
    {
        if (!contains(lba, 1))
            return false;
        spend(1);
        try {
            out = read_(uint32_t(lba), 1);
        } catch (const Error &) {
            return false;
        }
        return out.size() >= BlockSize;
    }

private:
    void spend(uint64_t count)
    {
        bytesRead_ += count * BlockSize;
        if (bytesRead_ > limits_.maxReadBytes)
            damaged("plus de " + std::to_string(limits_.maxReadBytes >> 20) + " Mo de structures à lire");
    }

    const BlockReader &read_;
    uint64_t blocks_;
    const ReadLimits &limits_;
    uint64_t bytesRead_ = 0;
};

// Blocks of folders already read: two folders never share a block, so a folder
// that overlaps another (or leads back to one) is refused, and no block of
// folders is read twice in a walk.
class FolderBlocks {
public:
    // Refuses a folder starting in a block another folder holds.
    void checkFree(uint64_t lba) const
    {
        auto next = taken_.upper_bound(lba);
        if (next != taken_.begin() && std::prev(next)->second > lba)
            damaged("dossiers qui se chevauchent au bloc " + std::to_string(lba));
    }

    void take(uint64_t lba, uint64_t count)
    {
        checkFree(lba);
        auto next = taken_.upper_bound(lba);
        if (next != taken_.end() && next->first < lba + count)
            damaged("dossiers qui se chevauchent au bloc " + std::to_string(next->first));
        taken_.emplace(lba, lba + count);
    }

private:
    std::map<uint64_t, uint64_t> taken_; // first block -> first block after
};

// A folder's bytes over its extents, read a few blocks at a time as the walk
// goes on and dropped behind it: a folder costs the blocks its entries really
// use, not the size it claims, and its memory stays small. The blocks it used
// are taken for it when its entries are done.
class FolderBytes {
public:
    FolderBytes(Medium &medium, FolderBlocks &taken, std::vector<Extent> extents, uint64_t length)
        : medium_(medium), taken_(taken), extents_(std::move(extents)), length_(length)
    {
        if (!extents_.empty())
            taken_.checkFree(extents_.front().lba);
    }

    // Bytes [pos, pos + n) of the folder (pos never goes back, pos + n <= length).
    const uint8_t *at(uint64_t pos, size_t n)
    {
        while (pos + n > start_ + window_.size())
            load(pos);
        return window_.data() + (pos - start_);
    }

    // The entries ended before byte end: the blocks up to there are the folder's.
    void finish(uint64_t end)
    {
        for (const Extent &x : extents_) {
            const uint64_t bytes = std::min(end, x.length);
            if (bytes == 0)
                break;
            taken_.take(x.lba, blocksFor(bytes));
            end -= bytes;
        }
    }

private:
    static constexpr uint64_t LargestStep = 32;

    void load(uint64_t keepFrom)
    {
        const size_t drop = static_cast<size_t>(std::min<uint64_t>(keepFrom - start_, window_.size()));
        window_.erase(window_.begin(), window_.begin() + std::ptrdiff_t(drop));
        start_ += drop;
        while (extent_ < extents_.size() && inExtent_ >= extents_[extent_].length) {
            ++extent_;
            inExtent_ = 0;
        }
        if (extent_ == extents_.size())
            damaged("dossier plus court que sa taille");
        const Extent &x = extents_[extent_];
        const uint64_t blocks = std::min(step_, blocksFor(x.length - inExtent_));
        const std::vector<uint8_t> part = medium_.blocks(x.lba + inExtent_ / BlockSize, blocks);
        const uint64_t used = std::min<uint64_t>({blocks * BlockSize, x.length - inExtent_, length_ - loaded_});
        window_.insert(window_.end(), part.begin(), part.begin() + std::ptrdiff_t(used));
        inExtent_ += blocks * BlockSize;
        loaded_ += used;
        step_ = std::min(step_ * 2, LargestStep);
    }

    Medium &medium_;
    FolderBlocks &taken_;
    std::vector<Extent> extents_;
    uint64_t length_;
    std::vector<uint8_t> window_;
    uint64_t start_ = 0;   // folder offset of window_[0]
    uint64_t loaded_ = 0;  // folder bytes read so far
    size_t extent_ = 0;
    uint64_t inExtent_ = 0;
    uint64_t step_ = 1;    // blocks of the next read
};

class Budget {
public:
    explicit Budget(const ReadLimits &limits) : limits_(limits) {}
    void entry()
    {
        if (++entries_ > limits_.maxEntries)
            damaged("trop d'entrées");
    }
    void depth(int depth) const
    {
        if (depth > limits_.maxDepth)
            damaged("arborescence trop profonde");
    }
    void directoryBytes(uint64_t bytes) const
    {
        if (bytes > limits_.maxDirectoryBytes)
            damaged("dossier trop grand");
    }

private:
    const ReadLimits &limits_;
    uint64_t entries_ = 0;
};

std::unique_ptr<Node> makeNode(Node *parent, std::string name, bool directory)
{
    auto node = std::make_unique<Node>();
    node->parent = parent;
    node->name = std::move(name);
    node->directory = directory;
    return node;
}

// Keeps the first of two entries of one name (a damaged folder may repeat one);
// returns the node kept, nullptr when it was left out.
Node *adopt(Node &parent, std::unique_ptr<Node> child)
{
    if (child->name.empty() || child->name == "." || child->name == ".." || child->name.find('/') != std::string::npos
        || parent.child(child->name))
        return nullptr;
    parent.children.push_back(std::move(child));
    return parent.children.back().get();
}

// ---- ISO 9660 and Joliet

Timestamp isoRecordTime(const uint8_t *p)
{
    CivilTime c;
    c.year = 1900 + p[0];
    c.month = std::clamp<int>(p[1], 1, 12);
    c.day = std::clamp<int>(p[2], 1, 31);
    c.hour = std::min<int>(p[3], 23);
    c.minute = std::min<int>(p[4], 59);
    c.second = std::min<int>(p[5], 59);
    const auto offset = static_cast<int8_t>(p[6]);
    return {secondsFromCivil(c) - int64_t(offset) * 15 * 60, 0};
}

std::string isoName(const uint8_t *id, size_t length, bool joliet)
{
    std::string name;
    if (joliet) {
        std::u16string units;
        for (size_t i = 0; i + 1 < length; i += 2)
            units += char16_t((id[i] << 8) | id[i + 1]);
        name = names::toUtf8(units);
    } else {
        name.assign(reinterpret_cast<const char *>(id), length);
    }
    const size_t semi = name.rfind(';');
    if (semi != std::string::npos)
        name.erase(semi);
    if (!joliet && name.size() > 1 && name.back() == '.')
        name.pop_back();
    return name;
}

class IsoReader {
public:
    IsoReader(Medium &medium, Budget &budget, bool joliet) : medium_(medium), budget_(budget), joliet_(joliet) {}

    std::unique_ptr<Node> read(const std::vector<uint8_t> &descriptor)
    {
        const uint8_t *root = descriptor.data() + 156;
        if (root[0] < 34)
            damaged("enregistrement de la racine");
        auto top = makeNode(nullptr, "", true);
        top->modified = isoRecordTime(root + 18);
        readDirectory(*top, getLe32(root + 2), getLe32(root + 10), 0);
        return top;
    }

private:
    struct Subfolder {
        Node *node;
        uint32_t lba, size;
    };

    // The folder's entries first, its buffer released, then its subfolders.
    void readDirectory(Node &dir, uint32_t lba, uint32_t size, int depth)
    {
        budget_.depth(depth);
        budget_.directoryBytes(size);
        if (!medium_.contains(lba, blocksFor(size)))
            damaged("dossier hors du média au bloc " + std::to_string(lba));
        for (const Subfolder &sub : readEntries(dir, lba, size))
            readDirectory(*sub.node, sub.lba, sub.size, depth + 1);
    }

    std::vector<Subfolder> readEntries(Node &dir, uint32_t lba, uint32_t size)
    {
        std::vector<Subfolder> subfolders;
        FolderBytes bytes(medium_, taken_, {Extent{lba, size}}, size);
        Node *continued = nullptr; // a file whose next extent is still to come
        uint64_t pos = 0;
        while (pos < size) {
            const uint64_t blockEnd = (pos / BlockSize + 1) * BlockSize;
            const uint8_t length = *bytes.at(pos, 1);
            if (length == 0 && pos == 0)
                damaged("dossier sans entrées au bloc " + std::to_string(lba));
            if (length == 0) {
                if (pos % BlockSize == 0)
                    break; // a block without entries: the folder ends whatever its size says
                pos = blockEnd;
                continue;
            }
            if (length < 34 || pos + length > blockEnd || pos + length > size)
                damaged("enregistrement de dossier au bloc " + std::to_string(lba));
            const uint8_t *r = bytes.at(pos, length);
            pos += length;
            const uint8_t idLength = r[32];
            if (33u + idLength > length)
                damaged("identifiant d'enregistrement au bloc " + std::to_string(lba));
            if (idLength == 1 && (r[33] == 0 || r[33] == 1))
                continue;
            budget_.entry();
            const uint8_t flags = r[25];
            const uint32_t extent = getLe32(r + 2), dataLength = getLe32(r + 10);
            std::string name = isoName(r + 33, idLength, joliet_);
            if (continued && continued->name == name && !(flags & 0x02)) {
                addExtent(*continued, extent, dataLength);
                if (!(flags & 0x80))
                    continued = nullptr;
                continue;
            }
            continued = nullptr;
            auto node = makeNode(&dir, std::move(name), flags & 0x02);
            node->modified = isoRecordTime(r + 18);
            if (!node->directory)
                addExtent(*node, extent, dataLength);
            Node *kept = adopt(dir, std::move(node));
            if (kept && kept->directory)
                subfolders.push_back({kept, extent, dataLength});
            if (kept && !kept->directory && (flags & 0x80))
                continued = kept;
        }
        bytes.finish(pos);
        return subfolders;
    }

    void addExtent(Node &file, uint32_t lba, uint32_t length)
    {
        if (length == 0)
            return;
        if (!medium_.contains(lba, blocksFor(length)))
            damaged("données hors du média pour " + file.name);
        file.mediumExtents.push_back({lba, length});
        file.size += length;
    }

    Medium &medium_;
    Budget &budget_;
    bool joliet_;
    FolderBlocks taken_;
};

// ---- UDF

bool validTag(const uint8_t *d, size_t available, uint16_t identifier, uint64_t location)
{
    if (available < 16 || getLe16(d) != identifier || udfTagChecksum(d) != d[4])
        return false;
    const uint16_t crcLength = getLe16(d + 10);
    if (16u + crcLength > available)
        return false;
    if (crcLength > 0 && udfCrc(d + 16, crcLength) != getLe16(d + 8))
        return false;
    return getLe32(d + 12) == uint32_t(location);
}

Timestamp udfTime(const uint8_t *p)
{
    CivilTime c;
    c.year = getLe16(p + 2);
    c.month = std::clamp<int>(p[4], 1, 12);
    c.day = std::clamp<int>(p[5], 1, 31);
    c.hour = std::min<int>(p[6], 23);
    c.minute = std::min<int>(p[7], 59);
    c.second = std::min<int>(p[8], 59);
    int offset = getLe16(p) & 0x0FFF;
    if (offset & 0x800)
        offset -= 0x1000;
    if (offset < -1440 || offset > 1440)
        offset = 0; // -2047: not specified
    const int micro = p[9] * 10000 + p[10] * 100 + p[11];
    return {secondsFromCivil(c) - int64_t(offset) * 60, std::min(micro, 999999) * 1000};
}

std::string udfName(const uint8_t *id, size_t length)
{
    if (length == 0)
        return {};
    std::u16string units;
    if (id[0] == 8) {
        for (size_t i = 1; i < length; ++i)
            units += char16_t(id[i]);
    } else if (id[0] == 16) {
        for (size_t i = 1; i + 1 < length; i += 2)
            units += char16_t((id[i] << 8) | id[i + 1]);
    } else {
        damaged("nom UDF de compression inconnue");
    }
    return names::toUtf8(units);
}

class UdfReader {
public:
    UdfReader(Medium &medium, Budget &budget, uint32_t sessionStart)
        : medium_(medium), budget_(budget), start_(sessionStart) {}

    std::unique_ptr<Node> read(std::string &volumeName)
    {
        std::vector<uint8_t> anchor;
        if (!medium_.probe(start_ + 256, anchor) || !validTag(anchor.data(), BlockSize, TagAnchor, start_ + 256))
            damaged("ancre UDF absente");
        const uint32_t vdsLength = getLe32(anchor.data() + 16), vdsLocation = getLe32(anchor.data() + 20);
        readVolumeDescriptors(vdsLocation, std::min<uint32_t>(vdsLength / BlockSize, 64));
        if (partitions_.empty() || !fileSetKnown_)
            damaged("descripteurs de volume UDF incomplets");
        volumeName = volumeName_;
        const std::vector<uint8_t> fsd = logicalBlock(fileSet_.partition, fileSet_.block);
        if (!validTag(fsd.data(), BlockSize, TagFileSet, fileSet_.block))
            damaged("descripteur d'ensemble de fichiers");
        const Address rootIcb = longAd(fsd.data() + 400);
        auto top = makeNode(nullptr, "", true);
        readEntry(*top, rootIcb, 0);
        return top;
    }

private:
    struct Address {
        uint16_t partition = 0;
        uint32_t block = 0;
    };
    struct Partition {
        uint16_t number = 0;
        uint32_t start = 0, length = 0;
        bool metadata = false;
        std::vector<Extent> extents; // a metadata partition's blocks on the medium
    };

    static Address longAd(const uint8_t *p) { return {getLe16(p + 8), getLe32(p + 4)}; }

    void readVolumeDescriptors(uint32_t location, uint32_t count)
    {
        std::vector<uint8_t> lvd;
        std::vector<std::pair<uint16_t, std::pair<uint32_t, uint32_t>>> physical; // number -> start, length
        for (uint32_t i = 0; i < count; ++i) {
            const std::vector<uint8_t> d = medium_.blocks(uint64_t(location) + i, 1);
            const uint16_t tag = getLe16(d.data());
            if (!validTag(d.data(), BlockSize, tag, uint64_t(location) + i))
                damaged("descripteur de volume UDF au bloc " + std::to_string(location + i));
            if (tag == TagTerminating)
                break;
            if (tag == TagPartition)
                physical.push_back({getLe16(d.data() + 22), {getLe32(d.data() + 188), getLe32(d.data() + 192)}});
            if (tag == TagLogicalVolume)
                lvd = d;
        }
        if (lvd.empty() || physical.empty())
            damaged("descripteur de volume logique UDF absent");
        if (getLe32(lvd.data() + 212) != BlockSize)
            damaged("taille de bloc UDF non prise en charge");
        volumeName_ = dstring(lvd.data() + 84, 128);
        fileSet_ = longAd(lvd.data() + 248);
        fileSetKnown_ = true;
        const uint32_t mapLength = std::min<uint32_t>(getLe32(lvd.data() + 264), BlockSize - 440);
        const uint32_t maps = std::min<uint32_t>(getLe32(lvd.data() + 268), 16);
        auto physicalPartition = [&](uint16_t number) {
            for (const auto &p : physical)
                if (p.first == number)
                    return p.second;
            damaged("partition UDF introuvable");
        };
        uint32_t at = 440;
        for (uint32_t m = 0; m < maps; ++m) {
            if (at + 2 > 440 + mapLength)
                damaged("table des partitions UDF");
            const uint8_t type = lvd[at], length = lvd[at + 1];
            if (length < 6 || at + length > 440 + mapLength)
                damaged("table des partitions UDF");
            Partition p;
            if (type == 1) {
                p.number = getLe16(lvd.data() + at + 4);
            } else if (type == 2 && length >= 64 && std::memcmp(lvd.data() + at + 5, "*UDF Metadata Partition", 23) == 0) {
                p.number = getLe16(lvd.data() + at + 38);
                p.metadata = true;
            } else {
                damaged("type de partition UDF non pris en charge");
            }
            const auto [start, size] = physicalPartition(p.number);
            p.start = start;
            p.length = size;
            if (p.metadata)
                metadataFile_.push_back({uint16_t(partitions_.size()), getLe32(lvd.data() + at + 40)});
            partitions_.push_back(std::move(p));
            at += length;
        }
        for (const auto &[index, fileLocation] : metadataFile_)
            loadMetadataPartition(index, fileLocation);
    }

    // The metadata file's extents, read from its entry in the physical partition.
    void loadMetadataPartition(uint16_t index, uint32_t fileLocation)
    {
        uint16_t physical = 0;
        while (physical < partitions_.size()
               && (partitions_[physical].metadata || partitions_[physical].number != partitions_[index].number))
            ++physical;
        if (physical == partitions_.size())
            damaged("partition physique du fichier de métadonnées UDF absente");
        const std::vector<uint8_t> fe = logicalBlock(physical, fileLocation);
        const uint16_t tag = getLe16(fe.data());
        if ((tag != TagFileEntry && tag != TagExtendedFileEntry) || !validTag(fe.data(), BlockSize, tag, fileLocation))
            damaged("fichier de métadonnées UDF");
        partitions_[index].extents = allocation(fe, tag, physical);
    }

    std::string dstring(const uint8_t *p, size_t width) const
    {
        const size_t used = std::min<size_t>(p[width - 1], width - 1);
        return used == 0 ? std::string() : udfName(p, used);
    }

    uint64_t absolute(uint16_t partitionRef, uint32_t block, uint64_t blocks = 1) const
    {
        if (partitionRef >= partitions_.size())
            damaged("référence de partition UDF");
        const Partition &p = partitions_[partitionRef];
        if (!p.metadata) {
            if (uint64_t(block) + blocks > p.length)
                damaged("bloc hors de la partition UDF");
            return uint64_t(p.start) + block;
        }
        uint64_t first = 0;
        for (const Extent &x : p.extents) {
            const uint64_t n = x.length / BlockSize;
            if (block >= first && block + blocks <= first + n)
                return x.lba + (block - first);
            first += n;
        }
        damaged("bloc hors de la partition de métadonnées UDF");
    }

    std::vector<uint8_t> logicalBlock(uint16_t partitionRef, uint32_t block) const
    {
        return medium_.blocks(absolute(partitionRef, block), 1);
    }

    // The extents of an entry's data on the medium (absolute blocks); short
    // descriptors are relative to the entry's own partition.
    std::vector<Extent> allocation(const std::vector<uint8_t> &fe, uint16_t tag, uint16_t ownPartition) const
    {
        const bool extended = tag == TagExtendedFileEntry;
        const uint32_t eaLength = getLe32(fe.data() + (extended ? 208 : 168));
        const uint32_t adLength = getLe32(fe.data() + (extended ? 212 : 172));
        const size_t base = extended ? 216 : 176;
        if (uint64_t(base) + eaLength + adLength > BlockSize)
            damaged("descripteurs d'allocation UDF");
        const uint8_t *ads = fe.data() + base + eaLength;
        const int type = getLe16(fe.data() + 16 + 18) & 7;
        const size_t step = type == 0 ? 8 : type == 1 ? 16 : 0;
        if (step == 0)
            damaged("forme d'allocation UDF non prise en charge");
        std::vector<Extent> extents;
        for (size_t at = 0; at + step <= adLength; at += step) {
            const uint32_t raw = getLe32(ads + at);
            const uint32_t length = raw & 0x3FFFFFFF;
            if (length == 0)
                break;
            if ((raw >> 30) != 0)
                damaged("étendue UDF non enregistrée ou chaînée");
            const uint16_t partition = type == 0 ? ownPartition : getLe16(ads + at + 8);
            appendExtent(extents, partition, getLe32(ads + at + 4), length);
        }
        return extents;
    }

    // Adds length bytes from block of a partition; a metadata partition's
    // blocks follow one another there, not necessarily on the medium.
    void appendExtent(std::vector<Extent> &extents, uint16_t partition, uint32_t block, uint32_t length) const
    {
        if (partition < partitions_.size() && !partitions_[partition].metadata) {
            const uint64_t lba = absolute(partition, block, blocksFor(length));
            if (!medium_.contains(lba, blocksFor(length)))
                damaged("étendue hors du média");
            extents.push_back({uint32_t(lba), length});
            return;
        }
        for (uint64_t done = 0; done < length; done += BlockSize) {
            const uint64_t lba = absolute(partition, uint32_t(block + done / BlockSize));
            const auto part = uint32_t(std::min<uint64_t>(BlockSize, length - done));
            if (!extents.empty() && extents.back().lba + blocksFor(extents.back().length) == lba
                && extents.back().length % BlockSize == 0)
                extents.back().length += part;
            else
                extents.push_back({uint32_t(lba), part});
        }
    }

    void readEntry(Node &node, Address icb, int depth)
    {
        budget_.depth(depth);
        const uint64_t lba = absolute(icb.partition, icb.block);
        if (!visited_.insert(lba).second)
            damaged("entrée rencontrée deux fois au bloc " + std::to_string(lba));
        const std::vector<uint8_t> fe = medium_.blocks(lba, 1);
        const uint16_t tag = getLe16(fe.data());
        if ((tag != TagFileEntry && tag != TagExtendedFileEntry) || !validTag(fe.data(), BlockSize, tag, icb.block))
            damaged("entrée de fichier UDF au bloc " + std::to_string(lba));
        const bool extended = tag == TagExtendedFileEntry;
        const uint8_t fileType = fe[16 + 11];
        node.modified = udfTime(fe.data() + (extended ? 92 : 84));
        const uint64_t length = getLe64(fe.data() + 56);
        const std::vector<Extent> extents = allocation(fe, tag, icb.partition);
        uint64_t recorded = 0;
        for (const Extent &x : extents)
            recorded += x.length;
        if (recorded < length)
            damaged("données UDF plus courtes que le fichier " + node.name);
        if (fileType == 4) {
            if (!node.directory)
                damaged("type d'entrée UDF inattendu pour " + node.name);
            readDirectory(node, extents, length, depth);
        } else if (fileType == 5 && !node.directory) {
            node.size = length;
            uint64_t left = length;
            for (const Extent &x : extents) {
                if (left == 0)
                    break;
                node.mediumExtents.push_back({x.lba, std::min<uint64_t>(x.length, left)});
                left -= node.mediumExtents.back().length;
            }
        } else {
            damaged("type d'entrée UDF non pris en charge pour " + node.name);
        }
    }

    struct Child {
        Node *node;
        Address icb;
    };

    // The folder's identifiers first, its buffer released, then each entry.
    void readDirectory(Node &dir, const std::vector<Extent> &extents, uint64_t length, int depth)
    {
        budget_.directoryBytes(length);
        for (const Child &child : readIdentifiers(dir, extents, length))
            readEntry(*child.node, child.icb, depth + 1);
    }

    std::vector<Child> readIdentifiers(Node &dir, const std::vector<Extent> &extents, uint64_t length)
    {
        std::vector<Child> children;
        FolderBytes bytes(medium_, taken_, extents, length);
        uint64_t pos = 0;
        while (pos + 38 <= length) {
            const uint8_t *f = bytes.at(pos, 38);
            if (getLe16(f) != TagFileIdentifier || udfTagChecksum(f) != f[4])
                damaged("identifiant de fichier UDF dans " + dir.name);
            const uint8_t characteristics = f[18];
            const uint8_t idLength = f[19];
            const uint16_t iuLength = getLe16(f + 36);
            const Address icb = longAd(f + 20);
            const uint64_t total = (38u + iuLength + idLength + 3) / 4 * 4;
            if (pos + 38 + iuLength + idLength > length)
                damaged("identifiant de fichier UDF tronqué dans " + dir.name);
            const uint8_t *id = bytes.at(pos, 38 + iuLength + idLength) + 38 + iuLength;
            pos += total;
            if (characteristics & (0x08 | 0x04))
                continue; // the parent, or a deleted entry
            budget_.entry();
            if (Node *kept = adopt(dir, makeNode(&dir, udfName(id, idLength), characteristics & 0x02)))
                children.push_back({kept, icb});
        }
        bytes.finish(std::min(pos, length));
        return children;
    }

    Medium &medium_;
    Budget &budget_;
    uint32_t start_;
    std::vector<Partition> partitions_;
    std::vector<std::pair<uint16_t, uint32_t>> metadataFile_;
    Address fileSet_;
    bool fileSetKnown_ = false;
    std::string volumeName_;
    std::set<uint64_t> visited_;
    FolderBlocks taken_;
};

} // namespace

ReadTree readFileSystem(const BlockReader &read, uint32_t sessionStart, uint64_t mediumBlocks, const ReadLimits &limits)
{
    Medium medium(read, mediumBlocks, limits);
    ReadTree tree;
    std::vector<uint8_t> primary, joliet;
    bool udf = false;
    for (uint64_t lba = uint64_t(sessionStart) + 16; lba < uint64_t(sessionStart) + 16 + 64; ++lba) {
        std::vector<uint8_t> d;
        if (!medium.probe(lba, d))
            break;
        const std::string id(reinterpret_cast<const char *>(d.data()) + 1, 5);
        if (id == IsoStandardId) {
            if (d[0] == 255)
                continue;
            if (d[0] == 1 && primary.empty())
                primary = d;
            if (d[0] == 2 && joliet.empty() && d[88] == '%' && d[89] == '/' && (d[90] == '@' || d[90] == 'C' || d[90] == 'E'))
                joliet = d;
        } else if (id == "NSR02" || id == "NSR03") {
            udf = true;
        } else if (id != "BEA01" && id != "TEA01" && id != "BOOT2" && id != "CDW02") {
            break;
        }
    }
    if (!primary.empty())
        tree.fileSystems |= Iso9660;
    if (!joliet.empty())
        tree.fileSystems |= Joliet;
    if (udf)
        tree.fileSystems |= Udf;
    if (tree.fileSystems == 0)
        fail(mediumBlocks > 0 && mediumBlocks <= sessionStart ? errors::EmptyDisc : errors::FileSystemNotFound,
             "Aucun système de fichiers reconnu sur le média");
    if (!primary.empty())
        tree.endLba = getLe32(primary.data() + 80);

    // UDF first; a UDF this reader cannot follow leaves the ISO 9660 trees.
    std::string firstFailure;
    if (udf) {
        try {
            Budget budget(limits);
            tree.root = UdfReader(medium, budget, sessionStart).read(tree.volumeName);
            return tree;
        } catch (const Error &e) {
            if (primary.empty())
                throw;
        }
    }
    Budget budget(limits);
    const std::vector<uint8_t> &descriptor = joliet.empty() ? primary : joliet;
    tree.root = IsoReader(medium, budget, !joliet.empty()).read(descriptor);
    tree.volumeName = isoName(descriptor.data() + 40, 32, !joliet.empty());
    while (!tree.volumeName.empty() && tree.volumeName.back() == ' ')
        tree.volumeName.pop_back();
    return tree;
}

BlockReader imageFileReader(const std::filesystem::path &image)
{
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errors::ImportReadFailure, "Ouverture impossible : " + image.string() + " (" + std::strerror(errno) + ")");
    const auto file = std::shared_ptr<int>(new int(fd), [](int *f) {
        ::close(*f);
        delete f;
    });
    return [file](uint32_t lba, uint32_t count) {
        std::vector<uint8_t> bytes(size_t(count) * BlockSize);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(*file, bytes.data() + done, bytes.size() - done, off_t(lba) * BlockSize + off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        bytes.resize(done);
        return bytes;
    };
}

} // namespace fsimage
