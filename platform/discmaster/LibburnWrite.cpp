#include "LibburnWrite.h"

#include "LibburnMedium.h"
#include "LibburnRecorders.h"

#include "platform/runtime/Error.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace platform::discmaster::libburn {

namespace {

constexpr auto HeartbeatInterval = std::chrono::milliseconds(250);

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

} // namespace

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

} // namespace platform::discmaster::libburn
