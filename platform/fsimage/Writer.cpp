// The layout step: each chosen file system's writer reserves its blocks, the
// files' data is placed, then every writer emits its structures into a Layout,
// which keeps the writers for the runs they make as the stream reads them.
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

namespace fsimage {

namespace {

// The writers of the chosen file systems, in the order their structures take.
std::vector<std::unique_ptr<FileSystemWriter>> chosenWriters(const Node &root, const Options &o, const Timestamp &created)
{
    std::vector<std::unique_ptr<FileSystemWriter>> writers;
    if (o.fileSystems & (Iso9660 | Joliet))
        writers.push_back(std::make_unique<Iso9660Writer>(root, o, created, false));
    if (o.fileSystems & Joliet)
        writers.push_back(std::make_unique<Iso9660Writer>(root, o, created, true));
    if (o.fileSystems & Udf)
        writers.push_back(std::make_unique<UdfWriter>(root, o, created));
    return writers;
}

} // namespace

std::shared_ptr<const Layout> createLayout(std::shared_ptr<const Image> image)
{
    const Options &o = image->options;
    if (o.fileSystems == 0 || o.fileSystems > 7)
        fail(errors::InvalidParam, "Aucun système de fichiers valide n'est demandé");
    auto writers = chosenWriters(image->root(), o, Timestamp::now());
    const uint64_t start = o.sessionStart;

    BlockAllocator allocator(start + 16);
    for (const auto &writer : writers)
        writer->reserveVolumeDescriptors(allocator);
    for (const auto &writer : writers)
        writer->reserveDescriptors(allocator);
    for (const auto &writer : writers)
        writer->reserveDirectories(allocator);
    Placements files;
    for (const Node *node : walk(image->root())) {
        if (node->directory || node->imported() || node->size == 0)
            continue;
        const uint64_t lba = allocator.allocate(blocksFor(node->size));
        if (lba >= UINT32_MAX)
            break; // refused below
        files.place(*node, uint32_t(lba));
    }
    for (const auto &writer : writers)
        writer->reserveAfterData(allocator);
    const uint64_t end = allocator.next();
    if (end >= UINT32_MAX)
        fail(errors::ImageSizeLimit, "L'image dépasse la taille la plus grande possible");
    if (o.freeMediaBlocks != 0 && end - start > o.freeMediaBlocks)
        fail(errors::ImageTooBig, "L'image (" + std::to_string(end - start) + " blocs) dépasse la place libre du média ("
                                      + std::to_string(o.freeMediaBlocks) + " blocs)");

    files.seal();
    LayoutBuilder builder(image, static_cast<uint32_t>(start), std::move(writers), std::move(files));
    for (const auto &writer : builder.writers())
        writer->emitDescriptors(builder, end);
    for (const auto &writer : builder.writers())
        writer->emitDirectories(builder, builder.placements());
    for (const auto &[node, lba] : builder.placements().placed())
        builder.placeFile(lba, *node);
    return builder.seal(end);
}

} // namespace fsimage
