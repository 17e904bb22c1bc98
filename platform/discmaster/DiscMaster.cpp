#include "DiscMaster.h"

#include "EmulatedRecorders.h"
#include "LibburnRecorders.h"

#include "platform/runtime/Error.h"

#include <algorithm>

namespace platform::discmaster {

using runtime::raiseError;

namespace {

const QString Source = QStringLiteral("DiscMaster");

struct TypeProfiles {
    int32_t type;
    std::vector<int32_t> profiles;
    bool rewritable;
};

const std::vector<TypeProfiles> &writableTypes()
{
    static const std::vector<TypeProfiles> table = {
        {MediaCdR, {0x09}, false},
        {MediaCdRw, {0x0A}, true},
        {MediaDvdRam, {0x12}, true},
        {MediaDvdPlusR, {0x1B}, false},
        {MediaDvdPlusRw, {0x1A}, true},
        {MediaDvdPlusRDualLayer, {0x2B}, false},
        {MediaDvdDashR, {0x11}, false},
        {MediaDvdDashRw, {0x13, 0x14}, true},
        {MediaDvdDashRDualLayer, {0x15, 0x16}, false},
        {MediaDvdPlusRwDualLayer, {0x2A}, true},
        {MediaBdR, {0x41, 0x42}, false},
        {MediaBdRe, {0x43}, true},
    };
    return table;
}

bool hasProfile(const RecorderIdentity &identity, const std::vector<int32_t> &profiles)
{
    return std::any_of(profiles.begin(), profiles.end(), [&](int32_t profile) {
        return std::find(identity.supportedProfiles.begin(), identity.supportedProfiles.end(), profile)
               != identity.supportedProfiles.end();
    });
}

bool canWrite(const RecorderIdentity &identity, bool rewritableOnly)
{
    return std::any_of(writableTypes().begin(), writableTypes().end(), [&](const TypeProfiles &entry) {
        return (entry.rewritable || !rewritableOnly) && hasProfile(identity, entry.profiles);
    });
}

// A client name the service accepts: letters, digits, blanks and underscores.
bool validClientName(const QString &name)
{
    return !name.trimmed().isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(' ');
    });
}

// A yes/no question of a format: the scripted answer when there is one, else `answer`.
template <class Answer>
bool ask(const MsftDiscRecorder2 &recorder, const char *operation, Answer &&answer)
{
    switch (recorder.device().scripted(operation)) {
    case Device::Outcome::Unsupported: return false;
    case Device::Outcome::Supported: return true;
    case Device::Outcome::Proceed: break;
    }
    return answer();
}

// Backs the event handlers' CancelWrite: set while a write runs, cleared however it ends.
class Running {
public:
    explicit Running(bool &flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }

private:
    bool &flag_;
};

// The last session a file system can be continued from: the last one that is not damaged.
const Session *lastComplete(const Medium &medium)
{
    for (auto session = medium.sessions.rbegin(); session != medium.sessions.rend(); ++session)
        if (!session->damaged)
            return &*session;
    return nullptr;
}

} // namespace

std::vector<int32_t> profilesWriting(int32_t physicalMediaType)
{
    for (const TypeProfiles &entry : writableTypes())
        if (entry.type == physicalMediaType)
            return entry.profiles;
    return {};
}

bool isRewritableType(int32_t physicalMediaType)
{
    return std::any_of(writableTypes().begin(), writableTypes().end(), [&](const TypeProfiles &entry) {
        return entry.type == physicalMediaType && entry.rewritable;
    });
}

std::vector<int32_t> fastestFirst(std::vector<int32_t> speeds)
{
    std::sort(speeds.begin(), speeds.end(), std::greater<>());
    speeds.erase(std::unique(speeds.begin(), speeds.end()), speeds.end());
    return speeds;
}

std::vector<std::shared_ptr<Device>> allDevices()
{
    // In the order their recorders are listed: the real drives' back end takes the
    // first place when it is built in, the emulated recorders come last.
    std::vector<std::unique_ptr<Backend>> backends;
    backends.push_back(std::make_unique<LibburnRecorders>());
    backends.push_back(std::make_unique<EmulatedRecorders>());
    std::vector<std::shared_ptr<Device>> devices;
    for (const std::unique_ptr<Backend> &backend : backends) {
        std::vector<std::shared_ptr<Device>> more = backend->devices();
        devices.insert(devices.end(), more.begin(), more.end());
    }
    return devices;
}

