// What the drives of LibburnRecorders share: libburn started once and shut
// down at exit, one lock around everything it is asked, its queued messages,
// a drive grabbed for an operation, the holds of this process and the running
// of libburn's jobs (writes and erases).
#pragma once

#include "Backend.h"

#include <QString>

#include <libburn.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform::discmaster::libburn {

inline const QString Source = QStringLiteral("DiscMaster.Libburn");
inline const QString PseudoPrefix = QStringLiteral("stdio:");

inline constexpr auto PollInterval = std::chrono::milliseconds(10);

enum DriveRole { NullDrive = 0, MmcDrive = 1, RandomAccessFile = 2, SequentialFile = 3 };

// Everything libburn is asked goes through this lock: the library is not made
// for several threads at once. Recursive, because an operation calls others.
std::recursive_timed_mutex &libraryMutex();

// The lock, waited for a while; raises when libburn stays busy.
class LibraryLock {
public:
    LibraryLock();

private:
    std::unique_lock<std::recursive_timed_mutex> lock_;
};

// Starts libburn once; false when it cannot be used on this machine, or no longer.
bool libraryReady();

// The queued messages of libburn, oldest first, in one line; the queue is emptied.
QString takeMessages();

// Raises the code libburn's queued messages tell (else fallback), with them in the description.
[[noreturn]] void fail(int32_t fallback, const QString &what);

// One drive grabbed through its address; released when destroyed.
class Grab {
public:
    Grab(const QString &address, bool load);
    ~Grab() { release(false); }
    Grab(const Grab &) = delete;
    Grab &operator=(const Grab &) = delete;

    const QString &address() const { return address_; }
    burn::burn_drive *drive() const { return infos_[0].drive; }
    const burn::burn_drive_info &info() const { return infos_[0]; }
    int role() const { return burn::burn_drive_get_drive_role(drive()); }

    void release(bool eject);

private:
    QString address_;
    burn::burn_drive_info *infos_ = nullptr;
};

// A drive held by a client of this process.
struct Hold {
    std::unique_ptr<Grab> grab;
    QString clientName;
    int lockFd = -1;
};

// The holds of this process, by address.
std::map<QString, std::shared_ptr<Hold>> &holds();

// A client's exclusive access: the hold, given up when destroyed.
class HeldAccess final : public ExclusiveAccess {
public:
    HeldAccess(QString address, std::shared_ptr<Hold> hold) : address_(std::move(address)), hold_(std::move(hold)) {}
    ~HeldAccess() override;

private:
    QString address_;
    std::shared_ptr<Hold> hold_;
};

// A lock on a pseudo-drive's file, so that another process is refused as with a real drive.
int lockPseudoFile(const QString &address);

// Waits for the drive to become idle, telling `step` the status and progress at every poll.
void pollUntilIdle(burn::burn_drive *drive, const std::function<void(burn::burn_drive_status, const burn::burn_progress &)> &step);

// Starts a job of libburn's (a write or an erase). libburn refuses a new job on
// a drive for a moment after the last one ended, until that job's thread is gone:
// the start is then tried again for a while. Any other refusal raises.
void startJob(burn::burn_drive *drive, const std::function<void()> &start);

} // namespace platform::discmaster::libburn
