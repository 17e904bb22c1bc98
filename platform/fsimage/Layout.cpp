#include "platform/fsimage/Layout.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

namespace fsimage {

namespace {

// Runs this long or longer go by the kernel's copy (or are left as holes);
// shorter ones gather in a buffer of CopyBufferSize.
constexpr uint64_t KernelCopyFrom = 1u << 20;
constexpr size_t CopyBufferSize = 1u << 20;

} // namespace

LayoutBuilder::LayoutBuilder(std::shared_ptr<const Image> image, uint32_t sessionStart,
                             std::vector<std::unique_ptr<FileSystemWriter>> writers, Placements placements)
    : layout_(std::make_shared<Layout>())
{
    layout_->image = std::move(image);
    layout_->sessionStart = sessionStart;
    layout_->writers = std::move(writers);
    layout_->placements = std::move(placements);
}

void LayoutBuilder::placeBytes(uint64_t lba, std::vector<uint8_t> bytes)
{
    const uint64_t blocks = blocksFor(bytes.size());
    if (blocks == 0)
        return;
    layout_->pieces.push_back({uint32_t(lba), uint32_t(blocks), static_cast<uint32_t>(layout_->buffers.size()), Piece::Bytes, 0});
    layout_->buffers.push_back(std::move(bytes));
}

void LayoutBuilder::placeWritten(uint64_t lba, uint64_t blocks, const FileSystemWriter &writer, uint32_t item)
{
    if (blocks == 0)
        return;
    const auto &writers = layout_->writers;
    const auto it = std::find_if(writers.begin(), writers.end(), [&](const auto &w) { return w.get() == &writer; });
    layout_->pieces.push_back({uint32_t(lba), uint32_t(blocks), item, Piece::Written, uint8_t(it - writers.begin())});
}

void LayoutBuilder::placeFile(uint64_t lba, const Node &file)
{
    const uint64_t blocks = blocksFor(file.size);
    if (blocks == 0)
        return;
    layout_->pieces.push_back({uint32_t(lba), uint32_t(blocks), static_cast<uint32_t>(layout_->files.size()), Piece::File, 0});
    layout_->files.push_back(&file);
}

// Orders the runs and fills the gaps between them with zeros, in place: a
// layout of many small files holds tens of thousands of runs.
std::shared_ptr<const Layout> LayoutBuilder::seal(uint64_t endLba)
{
    auto &pieces = layout_->pieces;
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.lba < b.lba; });
    size_t gaps = 0;
    uint64_t next = layout_->sessionStart;
    for (const Piece &piece : pieces) {
        if (piece.lba < next)
            fail(errors::InternalError, "Disposition de l'image incohérente au bloc " + std::to_string(piece.lba));
        gaps += piece.lba > next ? 1 : 0;
        next = piece.end();
    }
    if (next > endLba)
        fail(errors::InternalError, "Disposition de l'image incohérente à la fin");
    gaps += endLba > next ? 1 : 0;
    size_t from = pieces.size();
    pieces.resize(pieces.size() + gaps);
    size_t to = pieces.size();
    uint64_t end = endLba; // of the run to come, from the back
    while (from > 0) {
        const Piece piece = pieces[--from];
        const uint64_t pieceEnd = piece.end();
        if (pieceEnd < end)
            pieces[--to] = {uint32_t(pieceEnd), uint32_t(end - pieceEnd), 0, Piece::Zeros, 0};
        pieces[--to] = piece;
        end = piece.lba;
    }
    if (end > layout_->sessionStart)
        pieces[--to] = {layout_->sessionStart, uint32_t(end - layout_->sessionStart), 0, Piece::Zeros, 0};
    pieces.shrink_to_fit();
    layout_->buffers.shrink_to_fit();
    layout_->files.shrink_to_fit();
    layout_->endLba = endLba;
    return layout_;
}

