// A laid-out image: runs of blocks in order, each either zeros, bytes the
// writers built (descriptors, directories, tables) or the data of one source
// file, or made again by a writer when they are read (directories, file
// entries), and the producer that reads them out lazily. The layout keeps the
// image whose file nodes it reads (a file's node never changes once it is in
// the tree) and the writers with what they took of the folders.
//
// The producer reads each source file once, from its start to its end, by the
// cheapest way the kernel offers for the pair of file systems (an in-kernel
// copy, else a zero-copy transfer, else large aligned reads), with sequential
// read-ahead advice. Before it reads a file it checks that the file still exists
// with the size and modification time it had when it was added; after its last
// byte, that its size, modification and change times are still those it had
// when it was opened (a file rewritten in place while it was read fails, same
// size or not); a short read is caught as well. Each failure raises
// DataStreamInconsistency naming the file: an image is never produced with
// missing, shifted or torn data.
#pragma once

#include "platform/fsimage/Image.h"
#include "platform/fsimage/Plan.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fsimage {

struct Piece {
    enum Kind : uint8_t { Zeros, Bytes, File, Written };
    uint32_t lba = 0;    // absolute block number on the medium
    uint32_t blocks = 0;
    uint32_t index = 0;  // into Layout::buffers (Bytes) or Layout::files (File); the writer's item (Written)
    Kind kind = Zeros;
    uint8_t writer = 0;  // into Layout::writers (Written)

    uint64_t end() const { return uint64_t(lba) + blocks; }
    uint64_t bytes() const { return uint64_t(blocks) * BlockSize; }
};

class Layout {
public:
    uint32_t sessionStart = 0;
    uint64_t endLba = 0; // first block after the image
    std::vector<Piece> pieces; // ordered, contiguous from sessionStart to endLba
    // A buffer may be shorter than its run: its last block ends in zeros.
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<const Node *> files;
    std::shared_ptr<const Image> image; // holds the nodes of files
    // The writers that make the runs of kind Written, and where the files'
    // data lies, which those runs record.
    std::vector<std::unique_ptr<FileSystemWriter>> writers;
    Placements placements;

    uint64_t totalBlocks() const { return endLba - sessionStart; }
    uint64_t sizeBytes() const { return totalBlocks() * BlockSize; }
};

// Lays out the image without reading file data; raises on an image the options do not allow.
std::shared_ptr<const Layout> createLayout(std::shared_ptr<const Image> image);

// Builds a Layout: places runs at block numbers in any order, then seals it.
class LayoutBuilder {
public:
    // The layout keeps the writers, which the write step then walks, and the placements.
    LayoutBuilder(std::shared_ptr<const Image> image, uint32_t sessionStart,
                  std::vector<std::unique_ptr<FileSystemWriter>> writers, Placements placements);
    const std::vector<std::unique_ptr<FileSystemWriter>> &writers() const { return layout_->writers; }
    const Placements &placements() const { return layout_->placements; }

    void placeBytes(uint64_t lba, std::vector<uint8_t> bytes); // whole blocks, the last one padded with zeros
    void placeFile(uint64_t lba, const Node &file);
    // A run of writer's, made again from item when it is read; its bytes are as placeBytes places them.
    void placeWritten(uint64_t lba, uint64_t blocks, const FileSystemWriter &writer, uint32_t item);
    std::shared_ptr<const Layout> seal(uint64_t endLba);

private:
    std::shared_ptr<Layout> layout_;
};

// Produces the image's bytes from a position on.
class Producer {
public:
    explicit Producer(std::shared_ptr<const Layout> layout);
    ~Producer();
    Producer(const Producer &) = delete;
    Producer &operator=(const Producer &) = delete;

    uint64_t size() const { return layout_->sizeBytes(); }
    uint64_t position() const { return position_; }
    void seek(uint64_t position);

    // Reads up to size bytes; 0 at the end.
    size_t read(char *buffer, size_t size);
    // Writes count bytes (or up to the end) to the file fd at offset on, by
    // the kernel's copy where it can; zeros are left as holes when
    // targetIsFresh (a new file whose unwritten ranges read as zeros). The
    // written bytes are sent on to the disk as the copy goes, for the flush
    // that ends a save. Returns the bytes produced.
    uint64_t copyToFile(int fd, uint64_t offset, uint64_t count, bool targetIsFresh);

private:
    struct OpenFile;
    const Piece &pieceAt(uint64_t position, size_t &index) const;
    OpenFile &openSource(uint32_t fileIndex);
    void finishSource();
    void closeSource();
    const std::vector<uint8_t> &writtenBytes(const Piece &piece);

    std::shared_ptr<const Layout> layout_;
    uint64_t position_ = 0;
    size_t hint_ = 0;
    std::unique_ptr<OpenFile> open_;
    // The run of kind Written last made, kept while it is read.
    const Piece *written_ = nullptr;
    std::vector<uint8_t> writtenBytes_;
};

} // namespace fsimage
