#include "LibburnLibrary.h"

#include "LibburnRecorders.h"

#include "platform/runtime/Error.h"

#include <QFile>
#include <QStringList>

#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::discmaster::libburn {

using runtime::raiseError;

namespace {

constexpr auto LibraryWait = std::chrono::seconds(60);

bool libraryFinished = false; // shut down at exit

QByteArray addressBytes(const QString &address)
{
    return address.startsWith(PseudoPrefix) ? PseudoPrefix.toUtf8() + QFile::encodeName(address.mid(PseudoPrefix.size()))
                                            : QFile::encodeName(address);
}

// At exit: a running write is cancelled, every held drive released, the library shut down.
void shutDownLibrary()
{
    std::unique_lock lock(libraryMutex(), std::defer_lock);
    if (!lock.try_lock_for(std::chrono::seconds(5)))
        return; // a scan still runs: leave the library as it is
    for (auto &[address, hold] : holds()) {
        if (!hold->grab)
            continue;
        burn::burn_drive *drive = hold->grab->drive();
        if (burn::burn_drive_get_status(drive, nullptr) != burn::BURN_DRIVE_IDLE) {
            burn::burn_drive_cancel(drive);
            for (int i = 0; i < 500 && burn::burn_drive_get_status(drive, nullptr) != burn::BURN_DRIVE_IDLE; ++i)
                std::this_thread::sleep_for(PollInterval);
        }
        hold->grab.reset();
    }
    libraryFinished = true;
    burn::burn_finish();
}

} // namespace

std::recursive_timed_mutex &libraryMutex()
{
    static auto *mutex = new std::recursive_timed_mutex;
    return *mutex;
}

LibraryLock::LibraryLock() : lock_(libraryMutex(), std::defer_lock)
{
    if (!lock_.try_lock_for(LibraryWait))
        raiseError(E_IMAPI_RECORDER_COMMAND_TIMEOUT, QStringLiteral("libburn stays busy with another drive"), Source);
}

bool libraryReady()
{
    static const bool ready = [] {
        const std::lock_guard lock(libraryMutex());
        if (!burn::burn_initialize())
            return false;
        QByteArray print = qgetenv("DISCMASTER_LIBBURN_MESSAGES").toUpper();
        if (print.isEmpty())
            print = "NEVER";
        burn::burn_msgs_set_severities(const_cast<char *>("SORRY"), print.data(), const_cast<char *>("libburn: "));
        std::atexit(shutDownLibrary);
        return true;
    }();
    return ready && !libraryFinished;
}

QString takeMessages()
{
    QStringList texts;
    int code = 0, osErrno = 0;
    std::vector<char> text(BURN_MSGS_MESSAGE_LEN);
    char severity[80];
    while (burn::burn_msgs_obtain(const_cast<char *>("ALL"), &code, text.data(), &osErrno, severity) == 1)
        texts.append(QString::fromLocal8Bit(text.data()).trimmed());
    return texts.join(QStringLiteral("; "));
}

[[noreturn]] void fail(int32_t fallback, const QString &what)
{
    const QString text = takeMessages();
    raiseError(libburn::resultCodeFor(text, fallback), text.isEmpty() ? what : what + QStringLiteral(": ") + text, Source);
}

Grab::Grab(const QString &address, bool load) : address_(address)
{
    const LibraryLock lock;
    takeMessages();
    QByteArray adr = addressBytes(address);
    if (burn::burn_drive_scan_and_grab(&infos_, adr.data(), load ? 1 : 0) != 1) {
        infos_ = nullptr;
        fail(E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE, QStringLiteral("cannot open the drive %1").arg(address));
    }
}

void Grab::release(bool eject)
{
    if (!infos_)
        return;
    const std::lock_guard lock(libraryMutex());
    burn::burn_drive_release(drive(), eject ? 1 : 0);
    burn::burn_drive_info_free(infos_);
    infos_ = nullptr;
}

std::map<QString, std::shared_ptr<Hold>> &holds()
{
    static auto *map = new std::map<QString, std::shared_ptr<Hold>>;
    return *map;
}

HeldAccess::~HeldAccess()
{
    const std::lock_guard lock(libraryMutex());
    if (!libraryFinished)
        hold_->grab.reset();
    if (hold_->lockFd >= 0)
        ::close(hold_->lockFd);
    holds().erase(address_);
}

int lockPseudoFile(const QString &address)
{
    const QByteArray path = QFile::encodeName(address.mid(PseudoPrefix.size()));
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1; // libburn's own opening will tell what is wrong
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        raiseError(E_IMAPI_RECORDER_LOCKED, QStringLiteral("the drive %1 is in use by another program").arg(address), Source);
    }
    return fd;
}

void pollUntilIdle(burn::burn_drive *drive, const std::function<void(burn::burn_drive_status, const burn::burn_progress &)> &step)
{
    for (;;) {
        burn::burn_progress progress{};
        burn::burn_drive_status status;
        {
            const std::lock_guard lock(libraryMutex());
            status = burn::burn_drive_get_status(drive, &progress);
        }
        if (status == burn::BURN_DRIVE_IDLE)
            return;
        step(status, progress);
        std::this_thread::sleep_for(PollInterval);
    }
}

void startJob(burn::burn_drive *drive, const std::function<void()> &start)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        QString refusal;
        {
            const LibraryLock lock;
            takeMessages();
            start();
            if (burn::burn_drive_get_status(drive, nullptr) != burn::BURN_DRIVE_IDLE)
                return;
            refusal = takeMessages();
        }
        if (refusal.isEmpty())
            return; // ended at once: how it went tells burn_drive_wrote_well
        if (!refusal.contains(QLatin1String("still going on")) || std::chrono::steady_clock::now() > deadline)
            raiseError(libburn::resultCodeFor(refusal, E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE),
                       QStringLiteral("the drive refused the job: ") + refusal, Source);
        std::this_thread::sleep_for(PollInterval);
    }
}

} // namespace platform::discmaster::libburn
