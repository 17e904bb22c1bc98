// A laid-out image: runs of blocks in order, each either zeros, bytes the
// writers built (descriptors, directories, tables) or the data of one source
// file, and the producer that reads them out lazily.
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

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fsimage {

struct SourceFile {
    std::string path;
    uint64_t size = 0;
    Timestamp modified;
};

struct Piece {
    enum Kind { Zeros, Bytes, File };
    uint64_t lba = 0;     // absolute block number on the medium
    uint64_t blocks = 0;
    Kind kind = Zeros;
    uint32_t index = 0;   // into Layout::buffers (Bytes) or Layout::files (File)
};

class Layout {
public:
    uint32_t sessionStart = 0;
    uint64_t endLba = 0; // first block after the image
    std::vector<Piece> pieces; // ordered, contiguous from sessionStart to endLba
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<SourceFile> files;

    uint64_t totalBlocks() const { return endLba - sessionStart; }
    uint64_t sizeBytes() const { return totalBlocks() * BlockSize; }
};

// Builds a Layout: places runs at block numbers in any order, then seals it.
class LayoutBuilder {
public:
    explicit LayoutBuilder(uint32_t sessionStart);
    void placeBytes(uint64_t lba, std::vector<uint8_t> bytes); // padded to whole blocks
    void placeFile(uint64_t lba, SourceFile file);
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

    std::shared_ptr<const Layout> layout_;
    uint64_t position_ = 0;
    size_t hint_ = 0;
    std::unique_ptr<OpenFile> open_;
};

} // namespace fsimage
