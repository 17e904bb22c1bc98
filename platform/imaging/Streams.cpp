#include "platform/imaging/Streams.h"

#include "platform/runtime/Error.h"

#include <QFile>

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
    if (mode == StreamRead) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st{};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            errno = EISDIR;
        }
    } else if (mode == StreamCreateWrite) {
        openForWriting();
    } else {
        raiseError(hresult(0x80070057), QStringLiteral("Mode d'ouverture non pris en charge : 0x%1").arg(mode, 0, 16),
                   QStringLiteral("FileStream"));
    }
    if (fd_ < 0) {
        const int error = errno;
        if (folder_ >= 0)
            ::close(folder_);
        raiseErrno(error, QStringLiteral("Impossible d'ouvrir le fichier ") + path);
    }
}

namespace {

// The file a path leads to: symbolic links followed to their end (the last one
// may lead to a file that does not exist yet).
QByteArray followLinks(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return path;
        target.truncate(int(n));
        if (!target.startsWith('/'))
            target = path.left(path.lastIndexOf('/') + 1) + target;
        path = target;
    }
    return path;
}

// A name for the file being saved as name, hidden beside it and not taken
// (the name is cut so that the hidden one stays within the system's limit).
QByteArray hiddenNameFor(const QByteArray &name)
{
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != sizeof random) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::memcpy(random, &now, sizeof random);
    }
    return "." + name.left(200) + ".partial-" + QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
}

} // namespace

void FileStream::openForWriting()
{
    const QByteArray target = followLinks(QFile::encodeName(path_));
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    name_ = target.mid(slash + 1);
    folder_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return;
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return;
    // no unnamed files here: a hidden file beside the target
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        hiddenName_ = hiddenNameFor(name_);
        fd_ = ::openat(folder_, hiddenName_.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0)
        hiddenName_.clear();
}

FileStream::~FileStream()
{
    if (fd_ < 0)
        return;
    if (mode_ != StreamCreateWrite) {
        ::close(fd_);
        return;
    }
    try {
        if (!failed_)
            commit();
    } catch (const platform::runtime::Error &) {
    }
    discard();
}

void FileStream::commit()
{
    if (fd_ < 0 || mode_ != StreamCreateWrite || failed_)
        raiseError(hresult(0x80004005), QStringLiteral("Aucun fichier complet à enregistrer : ") + path_,
                   QStringLiteral("FileStream"));
    auto failWith = [this](int error) {
        failed_ = true;
        raiseErrno(error, QStringLiteral("Impossible d'enregistrer le fichier ") + path_);
    };
    // what the replaced file had: its owner where allowed, and its mode
    struct stat old{};
    if (::fstatat(folder_, name_.constData(), &old, 0) == 0 && S_ISREG(old.st_mode)) {
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && ::fchown(fd_, uid_t(-1), old.st_gid) != 0) {
            // not allowed: the file is ours, as a new one would be
        }
        if (::fchmod(fd_, old.st_mode & 07777) != 0)
            failWith(errno);
    }
    if (::fsync(fd_) != 0)
        failWith(errno);
    bool named = false;
    if (hiddenName_.isEmpty()) {
        // the unnamed file gets the target's name at once when it is free, else a
        // hidden name for the instant before it is renamed over the old file
        if (linkAs(name_)) {
            named = true;
        } else if (errno != EEXIST) {
            failWith(errno);
        } else {
            for (int attempt = 0; hiddenName_.isEmpty(); ++attempt) {
                const QByteArray hidden = hiddenNameFor(name_);
                if (linkAs(hidden))
                    hiddenName_ = hidden;
                else if (errno != EEXIST || attempt > 100)
                    failWith(errno);
            }
        }
    }
    if (!named && ::renameat(folder_, hiddenName_.constData(), folder_, name_.constData()) != 0)
        failWith(errno);
    hiddenName_.clear();
    if (::fsync(folder_) != 0 && errno != EINVAL)
        failWith(errno);
    discard();
}

// Gives the unnamed file a name in its folder (false with errno set when it
// cannot): through /proc, else by the descriptor itself where that is allowed.
bool FileStream::linkAs(const QByteArray &name) const
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    if (::linkat(AT_FDCWD, self.constData(), folder_, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return errno == ENOENT && ::linkat(fd_, "", folder_, name.constData(), AT_EMPTY_PATH) == 0;
}

// Closes the written file; what was not committed goes with it.
void FileStream::discard()
{
    if (!hiddenName_.isEmpty())
        ::unlinkat(folder_, hiddenName_.constData(), 0);
    hiddenName_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    if (folder_ >= 0)
        ::close(folder_);
    fd_ = folder_ = -1;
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
