// The layout step: places the volume descriptors, each file system's
// structures and the files' data, then hands the runs to a Layout.
//
// Order of a session (blocks from its start S): 16 system-area blocks; the
// ISO 9660 primary and Joliet supplementary descriptors and the set
// terminator; the UDF recognition sequence; the UDF descriptor sequences and
// integrity descriptor; path tables and directories; from block S+257 on the
// UDF partition with its file set, entries and folders; then the files' data in
// tree order, shared by every file system; last the second UDF anchor. Block
// S+256 holds the first UDF anchor.
#include "platform/fsimage/Image.h"
#include "platform/fsimage/Iso9660Writer.h"
#include "platform/fsimage/Layout.h"
#include "platform/fsimage/Plan.h"
#include "platform/fsimage/UdfWriter.h"

#include <cstring>
#include <optional>

namespace fsimage {

namespace {

constexpr uint64_t IsoLargestFile = 0xFFFFFFFFu;

std::vector<uint8_t> setTerminator()
{
    std::vector<uint8_t> d(BlockSize, 0);
    d[0] = 255;
    std::memcpy(d.data() + 1, "CD001", 5);
    d[6] = 1;
    return d;
}

void checkStrictRules(const Node &root)
{
    for (const Node *node : walk(root)) {
        if (node->directory || node->size <= IsoLargestFile)
            continue;
        fail(errors::DataTooBig, "Fichier de 4 Go ou plus, refusé par la conformité stricte ISO 9660 : " + node->path());
    }
}

} // namespace

std::shared_ptr<const Layout> Image::createLayout() const
{
    const Options &o = options;
    if (o.fileSystems == 0 || o.fileSystems > 7)
        fail(errors::InvalidParam, "Aucun système de fichiers valide n'est demandé");
    const bool iso = o.fileSystems & (Iso9660 | Joliet);
    const bool joliet = o.fileSystems & Joliet;
    const bool udf = o.fileSystems & Udf;
    if (iso && o.strict)
        checkStrictRules(root_);
    const Timestamp created = Timestamp::now();
    const uint64_t start = o.sessionStart;

    BlockAllocator allocator(start + 16);
    if (udf)
        allocator.reserve(start + 256);
    uint64_t primary = 0, supplementary = 0, terminator = 0, recognition = 0;
    if (iso) {
        primary = allocator.allocate(1);
        if (joliet)
            supplementary = allocator.allocate(1);
        terminator = allocator.allocate(1);
    }
    std::optional<UdfWriter> udfWriter;
    if (udf) {
        recognition = allocator.allocate(3);
        udfWriter.emplace(root_, o, created);
        udfWriter->allocateDescriptors(allocator);
    }
    std::optional<Iso9660Writer> isoWriter, jolietWriter;
    if (iso) {
        isoWriter.emplace(root_, o, false);
        isoWriter->allocate(allocator);
    }
    if (joliet) {
        jolietWriter.emplace(root_, o, true);
        jolietWriter->allocate(allocator);
    }
    if (udf) {
        if (allocator.next() < start + 257)
            allocator.allocate(start + 257 - allocator.next());
        udfWriter->allocateMetadata(allocator);
    }

    Placements files;
    std::vector<std::pair<uint64_t, const Node *>> data;
    for (const Node *node : walk(root_)) {
        if (node->directory)
            continue;
        if (node->imported()) {
            files[node] = node->mediumExtents;
        } else if (node->size == 0) {
            files[node] = {};
        } else {
            const uint64_t lba = allocator.allocate(blocksFor(node->size));
            if (lba >= UINT32_MAX)
                break; // refused below
            files[node] = {Extent{uint32_t(lba), node->size}};
            data.emplace_back(lba, node);
        }
    }
    uint64_t end = allocator.next();
    const uint64_t lastAnchor = end;
    if (udf)
        ++end;
    if (end >= UINT32_MAX)
        fail(errors::ImageSizeLimit, "L'image dépasse la taille la plus grande possible");
    if (o.freeMediaBlocks != 0 && end - start > o.freeMediaBlocks)
        fail(errors::ImageTooBig, "L'image (" + std::to_string(end - start) + " blocs) dépasse la place libre du média ("
                                      + std::to_string(o.freeMediaBlocks) + " blocs)");

    LayoutBuilder builder(static_cast<uint32_t>(start));
    if (iso) {
        builder.placeBytes(primary, isoWriter->volumeDescriptor(end, created));
        if (joliet)
            builder.placeBytes(supplementary, jolietWriter->volumeDescriptor(end, created));
        builder.placeBytes(terminator, setTerminator());
        isoWriter->emit(builder, files);
        if (joliet)
            jolietWriter->emit(builder, files);
    }
    if (udf) {
        auto sequence = udfWriter->recognitionSequence();
        for (size_t i = 0; i < sequence.size(); ++i)
            builder.placeBytes(recognition + i, std::move(sequence[i]));
        udfWriter->emit(builder, files, start + 256, lastAnchor);
    }
    for (const auto &[lba, node] : data)
        builder.placeFile(lba, SourceFile{node->source, node->size, node->modified});
    return builder.seal(end);
}

} // namespace fsimage
