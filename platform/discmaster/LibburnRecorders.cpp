#include "LibburnRecorders.h"

#include "DiscMaster.h"
#include "LibburnErase.h"
#include "LibburnMedium.h"
#include "LibburnWrite.h"

#include "platform/runtime/Error.h"

#include <unistd.h>

namespace platform::discmaster {

using runtime::raiseError;
using namespace libburn;

namespace {

// The recorder of one drive.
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
            eraseOn(grab, full, progress);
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
