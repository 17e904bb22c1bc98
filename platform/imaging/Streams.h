// Byte streams of the imaging objects: the stream on a disk file that stands in
// for the shell's stream-on-file, and the common interface the result image's
// stream and the disc writer share. Sizes and positions are 64-bit throughout.
//
// Modes of createStreamOnFile are the shell's: 0x20 (read, others may not
// write) and 0x1001 (create or truncate, write). A written file is made as an
// unnamed file in its target's folder (a hidden file beside the target where
// the file system has no unnamed files) and takes the target's name only when
// it is committed, complete and flushed to the disk, the folder flushed after
// it: a failed or killed save never leaves a half-written file under the chosen
// name, nor, on file systems with unnamed files, anything beside it, and a
// reported save survives a power loss. A replaced file's permission bits are
// kept, and its owner and group where the system allows; a target that is a
// symbolic link is followed, so the file it leads to is replaced, never the
// link. Failures raise platform::runtime::Error with HRESULT-style numbers
// (0x80070002 file not found, 0x80070005 access denied, 0x80070070 disk full,
// 0x80004005 any other failure).
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace platform::imaging {

class Stream {
public:
    virtual ~Stream() = default;

    // Reads up to size bytes at the current position; returns the count read,
    // 0 at the end. Raises on a read failure.
    virtual int64_t read(char *buffer, int64_t size) = 0;
    // Writes all of size bytes at the current position; raises on failure.
    virtual void write(const char *buffer, int64_t size) = 0;
    // The stream's whole length in bytes.
    virtual int64_t size() const = 0;
    virtual int64_t position() const = 0;
    virtual void seek(int64_t position) = 0;

    // Copies byteCount bytes (or up to the end, whichever comes first) from the
    // current position into target; returns the count copied. On failure the
    // target is abandoned before the error goes on.
    virtual int64_t copyTo(Stream &target, int64_t byteCount);

    // Tells a written stream that its content is incomplete and must not be kept.
    virtual void abandon() {}
};

enum StreamMode : uint32_t {
    StreamRead = 0x20,          // STGM_READ | STGM_SHARE_DENY_WRITE
    StreamCreateWrite = 0x1001, // STGM_CREATE | STGM_WRITE
};

// A stream on a disk file.
class FileStream final : public Stream {
public:
    FileStream(const QString &path, uint32_t mode);
    ~FileStream() override;
    FileStream(const FileStream &) = delete;
    FileStream &operator=(const FileStream &) = delete;

    int64_t read(char *buffer, int64_t size) override;
    void write(const char *buffer, int64_t size) override;
    int64_t size() const override;
    int64_t position() const override { return position_; }
    void seek(int64_t position) override { position_ = position; }

    void abandon() override { failed_ = true; }
    // Puts a complete written file in place (see above); raises when it cannot,
    // leaving any old file of the name as it was. Releasing a stream that was
    // neither committed nor abandoned commits it, without raising.
    void commit();

    const QString &path() const { return path_; }
    uint32_t mode() const { return mode_; }
    // The open file (for copies the kernel can do on its own).
    int descriptor() const { return fd_; }

private:
    void openForWriting();
    bool linkAs(const QByteArray &name) const;
    void discard();

    QString path_;
    uint32_t mode_;
    int fd_ = -1;
    // mode 0x1001: the folder the file goes into, the name it takes there, and
    // the hidden name it is written under when it cannot be unnamed
    int folder_ = -1;
    QByteArray name_;
    QByteArray hiddenName_;
    int64_t position_ = 0;
    bool failed_ = false;
};

// The shell's SHCreateStreamOnFileA: raises when the file cannot be opened.
std::shared_ptr<FileStream> createStreamOnFile(const QString &path, uint32_t mode);

} // namespace platform::imaging
