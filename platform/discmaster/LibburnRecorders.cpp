#include "LibburnRecorders.h"

#include "DiscMaster.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

#include <QFile>

#include <libburn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::discmaster {

using runtime::raiseError;

namespace {

const QString Source = QStringLiteral("DiscMaster.Libburn");
const QString PseudoPrefix = QStringLiteral("stdio:");

constexpr auto PollInterval = std::chrono::milliseconds(10);
constexpr auto HeartbeatInterval = std::chrono::milliseconds(250);
constexpr auto LibraryWait = std::chrono::seconds(60);
constexpr auto ScanReuse = std::chrono::seconds(3);
constexpr int64_t QuickEraseSectors = 32;
constexpr int64_t EraseChunkSectors = 32;

enum DriveRole { NullDrive = 0, MmcDrive = 1, RandomAccessFile = 2, SequentialFile = 3 };

// ---- the library

// Everything libburn is asked goes through this lock: the library is not made
// for several threads at once. Recursive, because an operation calls others.
std::recursive_timed_mutex &libraryMutex()
{
    static auto *mutex = new std::recursive_timed_mutex;
    return *mutex;
}

class LibraryLock {
public:
    LibraryLock() : lock_(libraryMutex(), std::defer_lock)
    {
        if (!lock_.try_lock_for(LibraryWait))
            raiseError(E_IMAPI_RECORDER_COMMAND_TIMEOUT, QStringLiteral("libburn stays busy with another drive"), Source);
    }

private:
    std::unique_lock<std::recursive_timed_mutex> lock_;
};

void shutDownLibrary();
bool libraryFinished = false; // shut down at exit

// Starts libburn once; false when it cannot be used on this machine, or no longer.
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

// The queued messages of libburn, oldest first, in one line; the queue is emptied.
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

QByteArray addressBytes(const QString &address)
{
    return address.startsWith(PseudoPrefix) ? PseudoPrefix.toUtf8() + QFile::encodeName(address.mid(PseudoPrefix.size()))
                                            : QFile::encodeName(address);
}

// One drive grabbed through its address; released when destroyed.
class Grab {
public:
    Grab(const QString &address, bool load) : address_(address)
    {
        const LibraryLock lock;
        takeMessages();
        QByteArray adr = addressBytes(address);
        if (burn::burn_drive_scan_and_grab(&infos_, adr.data(), load ? 1 : 0) != 1) {
            infos_ = nullptr;
            fail(E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE, QStringLiteral("cannot open the drive %1").arg(address));
        }
    }
    ~Grab() { release(false); }
    Grab(const Grab &) = delete;
    Grab &operator=(const Grab &) = delete;

    burn::burn_drive *drive() const { return infos_[0].drive; }
    const burn::burn_drive_info &info() const { return infos_[0]; }
    int role() const { return burn::burn_drive_get_drive_role(drive()); }