// ---- disc master

MsftDiscMaster2::MsftDiscMaster2()
{
    for (const std::shared_ptr<Device> &device : allDevices())
        ids_.append(device->uniqueId());
}

QString MsftDiscMaster2::Item(int32_t index) const
{
    if (index < 0 || index >= ids_.size())
        raiseError(E_INVALIDARG, QStringLiteral("there is no recorder %1").arg(index), Source);
    return ids_[index];
}

// ---- recorder

MsftDiscRecorder2::~MsftDiscRecorder2() = default;

void MsftDiscRecorder2::InitializeDiscRecorder(const QString &recorderUniqueId)
{
    for (const std::shared_ptr<Device> &device : allDevices()) {
        if (device->uniqueId() != recorderUniqueId)
            continue;
        device->scripted("InitializeDiscRecorder");
        identity_ = device->identity();
        exclusive_.reset();
        exclusiveCount_ = 0;
        device_ = device;
        return;
    }
    raiseError(E_INVALIDARG, QStringLiteral("no recorder has the identifier \"%1\"").arg(recorderUniqueId), Source);
}

Device &MsftDiscRecorder2::device() const
{
    if (!device_)
        raiseError(E_IMAPI_RECORDER_REQUIRED, QStringLiteral("the recorder has not been initialised"), Source);
    return *device_;
}

std::shared_ptr<Device> MsftDiscRecorder2::sharedDevice() const
{
    device();
    return device_;
}

const RecorderIdentity &MsftDiscRecorder2::identity() const
{
    device();
    return identity_;
}

const RecorderIdentity &MsftDiscRecorder2::ask(const char *operation) const
{
    device().scripted(operation);
    return identity_;
}

QString MsftDiscRecorder2::ActiveDiscRecorder() const
{
    ask("ActiveDiscRecorder");
    return device_->uniqueId();
}

QString MsftDiscRecorder2::VendorId() const { return ask("VendorId").vendorId; }
QString MsftDiscRecorder2::ProductId() const { return ask("ProductId").productId; }
QString MsftDiscRecorder2::ProductRevision() const { return ask("ProductRevision").productRevision; }
QString MsftDiscRecorder2::VolumeName() const { return ask("VolumeName").volumeName; }
QStringList MsftDiscRecorder2::VolumePathNames() const { return ask("VolumePathNames").volumePathNames; }
bool MsftDiscRecorder2::DeviceCanLoadMedia() const { return ask("DeviceCanLoadMedia").canLoadMedia; }
int32_t MsftDiscRecorder2::LegacyDeviceNumber() const { return ask("LegacyDeviceNumber").legacyDeviceNumber; }
std::vector<int32_t> MsftDiscRecorder2::SupportedProfiles() const { return ask("SupportedProfiles").supportedProfiles; }

std::unique_ptr<ExclusiveAccess> MsftDiscRecorder2::accessFor(const QString &clientName)
{
    if (exclusive_)
        return nullptr;
    return device().acquireExclusiveAccess(clientName);
}

void MsftDiscRecorder2::EjectMedia()
{
    ask("EjectMedia");
    const auto access = accessFor(QStringLiteral("EjectMedia"));
    device_->ejectMedia();
}

void MsftDiscRecorder2::CloseTray()
{
    ask("CloseTray");
    const auto access = accessFor(QStringLiteral("CloseTray"));
    device_->closeTray();
}

void MsftDiscRecorder2::AcquireExclusiveAccess(bool force, const QString &clientName)
{
    (void)force; // another client's hold is never broken
    ask("AcquireExclusiveAccess");
    if (!validClientName(clientName))
        raiseError(E_IMAPI_RECORDER_CLIENT_NAME_IS_NOT_VALID,
                   QStringLiteral("\"%1\" is not a valid client name").arg(clientName), Source);
    if (!exclusive_)
        exclusive_ = device_->acquireExclusiveAccess(clientName);
    ++exclusiveCount_;
}

