#include "platform/fsimage/Streams.h"

#include "platform/runtime/Error.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::imaging {

using platform::runtime::raiseError;

namespace {

constexpr int32_t hresult(uint32_t value) { return static_cast<int32_t>(value); }

[[noreturn]] void raiseErrno(int error, const QString &what)
{
    const int32_t number = error == ENOENT || error == ENOTDIR ? hresult(0x80070002)
                         : error == EACCES || error == EPERM  ? hresult(0x80070005)
                         : error == ENOSPC                    ? hresult(0x80070070)
                                                              : hresult(0x80004005);
    raiseError(number, what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')'),
               QStringLiteral("FileStream"));
}

} // namespace

int64_t Stream::copyTo(Stream &target, int64_t byteCount)
{
    std::vector<char> buffer(4 << 20);
    int64_t copied = 0;
    try {
        while (copied < byteCount) {
            const int64_t n = read(buffer.data(), std::min<int64_t>(byteCount - copied, int64_t(buffer.size())));
            if (n <= 0)
                break;
            target.write(buffer.data(), n);
            copied += n;
        }
    } catch (...) {
        target.abandon();
        throw;
    }
    return copied;
}

FileStream::FileStream(const QString &path, uint32_t mode) : path_(path), mode_(mode)
{
    const QByteArray name = QFile::encodeName(path);
    if (mode == StreamRead) {
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st{};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            errno = EISDIR;
        }
    } else if (mode == StreamCreateWrite) {
        // Written beside the target, renamed over it when complete.
        const QFileInfo info(path);
        QByteArray partial = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName())
                             + ".partial-XXXXXX";
        fd_ = ::mkstemp(partial.data());
        if (fd_ >= 0) {
            partialPath_ = QFile::decodeName(partial);
            ::fchmod(fd_, 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
        }
    } else {
        raiseError(hresult(0x80070057), QStringLiteral("Mode d'ouverture non pris en charge : 0x%1").arg(mode, 0, 16),
                   QStringLiteral("FileStream"));
    }
    if (fd_ < 0)
        raiseErrno(errno, QStringLiteral("Impossible d'ouvrir le fichier ") + path);
}

FileStream::~FileStream()
{
    if (fd_ < 0)
        return;
    if (partialPath_.isEmpty()) {
        ::close(fd_);
        return;
    }
    const QByteArray partial = QFile::encodeName(partialPath_);
    const bool complete = !failed_;
    if (::close(fd_) == 0 && complete && ::rename(partial.constData(), QFile::encodeName(path_).constData()) == 0)
        return;
    ::unlink(partial.constData());
}

int64_t FileStream::read(char *buffer, int64_t size)
{
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer, static_cast<size_t>(size), position_);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            raiseErrno(errno, QStringLiteral("Lecture impossible du fichier ") + path_);
        position_ += n;
        return n;
    }
}

void FileStream::write(const char *buffer, int64_t size)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, buffer, static_cast<size_t>(size), position_);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            raiseErrno(n < 0 ? errno : ENOSPC, QStringLiteral("Écriture impossible du fichier ") + path_);
        }
        buffer += n;
        size -= n;
        position_ += n;
    }
}

int64_t FileStream::size() const
{
    struct stat st{};
    return ::fstat(fd_, &st) == 0 ? st.st_size : 0;
}

std::shared_ptr<FileStream> createStreamOnFile(const QString &path, uint32_t mode)
{
    return std::make_shared<FileStream>(path, mode);
}

} // namespace platform::imaging