    void release(bool eject)
    {
        if (!infos_)
            return;
        const std::lock_guard lock(libraryMutex());
        burn::burn_drive_release(drive(), eject ? 1 : 0);
        burn::burn_drive_info_free(infos_);
        infos_ = nullptr;
    }

private:
    QString address_;
    burn::burn_drive_info *infos_ = nullptr;
};

// ---- holds of this process

struct Hold {
    std::unique_ptr<Grab> grab;
    QString clientName;
    int lockFd = -1;
};

std::map<QString, std::shared_ptr<Hold>> &holds()
{
    static auto *map = new std::map<QString, std::shared_ptr<Hold>>;
    return *map;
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

class HeldAccess final : public ExclusiveAccess {
public:
    HeldAccess(QString address, std::shared_ptr<Hold> hold) : address_(std::move(address)), hold_(std::move(hold)) {}
    ~HeldAccess() override
    {
        const std::lock_guard lock(libraryMutex());
        if (!libraryFinished)
            hold_->grab.reset();
        if (hold_->lockFd >= 0)
            ::close(hold_->lockFd);
        holds().erase(address_);
    }

private:
    QString address_;
    std::shared_ptr<Hold> hold_;
};

// A lock on a pseudo-drive's file, so that another process is refused as with a real drive.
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

// ---- the scan

struct ScanResult {
    QString address;
    QString vendor, product, revision;
};

QString field(const char *text, size_t size)
{
    return QString::fromLatin1(text, int(strnlen(text, size))).trimmed();
}

// The drives a scan finds; nothing when libburn cannot scan now (it does not
// while a drive is held), so that the last scan's list stays.
std::optional<std::vector<ScanResult>> scanNow()
{
    const LibraryLock lock;
    if (!holds().empty())
        return std::nullopt;
    takeMessages();
    burn::burn_drive_info *infos = nullptr;
    unsigned int count = 0;
    int done;
    while ((done = burn::burn_drive_scan(&infos, &count)) == 0)
        std::this_thread::sleep_for(PollInterval);
    std::vector<ScanResult> found;
    if (done > 0) {
        for (unsigned int i = 0; i < count; ++i) {
            char adr[BURN_DRIVE_ADR_LEN] = {};
            if (burn::burn_drive_d_get_adr(infos[i].drive, adr) <= 0)
                continue;
            found.push_back({QFile::decodeName(adr), field(infos[i].vendor, sizeof infos[i].vendor),
                             field(infos[i].product, sizeof infos[i].product),
                             field(infos[i].revision, sizeof infos[i].revision)});
        }
        burn::burn_drive_info_free(infos);
    }
    takeMessages();
    if (done < 0)
        return std::nullopt;
    return found;
}

// The drives of the machine, from a scan bounded in time.
std::vector<ScanResult> scannedDrives()
{
    struct Scan {
        std::mutex mutex;
        std::condition_variable ended;
        bool running = false;
        bool valid = false;
        std::chrono::steady_clock::time_point at;
        std::vector<ScanResult> result;
    };
    static auto *scan = new Scan;
    std::unique_lock lock(scan->mutex);
    const bool fresh = scan->valid && std::chrono::steady_clock::now() - scan->at < ScanReuse;
    if (fresh || scan->running) {
        if (fresh)
            return scan->result;
    } else {
        {
            const std::lock_guard library(libraryMutex());
            if (!holds().empty())
                return scan->result; // libburn does not scan while a drive is held
        }
        scan->running = true;
        std::thread([] {
            std::optional<std::vector<ScanResult>> result;
            try {
                result = scanNow();
            } catch (const runtime::Error &) {
            }
            const std::lock_guard done(scan->mutex);
            if (result)
                scan->result = std::move(*result);
            scan->valid = true;
            scan->at = std::chrono::steady_clock::now();
            scan->running = false;
            scan->ended.notify_all();
        }).detach();
    }
    scan->ended.wait_for(lock, std::chrono::seconds(libburn::ScanTimeoutSeconds), [] { return !scan->running; });
    return scan->running ? std::vector<ScanResult>{} : scan->result;
}

// ---- what a grabbed drive tells

bool isOverwritable(int role, int profile)
{
    return role == RandomAccessFile || profile == 0x12 || profile == 0x13 || profile == 0x1a || profile == 0x2a
           || profile == 0x43;
}

std::vector<int32_t> profilesOf(const Grab &grab)
{
    switch (grab.role()) {
    case MmcDrive: break;
    case RandomAccessFile: return {0x12};
    case SequentialFile: return {0x11};
    default: return {};
    }
    int count = 0;
    int profiles[64];
    char current[64];
    burn::burn_drive_get_all_profiles(grab.drive(), &count, profiles, current);
    return std::vector<int32_t>(profiles, profiles + std::clamp(count, 0, 64));
}

// Whether the drive pulls its tray in by itself: the loading mechanism of its
// removable-medium feature is a tray or a changer (not a caddy, slot or pop-up).
bool loadsMedia(const Grab &grab)
{
    if (grab.role() != MmcDrive)
        return false;
    unsigned char flags = 0, length = 0;
    unsigned char *data = nullptr;
    const bool present = burn::burn_drive_get_feature(grab.drive(), 0x03, &flags, &length, &data, nullptr) > 0;
    const int mechanism = present && data && length > 0 ? data[0] >> 5 : -1;
    std::free(data);
    return mechanism == 1 || mechanism >= 4;
}

// The write speeds of the medium, in kilobytes per second as libburn gives them:
// the drive's list for the loaded profile; a pseudo-drive, which has none, takes
// those of DISCMASTER_LIBBURN_PSEUDO_SPEEDS.
std::vector<int> kilobytesSpeedsOf(const Grab &grab, int profile)
{
    std::vector<int> speeds;
    if (grab.role() != MmcDrive) {
        for (const QString &speed : qEnvironmentVariable("DISCMASTER_LIBBURN_PSEUDO_SPEEDS").split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const int value = speed.trimmed().toInt(); value > 0)
                speeds.push_back(value);
        return speeds;
    }
    burn::burn_speed_descriptor *list = nullptr;
    if (burn::burn_drive_get_speedlist(grab.drive(), &list) > 0) {
        for (auto *entry = list; entry; entry = entry->next)
            if (entry->write_speed > 0 && (entry->profile_loaded == profile || entry->profile_loaded < 0))
                speeds.push_back(entry->write_speed);
        burn::burn_drive_free_speedlist(&list);
    }
    return speeds;
}

std::vector<int32_t> writeSpeedsOf(const Grab &grab, int profile)
{
    std::vector<int32_t> speeds;
    for (int kilobytes : kilobytesSpeedsOf(grab, profile))
        speeds.push_back(int32_t(int64_t(kilobytes) * 1000 / SectorSize));
    return fastestFirst(std::move(speeds));
}

// Reads whole sectors; false when the drive cannot give them.
bool readData(burn::burn_drive *drive, int64_t lba, int64_t count, char *buffer)
{
    off_t got = 0;
    std::memset(buffer, 0, size_t(count * SectorSize));
    return burn::burn_read_data(drive, off_t(lba * SectorSize), buffer, off_t(count * SectorSize), &got, 2 | 4) > 0;
}

// The sectors the file system at the head of an overwritable disc takes, 0 when it holds none.
int64_t fileSystemBlocks(burn::burn_drive *drive)
{
    std::vector<char> sector(SectorSize);
    if (!readData(drive, 16, 1, sector.data()))
        return 0;
    const QByteArray id(sector.data() + 1, 5);
    if (id == "CD001") {
        const auto *size = reinterpret_cast<const unsigned char *>(sector.data() + 80);
        return std::max<int64_t>(17, size[0] | size[1] << 8 | size[2] << 16 | int64_t(size[3]) << 24);
    }
    if (id != "BEA01")
        return 0;
    int capacity = 0;
    return burn::burn_get_read_capacity(drive, &capacity, 0) > 0 ? std::max(capacity, 17) : 17;
}

std::vector<Session> sessionsOf(burn::burn_drive *drive)
{
    std::vector<Session> sessions;
    burn::burn_disc *disc = burn::burn_drive_get_disc(drive);
    if (!disc)
        return sessions;
    int count = 0;
    burn::burn_session **list = burn::burn_disc_get_sessions(disc, &count);
    for (int s = 0; s < count; ++s) {
        int tracks = 0;
        burn::burn_track **track = burn::burn_session_get_tracks(list[s], &tracks);
        if (tracks <= 0)
            continue;
        burn::burn_toc_entry first{}, last{};
        burn::burn_track_get_entry(track[0], &first);
        burn::burn_track_get_entry(track[tracks - 1], &last);
        const int64_t start = (first.extensions_valid & 1) ? first.start_lba
                                                           : burn::burn_msf_to_lba(first.pmin, first.psec, first.pframe);
        const int64_t lastStart = (last.extensions_valid & 1) ? last.start_lba
                                                              : burn::burn_msf_to_lba(last.pmin, last.psec, last.pframe);
        const int64_t lastBlocks = (last.extensions_valid & 1) ? last.track_blocks : burn::burn_track_get_sectors(track[tracks - 1]);
        sessions.push_back({start, std::max<int64_t>(0, lastStart + lastBlocks - start)});
    }
    burn::burn_disc_free(disc);
    return sessions;
}

int64_t nextWritableAddress(burn::burn_drive *drive)
{
    burn::burn_write_opts *options = burn::burn_write_opts_new(drive);
    int lba = 0, nwa = 0;
    const int valid = burn::burn_disc_track_lba_nwa(drive, options, 0, &lba, &nwa);
    burn::burn_write_opts_free(options);
    return valid == 1 ? nwa : -1;
}

std::optional<Medium> mediumIn(const Grab &grab)
{
    burn::burn_drive *drive = grab.drive();
    const burn::burn_disc_status status = burn::burn_disc_get_status(drive);
    if (status == burn::BURN_DISC_EMPTY || grab.role() == NullDrive)
        return std::nullopt;
    if (status == burn::BURN_DISC_UNREADY)
        raiseError(E_IMAPI_RECORDER_MEDIA_BECOMING_READY, QStringLiteral("the disc is not ready yet"), Source);
    int profile = 0;
    char name[80] = {};
    burn::burn_disc_get_profile(drive, &profile, name);
    Medium medium;
    medium.physicalType = grab.role() == SequentialFile ? MediaDvdDashR
                          : grab.role() == RandomAccessFile ? MediaDvdRam
                                                            : libburn::physicalTypeForProfile(profile);
    medium.rewritable = isRewritableType(medium.physicalType);
    medium.writeSpeeds = writeSpeedsOf(grab, profile);
    const int64_t free = int64_t(burn::burn_disc_available_space(drive, nullptr) / SectorSize);
    if (status == burn::BURN_DISC_UNSUITABLE) {
        medium.physicalType = MediaUnknown;
        medium.state = Medium::State::Closed;
    } else if (isOverwritable(grab.role(), profile)) {
        const int64_t used = fileSystemBlocks(drive);
        if (used > 0)
            medium.sessions.push_back({0, used});
        medium.state = used > 0 ? Medium::State::Closed : Medium::State::Blank;
        medium.capacity = std::max(used, free);
    } else if (status == burn::BURN_DISC_BLANK) {
        medium.capacity = free;
    } else {
        medium.sessions = sessionsOf(drive);
        medium.state = status == burn::BURN_DISC_APPENDABLE ? Medium::State::Appendable : Medium::State::Closed;
        const int64_t nwa = medium.state == Medium::State::Appendable ? nextWritableAddress(drive) : -1;
        // The next session goes where the drive says, past the gaps between sessions.
        if (nwa >= 0 && !medium.sessions.empty())
            medium.sessions.back().blocks = std::max<int64_t>(medium.sessions.back().blocks, nwa - medium.sessions.back().start);
        medium.capacity = medium.usedBlocks() + (medium.state == Medium::State::Appendable ? free : 0);
    }
    return medium;
}

// ---- writing

// The track's data: the stream, padded with zeros to the job's sectors, read on
// libburn's thread no further than the writer allows.
class StreamFeed {
public:
    explicit StreamFeed(const WriteJob &job) : stream_(*job.stream), bytes_(job.sectors * SectorSize) {}

    void allowUpTo(int64_t bytes)
    {
        const std::lock_guard lock(mutex_);
        allowed_ = std::max(allowed_, bytes);
        changed_.notify_all();
    }
    void stop()
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }
    // The stream's failure, if reading it failed.
    std::optional<runtime::Error> failure() const
    {
        const std::lock_guard lock(mutex_);
        return failure_;
    }

    burn::burn_source *newSource()
    {
        auto *source = static_cast<burn::burn_source *>(std::calloc(1, sizeof(burn::burn_source)));
        source->refcount = 1;
        source->version = 1;
        source->read_xt = [](burn::burn_source *s, unsigned char *buffer, int size) {
            return static_cast<StreamFeed *>(s->data)->read(reinterpret_cast<char *>(buffer), size);
        };
        source->get_size = [](burn::burn_source *s) { return off_t(static_cast<StreamFeed *>(s->data)->bytes_); };
        source->set_size = [](burn::burn_source *, off_t) { return 1; };
        source->free_data = [](burn::burn_source *) {};
        source->cancel = [](burn::burn_source *s) {
            static_cast<StreamFeed *>(s->data)->stop();
            return 1;
        };
        source->data = this;
        return source;
    }

private:
    int read(char *buffer, int size)
    {
        std::unique_lock lock(mutex_);
        const int64_t wanted = std::min<int64_t>(size, bytes_ - delivered_);
        if (wanted <= 0)
            return 0;
        changed_.wait(lock, [&] { return stopped_ || delivered_ + wanted <= allowed_; });
        if (stopped_ || failure_)
            return -1;
        lock.unlock();
        int64_t done = 0;
        try {
            while (done < wanted) {
                const int64_t got = stream_.read(buffer + done, wanted - done);
                if (got <= 0)
                    break;
                done += got;
            }
        } catch (const runtime::Error &error) {
            lock.lock();
            failure_ = error;
            return -1;
        }
        std::memset(buffer + done, 0, size_t(wanted - done));
        lock.lock();
        delivered_ += wanted;
        return int(wanted);
    }

    imaging::Stream &stream_;
    const int64_t bytes_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int64_t delivered_ = 0;
    int64_t allowed_ = 0;
    bool stopped_ = false;
    std::optional<runtime::Error> failure_;
};

WriteAction actionFor(burn::burn_drive_status status)
{
    switch (status) {
    case burn::BURN_DRIVE_FORMATTING: return FormattingMedia;
    case burn::BURN_DRIVE_WRITING_LEADIN:
    case burn::BURN_DRIVE_WRITING_PREGAP: return CalibratingPower;
    case burn::BURN_DRIVE_WRITING:
    case burn::BURN_DRIVE_WRITING_SYNC: return WritingData;
    case burn::BURN_DRIVE_WRITING_LEADOUT:
    case burn::BURN_DRIVE_CLOSING_TRACK:
    case burn::BURN_DRIVE_CLOSING_SESSION: return Finalization;
    default: return InitializingHardware;
    }
}

// The parts of one write that libburn must free, freed however the write ends.
struct WriteParts {
    burn::burn_disc *disc = burn::burn_disc_create();
    burn::burn_session *session = burn::burn_session_create();
    burn::burn_track *track = burn::burn_track_create();
    burn::burn_write_opts *options = nullptr;
    ~WriteParts()
    {
        const std::lock_guard lock(libraryMutex());
        if (options)
            burn::burn_write_opts_free(options);
        burn::burn_track_free(track);
        burn::burn_session_free(session);
        burn::burn_disc_free(disc);
    }
};

int kilobytesPerSecond(int32_t sectorsPerSecond)
{
    return sectorsPerSecond <= 0 ? 0 : int((int64_t(sectorsPerSecond) * SectorSize + 999) / 1000);
}

// Waits for the drive to become idle, telling `step` the status and progress at every poll.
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

// Starts a job of libburn's (a write or an erase). libburn refuses a new job on
// a drive for a moment after the last one ended, until that job's thread is gone:
// the start is then tried again for a while. Any other refusal raises.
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

// However a write ends, even by a failing event handler: the feed stops and libburn is
// idle again before the feed and the drive go away.
class WriteEnd {
public:
    WriteEnd(burn::burn_drive *drive, StreamFeed &feed) : drive_(drive), feed_(feed) {}
    ~WriteEnd()
    {
        feed_.stop();
        const std::lock_guard lock(libraryMutex());
        if (burn::burn_drive_get_status(drive_, nullptr) == burn::BURN_DRIVE_IDLE)
            return;
        burn::burn_drive_cancel(drive_);
        while (burn::burn_drive_get_status(drive_, nullptr) != burn::BURN_DRIVE_IDLE)
            std::this_thread::sleep_for(PollInterval);
    }
    WriteEnd(const WriteEnd &) = delete;
    WriteEnd &operator=(const WriteEnd &) = delete;

private:
    burn::burn_drive *drive_;
    StreamFeed &feed_;
};

void writeOn(const Grab &grab, const WriteJob &job, const WriteProgress &progress)
{
    burn::burn_drive *drive = grab.drive();
    StreamFeed feed(job);
    WriteParts parts;
    const WriteEnd end(drive, feed);
    {
        const LibraryLock lock;
        takeMessages();
        burn::burn_track_define_data(parts.track, 0, 0, 1, BURN_MODE1);
        burn::burn_source *source = feed.newSource();
        burn::burn_source *fifo = burn::burn_fifo_source_new(source, int(SectorSize), int(libburn::AheadSectors / 2), 0);
        burn::burn_source_free(source);
        if (!fifo || burn::burn_track_set_source(parts.track, fifo) != burn::BURN_SOURCE_OK) {
            burn::burn_source_free(fifo);
            fail(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE, QStringLiteral("cannot prepare the track"));
        }
        burn::burn_source_free(fifo);
        burn::burn_session_add_track(parts.session, parts.track, BURN_POS_END);
        burn::burn_disc_add_session(parts.disc, parts.session, BURN_POS_END);
        parts.options = burn::burn_write_opts_new(drive);
        int profile = 0;
        char name[80] = {};
        burn::burn_disc_get_profile(drive, &profile, name);
        // Overwritable discs have no sessions to leave open.
        burn::burn_write_opts_set_multi(parts.options, job.closeMedium || isOverwritable(grab.role(), profile) ? 0 : 1);
        burn::burn_write_opts_set_underrun_proof(parts.options, 1);
        burn::burn_write_opts_set_perform_opc(parts.options, 1);
        char reasons[BURN_REASONS_LEN] = {};
        if (burn::burn_write_opts_auto_write_type(parts.options, parts.disc, reasons, 0) == burn::BURN_WRITE_NONE)
            fail(E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE,
                 QStringLiteral("the disc cannot be written this way: %1").arg(QString::fromLocal8Bit(reasons).trimmed()));
        burn::burn_drive_set_speed(drive, 0, kilobytesPerSecond(job.speed));
    }
    if (!progress(ValidatingMedia, 0))
        return;
    feed.allowUpTo(libburn::AheadSectors * SectorSize);
    startJob(drive, [&] { burn::burn_disc_write(parts.options, parts.disc); });
    bool going = true;
    int32_t lastAction = ValidatingMedia;
    int64_t lastWritten = 0;
    auto lastReport = std::chrono::steady_clock::now();
    pollUntilIdle(drive, [&](burn::burn_drive_status status, const burn::burn_progress &p) {
        if (!going)
            return;
        const int64_t written = std::max(lastWritten, std::clamp<int64_t>(p.sector, 0, job.sectors));
        feed.allowUpTo((written + libburn::AheadSectors) * SectorSize);
        const int32_t action = std::max<int32_t>(lastAction, actionFor(status));
        const auto now = std::chrono::steady_clock::now();
        if (action == lastAction && written == lastWritten && now - lastReport < HeartbeatInterval)
            return;
        lastAction = action;
        lastWritten = written;
        lastReport = now;
        if (!progress(WriteAction(action), written)) {
            going = false;
            feed.stop();
            const std::lock_guard lock(libraryMutex());
            burn::burn_drive_cancel(drive);
        }
    });
    feed.stop();
    if (!going)
        return;
    if (const std::optional<runtime::Error> failure = feed.failure())
        throw *failure;
    {
        const LibraryLock lock;
        if (!burn::burn_drive_wrote_well(drive))
            fail(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE, QStringLiteral("the write failed"));
    }
    if (lastAction < Finalization && !progress(Finalization, job.sectors))
        return;
    progress(Completed, job.sectors);
}

// ---- erasing

int32_t secondsSince(const QDateTime &start)
{
    return int32_t(start.secsTo(runtime::clock().now()));
}

// Zeros over the head (quick) or all the written sectors (full) of an overwritable disc.
void overwriteWithZeros(const Grab &grab, const Medium &medium, bool full, const EraseProgress &progress)
{
    const int64_t sectors = full ? std::max(medium.usedBlocks(), QuickEraseSectors) : QuickEraseSectors;
    std::vector<char> zeros(size_t(EraseChunkSectors * SectorSize), '\0');
    const QDateTime start = runtime::clock().now();
    progress(0, 0);
    for (int64_t done = 0; done < sectors;) {
        const int64_t count = std::min(EraseChunkSectors, sectors - done);
        {
            const LibraryLock lock;
            takeMessages();
            if (burn::burn_random_access_write(grab.drive(), off_t(done * SectorSize), zeros.data(),
                                               off_t(count * SectorSize), done + count == sectors ? 1 : 0)
                <= 0)
                fail(E_IMAPI_ERASE_DRIVE_FAILED_ERASE_COMMAND, QStringLiteral("the erase failed"));
        }
        done += count;
        const int32_t elapsed = secondsSince(start);
        progress(elapsed, int32_t(elapsed * sectors / done));
    }
}

void blank(const Grab &grab, bool full, const EraseProgress &progress)
{
    burn::burn_drive *drive = grab.drive();
    {
        const LibraryLock lock;
        takeMessages();
        if (!burn::burn_disc_erasable(drive))
            fail(E_IMAPI_ERASE_MEDIA_IS_NOT_ERASABLE, QStringLiteral("the disc cannot be erased"));
    }
    startJob(drive, [&] { burn::burn_disc_erase(drive, full ? 0 : 1); });
    const QDateTime start = runtime::clock().now();
    int32_t total = 0;
    progress(0, 0);
    pollUntilIdle(drive, [&](burn::burn_drive_status, const burn::burn_progress &p) {
        const int32_t elapsed = secondsSince(start);
        if (p.sector > 0 && p.sectors > 0)
            total = int32_t(int64_t(elapsed) * p.sectors / p.sector);
        progress(elapsed, std::max(total, elapsed));
    });
    const LibraryLock lock;
    if (!burn::burn_drive_wrote_well(drive))
        fail(E_IMAPI_ERASE_DRIVE_FAILED_ERASE_COMMAND, QStringLiteral("the erase failed"));
    const int32_t elapsed = secondsSince(start);
    progress(elapsed, elapsed);
}

// ---- the recorder

class LibburnDrive final : public Device {
    // Runs `operation` on the drive: the one this process holds, or one grabbed for
    // the while; no other thread asks libburn anything meanwhile. Defined first, so
    // that its result type is known where it is used.
    template <class Operation>
    auto withDrive(Operation &&operation)
    {
        if (!libraryReady())
            raiseError(E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE, QStringLiteral("libburn cannot be started"), Source);
        const LibraryLock lock;
        std::shared_ptr<Hold> hold;
        if (const auto held = holds().find(scanned_.address); held != holds().end() && held->second->grab)
            hold = held->second;
        if (hold)
            return operation(*hold->grab);
        const Grab grab(scanned_.address, false);
        return operation(grab);
    }

public:
    LibburnDrive(ScanResult scanned, int32_t index) : scanned_(std::move(scanned)), index_(index) {}

