#include "platform/fsimage/Iso9660Writer.h"

#include "platform/fsimage/OnDisc.h"

#include <algorithm>
#include <span>
#include <unordered_map>

namespace fsimage {

using namespace ondisc;

struct Iso9660Writer::Entry {
    const Node *node = nullptr;
    Directory *dir = nullptr; // for a folder
    Identifier id;
};

struct Iso9660Writer::Directory {
    const Node *node = nullptr;
    Directory *parent = nullptr;
    Identifier id; // empty for the root
    Timestamp modified;
    int level = 1;
    uint16_t number = 1;
    std::vector<Entry> entries;
    uint64_t lba = 0;
    uint32_t bytes = 0;
};

namespace {

// ISO 9660 order of file identifiers: name, then extension, each compared as
// if padded with blanks, then the version.
bool isoBefore(std::span<const uint8_t> a, std::span<const uint8_t> b)
{
    auto part = [](std::span<const uint8_t> id, int which) {
        const auto dot = std::find(id.begin(), id.end(), '.');
        const auto semi = std::find(id.begin(), id.end(), ';');
        if (which == 0)
            return std::string(id.begin(), std::min(dot, semi));
        if (which == 1)
            return dot == id.end() ? std::string() : std::string(dot + 1, semi);
        return semi == id.end() ? std::string() : std::string(semi + 1, id.end());
    };
    for (int which = 0; which < 2; ++which) {
        std::string x = part(a, which), y = part(b, which);
        const size_t n = std::max(x.size(), y.size());
        x.resize(n, ' ');
        y.resize(n, ' ');
        if (x != y)
            return x < y;
    }
    return part(a, 2) > part(b, 2);
}

void putIsoDate(uint8_t *p, const Timestamp &t)
{
    CivilTime c = civilFromSeconds(t.seconds, t.nanoseconds);
    if (c.year < 1900) c = CivilTime{1900, 1, 1};
    if (c.year > 2155) c = CivilTime{2155, 12, 31, 23, 59, 59};
    p[0] = uint8_t(c.year - 1900);
    p[1] = uint8_t(c.month);
    p[2] = uint8_t(c.day);
    p[3] = uint8_t(c.hour);
    p[4] = uint8_t(c.minute);
    p[5] = uint8_t(c.second);
    p[6] = 0; // UTC
}

void putVolumeDate(uint8_t *p, const Timestamp *t)
{
    if (!t) {
        std::memset(p, '0', 16);
        p[16] = 0;
        return;
    }
    CivilTime c = civilFromSeconds(t->seconds, t->nanoseconds);
    c.year = std::clamp(c.year, 1, 9999);
    char text[20];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second, c.nanosecond / 10000000);
    std::memcpy(p, text, 16);
    p[16] = 0;
}

constexpr uint8_t SelfId[] = {0x00};
constexpr uint8_t ParentId[] = {0x01};

constexpr uint64_t LargestFile = 0xFFFFFFFFu;

// Files of 4 GiB and more need several extents, which strict compliance refuses.
void checkLargestFile(const Node &root)
{
    for (const Node *node : walk(root)) {
        if (node->directory || node->size <= LargestFile)
            continue;
        fail(errors::DataTooBig, "Fichier de 4 Go ou plus, refusé par la conformité stricte ISO 9660 : " + node->path());
    }
}

std::vector<uint8_t> setTerminator()
{
    std::vector<uint8_t> d(BlockSize, 0);
    d[0] = 255;
    std::memcpy(d.data() + 1, IsoStandardId, 5);
    d[6] = 1;
    return d;
}

// Appends directory records, none crossing a block boundary.
class RecordWriter {
public:
    std::vector<uint8_t> bytes;
    void add(uint32_t lba, uint32_t size, const Timestamp &time, uint8_t flags, std::span<const uint8_t> id)
    {
        const size_t length = 33 + id.size() + (id.size() % 2 == 0 ? 1 : 0);
        const size_t used = bytes.size() % BlockSize;
        if (used + length > BlockSize)
            bytes.resize(bytes.size() + (BlockSize - used), 0);
        const size_t at = bytes.size();
        bytes.resize(at + length, 0);
        uint8_t *r = bytes.data() + at;
        r[0] = uint8_t(length);
        putBoth32(r + 2, lba);
        putBoth32(r + 10, size);
        putIsoDate(r + 18, time);
        r[25] = flags;
        putBoth16(r + 28, 1);
        r[32] = uint8_t(id.size());
        std::memcpy(r + 33, id.data(), id.size());
    }
};

} // namespace