// The source file being read, with what it was when it was opened.
struct Producer::OpenFile {
    uint32_t index = 0;
    int fd = -1;
    struct stat opened{};
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Producer::Producer(std::shared_ptr<const Layout> layout) : layout_(std::move(layout)) {}

Producer::~Producer() = default;

void Producer::seek(uint64_t position)
{
    position_ = std::min(position, size());
}

const Piece &Producer::pieceAt(uint64_t position, size_t &index) const
{
    const uint64_t lba = layout_->sessionStart + position / BlockSize;
    const auto &pieces = layout_->pieces;
    if (hint_ < pieces.size() && pieces[hint_].lba <= lba && lba < pieces[hint_].end()) {
        index = hint_;
        return pieces[hint_];
    }
    auto it = std::upper_bound(pieces.begin(), pieces.end(), lba,
                               [](uint64_t value, const Piece &p) { return value < p.lba; });
    index = static_cast<size_t>(it - pieces.begin()) - 1;
    return pieces[index];
}

namespace {

std::string changedText(const Node &file)
{
    return "Le fichier a changé ou disparu depuis son ajout à l'image : " + file.source;
}

} // namespace

Producer::OpenFile &Producer::openSource(uint32_t fileIndex)
{
    if (open_ && open_->index == fileIndex)
        return *open_;
    closeSource();
    const Node &file = *layout_->files[fileIndex];
    auto opened = std::make_unique<OpenFile>();
    opened->index = fileIndex;
    opened->fd = ::open(file.source.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened->fd < 0)
        fail(errors::DataStreamInconsistency, changedText(file) + " (" + std::strerror(errno) + ")");
    const struct stat &st = opened->opened;
    if (::fstat(opened->fd, &opened->opened) != 0 || static_cast<uint64_t>(st.st_size) != file.size
        || st.st_mtim.tv_sec != file.modified.seconds || st.st_mtim.tv_nsec != file.modified.nanoseconds)
        fail(errors::DataStreamInconsistency, changedText(file));
    if (file.size >= KernelCopyFrom)
        ::posix_fadvise(opened->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    open_ = std::move(opened);
    return *open_;
}

// After the last byte of a file: a file written to while it was read (same
// size or not) would give data of no version that ever existed.
void Producer::finishSource()
{
    const struct stat &was = open_->opened;
    struct stat now{};
    const bool same = ::fstat(open_->fd, &now) == 0 && now.st_size == was.st_size
                      && now.st_mtim.tv_sec == was.st_mtim.tv_sec && now.st_mtim.tv_nsec == was.st_mtim.tv_nsec
                      && now.st_ctim.tv_sec == was.st_ctim.tv_sec && now.st_ctim.tv_nsec == was.st_ctim.tv_nsec;
    const uint32_t index = open_->index;
    closeSource();
    if (!same)
        fail(errors::DataStreamInconsistency, changedText(*layout_->files[index]));
}

void Producer::closeSource()
{
    open_.reset();
}

const std::vector<uint8_t> &Producer::writtenBytes(const Piece &piece)
{
    if (written_ != &piece) {
        writtenBytes_ = layout_->writers[piece.writer]->written(piece.index, layout_->placements);
        written_ = &piece;
    }
    return writtenBytes_;
}

size_t Producer::read(char *buffer, size_t size)
{
    size_t done = 0;
    while (done < size && position_ < this->size()) {
        size_t index = 0;
        const Piece &piece = pieceAt(position_, index);
        hint_ = index;
        const uint64_t pieceStart = uint64_t(piece.lba - layout_->sessionStart) * BlockSize;
        const uint64_t inPiece = position_ - pieceStart;
        const uint64_t pieceBytes = piece.bytes();
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size - done, pieceBytes - inPiece));
        char *out = buffer + done;
        switch (piece.kind) {
        case Piece::Zeros:
            std::memset(out, 0, n);
            break;
        case Piece::Bytes:
        case Piece::Written: {
            // a buffer may stop short of its last block: the rest is zeros
            const std::vector<uint8_t> &bytes = piece.kind == Piece::Bytes ? layout_->buffers[piece.index] : writtenBytes(piece);
            const size_t held = inPiece < bytes.size() ? std::min<size_t>(n, bytes.size() - inPiece) : 0;
            if (held > 0)
                std::memcpy(out, bytes.data() + inPiece, held);
            std::memset(out + held, 0, n - held);
            break;
        }
        case Piece::File: {
            const Node &file = *layout_->files[piece.index];
            OpenFile &src = openSource(piece.index);
            size_t filled = 0;
            while (filled < n && inPiece + filled < file.size) {
                const size_t want = static_cast<size_t>(std::min<uint64_t>(n - filled, file.size - inPiece - filled));
                const ssize_t got = ::pread(src.fd, out + filled, want, static_cast<off_t>(inPiece + filled));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    fail(errors::DataStreamReadFailure, "Lecture impossible : " + file.source + " (" + std::strerror(errno) + ")");
                if (got == 0)
                    fail(errors::DataStreamInconsistency, changedText(file));
                filled += static_cast<size_t>(got);
            }
            std::memset(out + filled, 0, n - filled);
            if (inPiece + n == pieceBytes)
                finishSource();
            break;
        }
        }
        done += n;
        position_ += n;
    }
    return done;
}