void MsftDiscRecorder2::ReleaseExclusiveAccess()
{
    if (exclusiveCount_ > 0 && --exclusiveCount_ == 0)
        exclusive_.reset();
}

// ---- formats

void DiscFormat2::setRecorder(std::shared_ptr<MsftDiscRecorder2> recorder)
{
    if (recorder)
        recorder->device();
    recorder_ = std::move(recorder);
}

MsftDiscRecorder2 &DiscFormat2::recorder() const
{
    if (!recorder_)
        raiseError(E_IMAPI_RECORDER_REQUIRED, QStringLiteral("no recorder has been set"), Source);
    return *recorder_;
}

Medium DiscFormat2::medium(const char *operation) const
{
    Device &device = recorder().device();
    device.scripted(operation);
    std::optional<Medium> medium = device.medium();
    if (!medium)
        raiseError(E_IMAPI_RECORDER_MEDIA_NO_MEDIA, QStringLiteral("there is no medium in the recorder"), Source);
    return *medium;
}

void DiscFormat2::requireClientName(int32_t invalidCode) const
{
    if (!validClientName(clientName_))
        raiseError(invalidCode, QStringLiteral("\"%1\" is not a valid client name").arg(clientName_), Source);
}

bool DiscFormat2::MediaHeuristicallyBlank() const
{
    return medium("MediaHeuristicallyBlank").state == Medium::State::Blank;
}

// ---- multisession

MultisessionSequential::MultisessionSequential(std::shared_ptr<Device> device, const Medium &medium)
    : device_(std::move(device)), appendable_(medium.state == Medium::State::Appendable), first_(true),
      previousStart_(0), previousLast_(-1), nextWritable_(int32_t(medium.usedBlocks())),
      freeSectors_(int32_t(medium.capacity - medium.usedBlocks()))
{
    if (const Session *previous = lastComplete(medium)) {
        first_ = false;
        previousStart_ = int32_t(previous->start);
        previousLast_ = int32_t(previous->start + previous->blocks) - 1;
    }
    std::copy_if(medium.sessions.begin(), medium.sessions.end(), std::back_inserter(damaged_),
                 [](const Session &session) { return session.damaged; });
}

void MultisessionSequential::requireReadable(int64_t lba, int64_t count) const
{
    for (const Session &session : damaged_)
        if (lba < session.start + session.blocks && session.start < lba + count)
            raiseError(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE,
                       QStringLiteral("sectors %1 to %2 lie in a damaged session").arg(lba).arg(lba + count - 1), Source);
}

void MultisessionSequential::ReadSectors(int64_t lba, int64_t count, char *buffer) const
{
    requireReadable(lba, count);
    device_->readSectors(lba, count, buffer);
}

imaging::MultisessionMedium MultisessionSequential::forImage() const
{
    return {.lastSessionStart = uint32_t(previousStart_),
            .nextWritableAddress = uint32_t(nextWritable_),
            .freeBlocks = uint32_t(std::max(0, freeSectors_)),
            .read = [self = *this](uint32_t lba, uint32_t count) {
                std::vector<char> bytes(size_t(count) * SectorSize);
                self.ReadSectors(lba, count, bytes.data());
                return bytes;
            }};
}

// ---- data writer

bool MsftDiscFormat2Data::IsRecorderSupported(const MsftDiscRecorder2 &recorder) const
{
    return ask(recorder, "IsRecorderSupported", [&] { return canWrite(recorder.identity(), false); });
}

bool MsftDiscFormat2Data::IsCurrentMediaSupported(const MsftDiscRecorder2 &recorder) const
{
    return ask(recorder, "IsCurrentMediaSupported", [&] {
        const std::optional<Medium> medium = recorder.device().medium();
        return medium && hasProfile(recorder.identity(), profilesWriting(medium->physicalType));
    });
}

int32_t MsftDiscFormat2Data::CurrentPhysicalMediaType() const
{
    return medium("CurrentPhysicalMediaType").physicalType;
}