Iso9660Writer::Iso9660Writer(const Node &root, const Options &options, const Timestamp &created, bool joliet)
    : options_(options), created_(created), joliet_(joliet)
{
    if (options.strict && !joliet)
        checkLargestFile(root);
    auto top = std::make_unique<Directory>();
    top->node = &root;
    top->modified = root.modified;
    directories_.push_back(std::move(top));
    // Breadth first with each folder's children in identifier order: the
    // path table's order, which numbers the directories.
    for (size_t i = 0; i < directories_.size(); ++i) {
        Directory &dir = *directories_[i];
        std::vector<const Node *> children;
        for (const auto &c : dir.node->children)
            children.push_back(c.get());
        dir.entries.reserve(children.size());
        if (joliet_) {
            const auto ids = names::jolietIdentifiers(children);
            for (size_t k = 0; k < children.size(); ++k)
                dir.entries.push_back({children[k], nullptr, addIdentifier(names::toUtf8(ids[k]))});
            std::sort(dir.entries.begin(), dir.entries.end(), [this](const Entry &a, const Entry &b) {
                const auto x = bytesOf(a.id), y = bytesOf(b.id);
                return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
            });
        } else {
            const auto ids = names::isoIdentifiers(children, {options.isoLevel, options.restrictedCharacterSet});
            for (size_t k = 0; k < children.size(); ++k)
                dir.entries.push_back({children[k], nullptr, addIdentifier(ids[k])});
            std::sort(dir.entries.begin(), dir.entries.end(),
                      [this](const Entry &a, const Entry &b) { return isoBefore(bytesOf(a.id), bytesOf(b.id)); });
        }
        for (Entry &e : dir.entries) {
            if (!e.node->directory)
                continue;
            auto sub = std::make_unique<Directory>();
            sub->node = e.node;
            sub->parent = &dir;
            sub->id = e.id;
            sub->modified = e.node->modified;
            sub->level = dir.level + 1;
            e.dir = sub.get();
            directories_.push_back(std::move(sub));
        }
    }
    if (options.strict && !joliet)
        checkStrictRules();
    if (directories_.size() > 65535)
        fail(errors::TooManyDirs, "Trop de dossiers pour ISO 9660 : " + std::to_string(directories_.size()));
    for (size_t i = 0; i < directories_.size(); ++i)
        directories_[i]->number = uint16_t(i + 1);
    identifiers_.shrink_to_fit();
}

Iso9660Writer::~Iso9660Writer() = default;

// Eight levels of directories at most, paths of 255 characters at most.
void Iso9660Writer::checkStrictRules() const
{
    std::unordered_map<const Directory *, size_t> pathLength{{directories_.front().get(), 0}};
    for (const auto &dir : directories_) {
        if (dir->level > 8)
            fail(errors::InvalidPath, "Plus de huit niveaux de dossiers, refusés par la conformité stricte ISO 9660 : "
                                          + dir->node->path());
        const size_t here = pathLength[dir.get()];
        for (const Entry &e : dir->entries) {
            const size_t length = here + 1 + e.id.length;
            if (length > 255)
                fail(errors::InvalidPath, "Chemin de plus de 255 caractères, refusé par la conformité stricte ISO 9660 : "
                                              + e.node->path());
            if (e.dir)
                pathLength[e.dir] = length;
        }
    }
}

Iso9660Writer::Identifier Iso9660Writer::addIdentifier(const std::string &id)
{
    const size_t at = identifiers_.size();
    if (!joliet_) {
        identifiers_.insert(identifiers_.end(), id.begin(), id.end());
    } else {
        for (char16_t u : names::toUtf16(names::decode(id))) {
            identifiers_.push_back(uint8_t(u >> 8));
            identifiers_.push_back(uint8_t(u));
        }
    }
    return {uint32_t(at), uint8_t(identifiers_.size() - at)};
}

std::span<const uint8_t> Iso9660Writer::bytesOf(Identifier id) const
{
    return {identifiers_.data() + id.at, id.length};
}

void Iso9660Writer::reserveVolumeDescriptors(BlockAllocator &allocator)
{
    descriptor_ = allocator.allocate(1);
}

void Iso9660Writer::reserveDescriptors(BlockAllocator &allocator)
{
    if (!joliet_)
        terminator_ = allocator.allocate(1);
}

void Iso9660Writer::reserveDirectories(BlockAllocator &allocator)
{
    for (const auto &dir : directories_)
        pathTableBytes_ += 8 + std::max<size_t>(dir->id.length, 1) + (std::max<size_t>(dir->id.length, 1) % 2);
    lPathTable_ = allocator.allocate(blocksFor(pathTableBytes_));
    mPathTable_ = allocator.allocate(blocksFor(pathTableBytes_));
    for (const auto &dir : directories_) {
        dir->bytes = static_cast<uint32_t>(directoryBytes(*dir, Placements()).size());
        dir->lba = allocator.allocate(dir->bytes / BlockSize);
    }
}