    QString uniqueId() const override { return libburn::uniqueIdFor(scanned_.address); }

    RecorderIdentity identity() override
    {
        if (identity_)
            return *identity_;
        RecorderIdentity id = withDrive([&](const Grab &grab) {
            RecorderIdentity read;
            const bool pseudo = grab.role() != MmcDrive;
            read.vendorId = pseudo || scanned_.vendor.isEmpty() ? field(grab.info().vendor, sizeof grab.info().vendor) : scanned_.vendor;
            read.productId = pseudo || scanned_.product.isEmpty() ? field(grab.info().product, sizeof grab.info().product)
                                                                  : scanned_.product;
            read.productRevision = pseudo || scanned_.revision.isEmpty()
                                       ? field(grab.info().revision, sizeof grab.info().revision)
                                       : scanned_.revision;
            read.supportedProfiles = profilesOf(grab);
            read.canLoadMedia = loadsMedia(grab);
            return read;
        });
        id.volumeName = devicePath();
        id.volumePathNames = {devicePath()};
        id.legacyDeviceNumber = index_;
        identity_ = id;
        return id;
    }

    std::optional<Medium> medium() override
    {
        return withDrive([](const Grab &grab) { return mediumIn(grab); });
    }

    void ejectMedia() override
    {
        if (isPseudo())
            return; // a file has no tray
        reopen(true, false);
    }

