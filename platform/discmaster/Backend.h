// What the disc objects ask of a recorder, whatever drives it: its identity, the
// medium in it, the tray, exclusive access, reading and writing sectors, erasing.
// Each back end (real drives, emulated recorders) lists its recorders as Devices;
// the disc objects of DiscMaster.h add the rules of the service on top, so a new
// back end only answers these questions.
#pragma once

#include "platform/imaging/Streams.h"
#include "platform/runtime/ImapiCodes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::discmaster {

using namespace platform::runtime::imapi;

// General result codes the disc objects raise besides the service's own.
constexpr int32_t E_NOTIMPL = int32_t(0x80004001);
constexpr int32_t E_FAIL = int32_t(0x80004005);
constexpr int32_t E_INVALIDARG = int32_t(0x80070057);

constexpr int64_t SectorSize = 2048;

// The physical medium types of the data writer.
enum PhysicalMediaType : int32_t {
    MediaUnknown = 0,
    MediaCdRom = 1,
    MediaCdR = 2,
    MediaCdRw = 3,
    MediaDvdRom = 4,
    MediaDvdRam = 5,
    MediaDvdPlusR = 6,
    MediaDvdPlusRw = 7,
    MediaDvdPlusRDualLayer = 8,
    MediaDvdDashR = 9,
    MediaDvdDashRw = 10,
    MediaDvdDashRDualLayer = 11,
    MediaDisk = 12,
    MediaDvdPlusRwDualLayer = 13,
    MediaHdDvdRom = 14,
    MediaHdDvdR = 15,
    MediaHdDvdRam = 16,
    MediaBdRom = 17,
    MediaBdR = 18,
    MediaBdRe = 19,
};

// Bits of the data writer's CurrentMediaStatus.
enum MediaStatusBits : int32_t {
    MediaStatusUnknown = 0,
    MediaStatusOverwriteOnly = 0x1,
    MediaStatusBlank = 0x2,
    MediaStatusAppendable = 0x4,
    MediaStatusFinalSession = 0x8,
    MediaStatusNonEmptySession = 0x1000,
    MediaStatusFinalized = 0x4000,
};

// The steps of a write, as the data writer's progress reports them.
enum WriteAction : int32_t {
    ValidatingMedia = 0,
    FormattingMedia = 1,
    InitializingHardware = 2,
    CalibratingPower = 3,
    WritingData = 4,
    Finalization = 5,
    Completed = 6,
    Verifying = 7,
};

struct RecorderIdentity {
    QString vendorId, productId, productRevision, volumeName;
    QStringList volumePathNames;
    bool canLoadMedia = true;
    int32_t legacyDeviceNumber = 0;
    std::vector<int32_t> supportedProfiles;
    std::vector<int32_t> writeSpeeds; // sectors per second, in any order; empty: whatever the medium allows
};

// A damaged session is a track whose write never completed (the write was
// stopped, failed or its process died): it takes its sectors, but holds no file
// system to continue and its sectors cannot be read.
struct Session {
    int64_t start = 0;
    int64_t blocks = 0;
    bool damaged = false;
};

struct Medium {
    enum class State { Blank, Appendable, Closed };
    int32_t physicalType = MediaUnknown;
    State state = State::Blank;
    int64_t capacity = 0; // sectors
    std::vector<Session> sessions;
    std::vector<int32_t> writeSpeeds; // sectors per second, in any order
    bool rewritable = false;

    int64_t usedBlocks() const { return sessions.empty() ? 0 : sessions.back().start + sessions.back().blocks; }
};

// Held while a client has the recorder to itself; released when destroyed.
class ExclusiveAccess {
public:
    virtual ~ExclusiveAccess() = default;
};

struct WriteJob {
    int64_t startLba = 0;
    int64_t sectors = 0;
    imaging::Stream *stream = nullptr; // read once from its current position to the end
    bool closeMedium = false;
    int32_t speed = 0;           // sectors per second
    int32_t requestedSpeed = -1; // what the client asked for (SetWriteSpeed), -1 for the maximum
};

// Called at every step of a write with the number of sectors written so far; false stops the write.
using WriteProgress = std::function<bool(WriteAction action, int64_t written)>;
// Called during an erase with the seconds gone and the seconds it is expected to take.
using EraseProgress = std::function<void(int32_t elapsed, int32_t total)>;

class Device {
public:
    virtual ~Device() = default;

    virtual QString uniqueId() const = 0;
    virtual RecorderIdentity identity() = 0;
    // The medium the recorder can read: nothing when the tray is open or empty.
    virtual std::optional<Medium> medium() = 0;
    virtual void ejectMedia() = 0;
    virtual void closeTray() = 0;
    // Raises E_IMAPI_RECORDER_LOCKED while another client, in this process or another, holds it.
    virtual std::unique_ptr<ExclusiveAccess> acquireExclusiveAccess(const QString &clientName) = 0;
    virtual void readSectors(int64_t lba, int64_t count, char *buffer) = 0;
    // Writes job.sectors sectors from job.stream at job.startLba. When the progress
    // callback stops it, the sectors written so far stay on the medium.
    virtual void write(const WriteJob &job, const WriteProgress &progress) = 0;
    virtual void erase(bool full, const EraseProgress &progress) = 0;

    // Scripted faults: before each operation of the service the disc objects ask
    // how it should go. Real drives always proceed; an emulated recorder may force
    // the answer of the yes/no questions or raise a scripted error.
    enum class Outcome { Proceed, Unsupported, Supported };
    virtual Outcome scripted(const char *operation) { (void)operation; return Outcome::Proceed; }
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::vector<std::shared_ptr<Device>> devices() = 0;
};

// `speeds` fastest first, each speed once: the order the service lists write speeds in.
std::vector<int32_t> fastestFirst(std::vector<int32_t> speeds);

// Every recorder of every back end, real drives first, then emulated recorders,
// each back end in its own stable order.
std::vector<std::shared_ptr<Device>> allDevices();

} // namespace platform::discmaster