std::vector<uint8_t> Iso9660Writer::directoryBytes(const Directory &dir, const Placements &files) const
{
    RecordWriter w;
    w.bytes.reserve(dir.bytes); // known once reserved
    const Directory &parent = dir.parent ? *dir.parent : dir;
    w.add(uint32_t(dir.lba), dir.bytes, dir.modified, 0x02, SelfId);
    w.add(uint32_t(parent.lba), parent.bytes, parent.modified, 0x02, ParentId);
    for (const Entry &e : dir.entries) {
        const auto id = bytesOf(e.id);
        if (e.dir) {
            w.add(uint32_t(e.dir->lba), e.dir->bytes, e.dir->modified, 0x02, id);
            continue;
        }
        const std::vector<Extent> extents = splitExtents(files.extentsOf(*e.node), MaxExtent);
        if (extents.empty()) {
            w.add(0, 0, e.node->modified, 0x00, id);
            continue;
        }
        for (size_t k = 0; k < extents.size(); ++k)
            w.add(extents[k].lba, uint32_t(extents[k].length), e.node->modified, k + 1 < extents.size() ? 0x80 : 0x00, id);
    }
    w.bytes.resize(std::max<size_t>(blocksFor(w.bytes.size()), 1) * BlockSize, 0);
    return std::move(w.bytes);
}

std::vector<uint8_t> Iso9660Writer::pathTable(bool bigEndian) const
{
    std::vector<uint8_t> table;
    for (const auto &dir : directories_) {
        const std::span<const uint8_t> id = dir->id.length == 0 ? SelfId : bytesOf(dir->id);
        const size_t at = table.size();
        table.resize(at + 8 + id.size() + id.size() % 2, 0);
        uint8_t *r = table.data() + at;
        r[0] = uint8_t(id.size());
        const uint16_t parent = dir->parent ? dir->parent->number : 1;
        if (bigEndian) {
            putBe32(r + 2, uint32_t(dir->lba));
            putBe16(r + 6, parent);
        } else {
            putLe32(r + 2, uint32_t(dir->lba));
            putLe16(r + 6, parent);
        }
        std::memcpy(r + 8, id.data(), id.size());
    }
    return table;
}

void Iso9660Writer::emitDescriptors(LayoutBuilder &builder, uint64_t volumeEnd) const
{
    builder.placeBytes(descriptor_, volumeDescriptor(volumeEnd));
    if (!joliet_)
        builder.placeBytes(terminator_, setTerminator());
}

void Iso9660Writer::emitDirectories(LayoutBuilder &builder, const Placements &) const
{
    builder.placeBytes(lPathTable_, pathTable(false));
    builder.placeBytes(mPathTable_, pathTable(true));
    for (size_t i = 0; i < directories_.size(); ++i)
        builder.placeWritten(directories_[i]->lba, directories_[i]->bytes / BlockSize, *this, uint32_t(i));
}

std::vector<uint8_t> Iso9660Writer::written(uint32_t item, const Placements &files) const
{
    return directoryBytes(*directories_[item], files);
}

std::vector<uint8_t> Iso9660Writer::volumeDescriptor(uint64_t volumeBlocks) const
{
    std::vector<uint8_t> d(BlockSize, 0);
    uint8_t *p = d.data();
    p[0] = joliet_ ? 2 : 1;
    std::memcpy(p + 1, IsoStandardId, 5);
    p[6] = 1;
    auto text = [&](size_t at, size_t width, const std::string &value) {
        if (!joliet_) {
            putText(p + at, width, value);
            return;
        }
        std::u16string units = names::toUtf16(names::decode(value));
        for (size_t i = 0; i < width / 2; ++i)
            putBe16(p + at + 2 * i, i < units.size() ? units[i] : u' ');
    };
    text(8, 32, "LINUX");
    if (joliet_) {
        text(40, 32, names::toUtf8(names::jolietVolumeName(options_.volumeName)));
        p[88] = '%'; p[89] = '/'; p[90] = 'E'; // UCS-2 level 3
    } else {
        text(40, 32, names::isoVolumeName(options_.volumeName));
    }
    putBoth32(p + 80, uint32_t(std::min<uint64_t>(volumeBlocks, UINT32_MAX)));
    putBoth16(p + 120, 1);
    putBoth16(p + 124, 1);
    putBoth16(p + 128, BlockSize);
    putBoth32(p + 132, uint32_t(pathTableBytes_));
    putLe32(p + 140, uint32_t(lPathTable_));
    putBe32(p + 148, uint32_t(mPathTable_));
    const Directory &root = *directories_.front();
    RecordWriter r;
    r.add(uint32_t(root.lba), root.bytes, root.modified, 0x02, SelfId);
    std::memcpy(p + 156, r.bytes.data(), 34);
    text(190, 128, "");
    text(318, 128, "");
    text(446, 128, "");
    text(574, 128, "DISCWRITER");
    text(702, 37, "");
    text(739, 37, "");
    text(776, 37, "");
    putVolumeDate(p + 813, &created_);
    putVolumeDate(p + 830, &created_);
    putVolumeDate(p + 847, nullptr);
    putVolumeDate(p + 864, nullptr);
    p[881] = 1;
    return d;
}

} // namespace fsimage