    void closeTray() override
    {
        if (isPseudo())
            raiseError(E_NOTIMPL, QStringLiteral("the drive %1 has no tray").arg(scanned_.address), Source);
        reopen(false, true);
    }

    std::unique_ptr<ExclusiveAccess> acquireExclusiveAccess(const QString &clientName) override
    {
        if (!libraryReady())
            raiseError(E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE, QStringLiteral("libburn cannot be started"), Source);
        const LibraryLock lock;
        if (const auto held = holds().find(scanned_.address); held != holds().end())
            raiseError(E_IMAPI_RECORDER_LOCKED,
                       QStringLiteral("the drive %1 is held by \"%2\"").arg(scanned_.address, held->second->clientName), Source);
        auto hold = std::make_shared<Hold>();
        hold->clientName = clientName;
        if (isPseudo())
            hold->lockFd = lockPseudoFile(scanned_.address);
        try {
            hold->grab = std::make_unique<Grab>(scanned_.address, false);
        } catch (...) {
            if (hold->lockFd >= 0)
                ::close(hold->lockFd);
            throw;
        }
        holds()[scanned_.address] = hold;
        return std::make_unique<HeldAccess>(scanned_.address, hold);
    }

    void readSectors(int64_t lba, int64_t count, char *buffer) override
    {
        withDrive([&](const Grab &grab) {
            const LibraryLock lock;
            takeMessages();
            if (!readData(grab.drive(), lba, count, buffer))
                fail(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE,
                     QStringLiteral("cannot read sectors %1 to %2").arg(lba).arg(lba + count - 1));
            return 0;
        });
    }