int32_t MsftDiscFormat2Data::CurrentMediaStatus() const
{
    const Medium m = medium("CurrentMediaStatus");
    int32_t status = isRewritableType(m.physicalType) && m.physicalType != MediaCdRw && m.physicalType != MediaDvdDashRw
                         ? MediaStatusOverwriteOnly
                         : 0;
    switch (m.state) {
    case Medium::State::Blank: return status | MediaStatusBlank;
    case Medium::State::Appendable: return status | MediaStatusAppendable | MediaStatusNonEmptySession;
    case Medium::State::Closed: return status | MediaStatusFinalSession | MediaStatusNonEmptySession | MediaStatusFinalized;
    }
    return status;
}

std::vector<int32_t> MsftDiscFormat2Data::SupportedWriteSpeeds() const
{
    const Medium m = medium("SupportedWriteSpeeds");
    const std::vector<int32_t> &drive = recorder().identity().writeSpeeds;
    if (m.writeSpeeds.empty())
        return fastestFirst(drive);
    if (drive.empty())
        return fastestFirst(m.writeSpeeds);
    const int32_t fastest = *std::max_element(drive.begin(), drive.end());
    std::vector<int32_t> speeds;
    std::copy_if(m.writeSpeeds.begin(), m.writeSpeeds.end(), std::back_inserter(speeds),
                 [&](int32_t speed) { return speed <= fastest; });
    return fastestFirst(std::move(speeds));
}

std::vector<WriteSpeedDescriptor> MsftDiscFormat2Data::SupportedWriteSpeedDescriptors() const
{
    const int32_t type = medium("SupportedWriteSpeedDescriptors").physicalType;
    std::vector<WriteSpeedDescriptor> descriptors;
    for (int32_t speed : SupportedWriteSpeeds())
        descriptors.push_back({.MediaType = type, .RotationTypeIsPureCAV = false, .WriteSpeed = speed});
    return descriptors;
}

std::vector<std::shared_ptr<MultisessionSequential>> MsftDiscFormat2Data::MultisessionInterfaces() const
{
    const Medium m = medium("MultisessionInterfaces");
    if (m.state == Medium::State::Closed)
        raiseError(E_IMAPI_DF2DATA_INVALID_MEDIA_STATE, QStringLiteral("the medium is closed"), Source);
    return {std::make_shared<MultisessionSequential>(recorder().sharedDevice(), m)};
}

void MsftDiscFormat2Data::SetWriteSpeed(int32_t sectorsPerSecond, bool rotationTypeIsPureCAV)
{
    recorder().device().scripted("SetWriteSpeed");
    requestedSpeed_ = sectorsPerSecond;
    pureCAV_ = rotationTypeIsPureCAV;
}

int32_t MsftDiscFormat2Data::RequestedWriteSpeed() const
{
    recorder().device().scripted("RequestedWriteSpeed");
    return requestedSpeed_;
}

int32_t MsftDiscFormat2Data::effectiveSpeed(const std::vector<int32_t> &speeds) const
{
    if (speeds.empty())
        return requestedSpeed_ < 0 ? 0 : requestedSpeed_;
    const int32_t fastest = *std::max_element(speeds.begin(), speeds.end());
    if (requestedSpeed_ < 0 || requestedSpeed_ >= fastest)
        return fastest;
    int32_t chosen = *std::min_element(speeds.begin(), speeds.end());
    for (int32_t speed : speeds)
        if (speed <= requestedSpeed_ && speed > chosen)
            chosen = speed;
    return chosen;
}

int32_t MsftDiscFormat2Data::CurrentWriteSpeed() const
{
    recorder().device().scripted("CurrentWriteSpeed");
    return effectiveSpeed(SupportedWriteSpeeds());
}

bool MsftDiscFormat2Data::CurrentRotationTypeIsPureCAV() const
{
    recorder().device().scripted("CurrentRotationTypeIsPureCAV");
    return pureCAV_;
}

