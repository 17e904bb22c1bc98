#include "LibburnMedium.h"

#include "DiscMaster.h"
#include "LibburnRecorders.h"

#include "platform/runtime/Error.h"

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform::discmaster::libburn {

using runtime::raiseError;

namespace {

constexpr auto ScanReuse = std::chrono::seconds(3);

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

} // namespace

QString field(const char *text, size_t size)
{
    return QString::fromLatin1(text, int(strnlen(text, size))).trimmed();
}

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

bool readData(burn::burn_drive *drive, int64_t lba, int64_t count, char *buffer)
{
    off_t got = 0;
    std::memset(buffer, 0, size_t(count * SectorSize));
    return burn::burn_read_data(drive, off_t(lba * SectorSize), buffer, off_t(count * SectorSize), &got, 2 | 4) > 0;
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

} // namespace platform::discmaster::libburn