    void write(const WriteJob &job, const WriteProgress &progress) override
    {
        withDrive([&](const Grab &grab) {
            writeOn(grab, job, progress);
            return 0;
        });
    }

    void erase(bool full, const EraseProgress &progress) override
    {
        withDrive([&](const Grab &grab) {
            const std::optional<Medium> medium = mediumIn(grab);
            if (!medium)
                raiseError(E_IMAPI_RECORDER_MEDIA_NO_MEDIA, QStringLiteral("there is no disc in %1").arg(scanned_.address), Source);
            int profile = 0;
            char name[80] = {};
            burn::burn_disc_get_profile(grab.drive(), &profile, name);
            if (isOverwritable(grab.role(), profile))
                overwriteWithZeros(grab, *medium, full, progress);
            else
                blank(grab, full, progress);
            return 0;
        });
    }

private:
    bool isPseudo() const { return scanned_.address.startsWith(PseudoPrefix); }
    QString devicePath() const { return isPseudo() ? scanned_.address.mid(PseudoPrefix.size()) : scanned_.address; }

    // Releases the drive (ejecting the disc) or grabs it loading the disc; a hold of this process is kept.
    void reopen(bool eject, bool load)
    {
        if (!libraryReady())
            raiseError(E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE, QStringLiteral("libburn cannot be started"), Source);
        const LibraryLock lock;
        const auto held = holds().find(scanned_.address);
        if (held != holds().end() && held->second->grab) {
            held->second->grab->release(eject);
            held->second->grab.reset();
            held->second->grab = std::make_unique<Grab>(scanned_.address, load);
            return;
        }
        Grab grab(scanned_.address, load);
        grab.release(eject);
    }

