#include "LibburnErase.h"

#include "LibburnMedium.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace platform::discmaster::libburn {

using runtime::raiseError;

namespace {

constexpr int64_t QuickEraseSectors = 32;
constexpr int64_t EraseChunkSectors = 32;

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

} // namespace

void eraseOn(const Grab &grab, bool full, const EraseProgress &progress)
{
    const std::optional<Medium> medium = mediumIn(grab);
    if (!medium)
        raiseError(E_IMAPI_RECORDER_MEDIA_NO_MEDIA, QStringLiteral("there is no disc in %1").arg(grab.address()), Source);
    int profile = 0;
    char name[80] = {};
    burn::burn_disc_get_profile(grab.drive(), &profile, name);
    if (isOverwritable(grab.role(), profile))
        overwriteWithZeros(grab, *medium, full, progress);
    else
        blank(grab, full, progress);
}

} // namespace platform::discmaster::libburn