namespace {

void writeAll(int fd, const char *data, size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(errors::DataStreamReadFailure, std::string("Écriture impossible : ") + std::strerror(errno));
        data += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
}

// Starts writing out to the disk what was written to the target, a few MiB at a
// time as the copy goes on, so that the flush ending a save finds most of it
// written instead of starting the whole image's writing then.
class WriteBack {
public:
    explicit WriteBack(int fd) : fd_(fd) {}

    void wrote(uint64_t offset, uint64_t length)
    {
        end_ = std::max(end_, offset + length);
        if (end_ - start_ < Chunk)
            return;
        ::sync_file_range(fd_, static_cast<off_t>(start_), static_cast<off_t>(end_ - start_), SYNC_FILE_RANGE_WRITE);
        start_ = end_;
    }

private:
    static constexpr uint64_t Chunk = 8u << 20;
    int fd_;
    uint64_t start_ = 0, end_ = 0;
};

// How a source file's bytes reach the target, from the cheapest down: the
// kernel's own copy between the two files (a shared extent or an in-kernel
// copy), a transfer through the page cache without a user copy, and a buffer
// sized and aligned for the target's device. A way the kernel refuses for a
// pair of files is not tried again for that pair.
class Transfer {
public:
    enum Way { Copy, Send, Buffer };

    Transfer(int target, WriteBack &writeBack, const Node &file, int source)
        : target_(target), writeBack_(writeBack), file_(file), source_(source) {}

    // Writes length bytes of the source at from to the target at to.
    void run(uint64_t from, uint64_t to, uint64_t length, Way &way)
    {
        while (length > 0) {
            const uint64_t n = way == Copy ? copy(from, to, length) : way == Send ? send(from, to, length)
                                                                                  : buffered(from, to, length);
            if (n == 0) {
                way = Way(way + 1);
                continue;
            }
            writeBack_.wrote(to, n);
            from += n;
            to += n;
            length -= n;
        }
    }

    // As run, leaving the source's holes as holes of a target whose unwritten
    // ranges read as zeros.
    void runSparse(uint64_t from, uint64_t to, uint64_t length, Way &way)
    {
        const uint64_t end = from + length;
        for (uint64_t pos = from; pos < end;) {
            const off_t data = ::lseek(source_, static_cast<off_t>(pos), SEEK_DATA);
            if (data < 0) {
                if (errno != ENXIO) // no holes to be found here: copy it all
                    run(pos, to + (pos - from), end - pos, way);
                return;
            }
            if (static_cast<uint64_t>(data) >= end)
                return;
            const off_t hole = ::lseek(source_, data, SEEK_HOLE);
            const uint64_t stop = hole < 0 ? end : std::min<uint64_t>(end, static_cast<uint64_t>(hole));
            run(static_cast<uint64_t>(data), to + (static_cast<uint64_t>(data) - from), stop - static_cast<uint64_t>(data), way);
            pos = stop;
        }
    }

private:
    static constexpr size_t Step = 8u << 20; // a call's bytes, one piece of write-back

    [[noreturn]] void shrank() const { fail(errors::DataStreamInconsistency, changedText(file_)); }

    // One call of the kernel's: the bytes it moved, 0 when it refuses these files.
    template <class Call>
    uint64_t kernelStep(Call &&call) const
    {
        for (;;) {
            const ssize_t n = call();
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                shrank();
            return n < 0 ? 0 : static_cast<uint64_t>(n);
        }
    }

    // Each returns the bytes moved, 0 when this way cannot serve these files.
    uint64_t copy(uint64_t from, uint64_t to, uint64_t length)
    {
        return kernelStep([&] {
            auto in = static_cast<off_t>(from), out = static_cast<off_t>(to);
            return ::copy_file_range(source_, &in, target_, &out, std::min<uint64_t>(length, Step), 0);
        });
    }

    uint64_t send(uint64_t from, uint64_t to, uint64_t length)
    {
        if (::lseek(target_, static_cast<off_t>(to), SEEK_SET) < 0)
            return 0;
        return kernelStep([&] {
            auto in = static_cast<off_t>(from);
            return ::sendfile(target_, source_, &in, std::min<uint64_t>(length, Step));
        });
    }