    ScanResult scanned_;
    int32_t index_;
    std::optional<RecorderIdentity> identity_;
};

} // namespace

namespace libburn {

QString uniqueIdFor(const QString &address)
{
    return QStringLiteral("libburn:") + address;
}

int32_t resultCodeFor(const QString &libburnText, int32_t fallback)
{
    struct Match {
        const char *words;
        int32_t code;
    };
    static const Match matches[] = {
        {"write protect", E_IMAPI_RECORDER_MEDIA_WRITE_PROTECTED},
        {"underrun", E_IMAPI_LOSS_OF_STREAMING},
        {"under-run", E_IMAPI_LOSS_OF_STREAMING},
        {"no media", E_IMAPI_RECORDER_MEDIA_NO_MEDIA},
        {"no disc", E_IMAPI_RECORDER_MEDIA_NO_MEDIA},
        {"medium not present", E_IMAPI_RECORDER_MEDIA_NO_MEDIA},
        {"not ready", E_IMAPI_RECORDER_MEDIA_BECOMING_READY},
        {"busy", E_IMAPI_RECORDER_LOCKED},
        {"already grabbed", E_IMAPI_RECORDER_LOCKED},
        {"unsuitable", E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE},
        {"not suitable", E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE},
        {"no suitable media", E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE},
        {"unsupported media", E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE},
        {"incompatible", E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE},
        {"timeout", E_IMAPI_RECORDER_COMMAND_TIMEOUT},
        {"timed out", E_IMAPI_RECORDER_COMMAND_TIMEOUT},
    };
    for (const Match &match : matches)
        if (libburnText.contains(QLatin1String(match.words), Qt::CaseInsensitive))
            return match.code;
    return fallback;
}

int32_t physicalTypeForProfile(int profile)
{
    switch (profile) {
    case 0x08: return MediaCdRom;
    case 0x09: return MediaCdR;
    case 0x0a: return MediaCdRw;
    case 0x10: return MediaDvdRom;
    case 0x11: return MediaDvdDashR;
    case 0x12: return MediaDvdRam;
    case 0x13:
    case 0x14: return MediaDvdDashRw;
    case 0x15:
    case 0x16: return MediaDvdDashRDualLayer;
    case 0x1a: return MediaDvdPlusRw;
    case 0x1b: return MediaDvdPlusR;
    case 0x2a: return MediaDvdPlusRwDualLayer;
    case 0x2b: return MediaDvdPlusRDualLayer;
    case 0x40: return MediaBdRom;
    case 0x41:
    case 0x42: return MediaBdR;
    case 0x43: return MediaBdRe;
    case 0x50: return MediaHdDvdRom;
    case 0x51: return MediaHdDvdR;
    case 0x52: return MediaHdDvdRam;
    default: return MediaUnknown;
    }
}

} // namespace libburn

std::vector<std::shared_ptr<Device>> LibburnRecorders::devices()
{
    std::vector<ScanResult> drives;
    if (qEnvironmentVariableIsSet("DISCMASTER_LIBBURN_PSEUDO")) {
        for (const QString &path : qEnvironmentVariable("DISCMASTER_LIBBURN_PSEUDO").split(QLatin1Char(':'), Qt::SkipEmptyParts))
            drives.push_back({PseudoPrefix + path, {}, {}, {}});
    } else if (libraryReady()) {
        drives = scannedDrives();
    }
    std::vector<std::shared_ptr<Device>> result;
    for (size_t i = 0; i < drives.size(); ++i)
        result.push_back(std::make_shared<LibburnDrive>(drives[i], int32_t(i)));
    return result;
}

} // namespace platform::discmaster