void MsftDiscFormat2Data::Write(imaging::Stream &data)
{
    if (writing_)
        raiseError(E_IMAPI_DF2DATA_WRITE_IN_PROGRESS, QStringLiteral("a write is already running"), Source);
    MsftDiscRecorder2 &rec = recorder();
    requireClientName(E_IMAPI_DF2DATA_CLIENT_NAME_IS_NOT_VALID);
    const Medium m = medium("Write");
    if (!hasProfile(rec.identity(), profilesWriting(m.physicalType)))
        raiseError(E_IMAPI_DF2DATA_MEDIA_IS_NOT_SUPPORTED, QStringLiteral("the recorder cannot write this medium"), Source);
    if (m.state == Medium::State::Closed)
        raiseError(m.rewritable ? E_IMAPI_DF2DATA_MEDIA_NOT_BLANK : E_IMAPI_DF2DATA_INVALID_MEDIA_STATE,
                   QStringLiteral("the medium is closed"), Source);
    const int64_t start = m.usedBlocks();
    const int64_t sectors = (std::max<int64_t>(0, data.size() - data.position()) + SectorSize - 1) / SectorSize;
    if (sectors == 0)
        raiseError(E_IMAPI_DF2DATA_STREAM_NOT_SUPPORTED, QStringLiteral("the stream is empty"), Source);
    if (start + sectors > m.capacity)
        raiseError(E_IMAPI_DF2DATA_STREAM_TOO_LARGE_FOR_CURRENT_MEDIA,
                   QStringLiteral("%1 sectors to write, %2 free").arg(sectors).arg(m.capacity - start), Source);
    const auto access = rec.accessFor(ClientName());
    const Running running(writing_);
    cancelRequested_ = false;
    WriteJob job{.startLba = start, .sectors = sectors, .stream = &data, .closeMedium = forceMediaToBeClosed_,
                 .speed = effectiveSpeed(SupportedWriteSpeeds()), .requestedSpeed = requestedSpeed_};
    rec.device().write(job, [&](WriteAction action, int64_t written) {
        const DataWriterProgress progress{.CurrentAction = action, .StartLba = int32_t(start),
                                          .SectorCount = int32_t(sectors), .LastWrittenLba = int32_t(start + written)};
        emit Update(this, progress);
        return !cancelRequested_;
    });
    if (cancelRequested_)
        raiseError(E_IMAPI_REQUEST_CANCELLED, QStringLiteral("the write was cancelled"), Source);
}

void MsftDiscFormat2Data::CancelWrite()
{
    if (!writing_)
        raiseError(E_IMAPI_DF2DATA_WRITE_NOT_IN_PROGRESS, QStringLiteral("no write is running"), Source);
    cancelRequested_ = true;
}

// ---- eraser

bool MsftDiscFormat2Erase::IsRecorderSupported(const MsftDiscRecorder2 &recorder) const
{
    return ask(recorder, "IsRecorderSupported", [&] { return canWrite(recorder.identity(), true); });
}

bool MsftDiscFormat2Erase::IsCurrentMediaSupported(const MsftDiscRecorder2 &recorder) const
{
    return ask(recorder, "IsCurrentMediaSupported", [&] {
        const std::optional<Medium> medium = recorder.device().medium();
        return medium && medium->rewritable && hasProfile(recorder.identity(), profilesWriting(medium->physicalType));
    });
}

void MsftDiscFormat2Erase::EraseMedia()
{
    if (erasing_)
        raiseError(E_IMAPI_ERASE_RECORDER_IN_USE, QStringLiteral("an erase is already running"), Source);
    MsftDiscRecorder2 &rec = recorder();
    requireClientName(E_IMAPI_ERASE_CLIENT_NAME_IS_NOT_VALID);
    const Medium m = medium("EraseMedia");
    if (!m.rewritable)
        raiseError(E_IMAPI_ERASE_MEDIA_IS_NOT_ERASABLE, QStringLiteral("the medium is not rewritable"), Source);
    if (!hasProfile(rec.identity(), profilesWriting(m.physicalType)))
        raiseError(E_IMAPI_ERASE_MEDIA_IS_NOT_SUPPORTED, QStringLiteral("the recorder cannot erase this medium"), Source);
    const auto access = rec.accessFor(ClientName());
    const Running running(erasing_);
    rec.device().erase(fullErase_, [&](int32_t elapsed, int32_t total) { emit Update(this, elapsed, total); });
}

} // namespace platform::discmaster