    uint64_t buffered(uint64_t from, uint64_t to, uint64_t length)
    {
        if (!buffer_) {
            struct stat st{};
            const size_t unit = ::fstat(target_, &st) == 0 && st.st_blksize > 4096 ? size_t(st.st_blksize) : 4096;
            bufferSize_ = (CopyBufferSize + unit - 1) / unit * unit;
            void *memory = nullptr;
            if (::posix_memalign(&memory, unit, bufferSize_) != 0)
                throw std::bad_alloc();
            buffer_.reset(static_cast<char *>(memory));
        }
        const size_t want = static_cast<size_t>(std::min<uint64_t>(length, bufferSize_));
        for (;;) {
            const ssize_t got = ::pread(source_, buffer_.get(), want, static_cast<off_t>(from));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                fail(errors::DataStreamReadFailure, "Lecture impossible : " + file_.source + " (" + std::strerror(errno) + ")");
            if (got == 0)
                shrank();
            writeAll(target_, buffer_.get(), static_cast<size_t>(got), to);
            return static_cast<uint64_t>(got);
        }
    }

    struct Free {
        void operator()(char *p) const { std::free(p); }
    };

    int target_;
    WriteBack &writeBack_;
    const Node &file_;
    int source_;
    std::unique_ptr<char, Free> buffer_;
    size_t bufferSize_ = 0;
};

} // namespace

uint64_t Producer::copyToFile(int fd, uint64_t offset, uint64_t count, bool targetIsFresh)
{
    std::vector<char> buffer;
    buffer.reserve(CopyBufferSize);
    uint64_t bufferAt = offset; // where buffer[0] goes in the target
    WriteBack writeBack(fd);
    auto flush = [&] {
        writeAll(fd, buffer.data(), buffer.size(), bufferAt);
        writeBack.wrote(bufferAt, buffer.size());
        bufferAt += buffer.size();
        buffer.clear();
    };
    const uint64_t begin = position_;
    const uint64_t end = std::min(size(), position_ + count);
    std::map<dev_t, Transfer::Way> ways; // by the source's file system
    while (position_ < end) {
        size_t index = 0;
        const Piece &piece = pieceAt(position_, index);
        hint_ = index;
        const uint64_t pieceBytes = piece.bytes();
        const uint64_t inPiece = position_ - uint64_t(piece.lba - layout_->sessionStart) * BlockSize;
        const uint64_t n = std::min(end - position_, pieceBytes - inPiece);
        const uint64_t target = offset + (position_ - begin);
        const bool large = n >= KernelCopyFrom;
        if (large && piece.kind == Piece::Zeros && targetIsFresh) {
            flush();
            position_ += n;
            bufferAt = target + n;
            continue;
        }
        if (large && piece.kind == Piece::File) {
            flush();
            const Node &file = *layout_->files[piece.index];
            OpenFile &src = openSource(piece.index);
            const uint64_t dataBytes = inPiece < file.size ? std::min(n, file.size - inPiece) : 0;
            Transfer transfer(fd, writeBack, file, src.fd);
            Transfer::Way &way = ways.try_emplace(src.opened.st_dev, Transfer::Copy).first->second;
            if (targetIsFresh)
                transfer.runSparse(inPiece, target, dataBytes, way);
            else
                transfer.run(inPiece, target, dataBytes, way);
            if (dataBytes < n && !targetIsFresh) {
                const std::vector<char> zeros(static_cast<size_t>(n - dataBytes), 0);
                writeAll(fd, zeros.data(), zeros.size(), target + dataBytes);
                writeBack.wrote(target + dataBytes, zeros.size());
            }
            position_ += n;
            bufferAt = target + n;
            if (inPiece + n == pieceBytes)
                finishSource();
            continue;
        }
        // small runs gather in the buffer, written out a few MiB at a time
        const size_t step = static_cast<size_t>(std::min<uint64_t>(n, CopyBufferSize - buffer.size()));
        const size_t used = buffer.size();
        buffer.resize(used + step);
        buffer.resize(used + read(buffer.data() + used, step));
        if (buffer.size() == CopyBufferSize)
            flush();
    }
    flush();
    if (targetIsFresh && end > begin) {
        struct stat st{};
        if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) < offset + (end - begin)
            && ::ftruncate(fd, static_cast<off_t>(offset + (end - begin))) != 0)
            fail(errors::DataStreamReadFailure, std::string("Écriture impossible : ") + std::strerror(errno));
    }
    return end - begin;
}

} // namespace fsimage
