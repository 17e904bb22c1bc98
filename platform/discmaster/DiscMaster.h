// The disc-mastering objects the programs work with: the disc master (which
// recorders there are), the recorder (identity, tray, exclusive access), the data
// writer (medium questions, speeds, multisession, write with progress and cancel)
// and the eraser. Failures are raised as runtime Errors whose number is the
// service's result code (platform/runtime/ImapiCodes.h).
//
// Choices of this layer:
// - Write and EraseMedia run on the calling thread and raise Update there, so a
//   handler may let window messages run or call CancelWrite; the write then stops
//   at the next step and Write raises E_IMAPI_REQUEST_CANCELLED.
// - Write and EraseMedia take exclusive access under the client name for their
//   duration unless the recorder object already holds it; eject and tray closing
//   take it for an instant, so they are refused while another client holds it.
//   AcquireExclusiveAccess nests (each call needs its ReleaseExclusiveAccess);
//   `force` never breaks another client's hold. A recorder object gives its hold
//   back when destroyed.
// - A write goes to the start of a blank medium or after the last session of an
//   appendable one, from the stream's current position to its end, padded with
//   zeros to whole sectors.
// - Write speeds are listed fastest first, each once, whatever order the drive,
//   the medium or an emulated recorder's description gives them in.
// - The multisession interfaces continue the last complete session: a damaged
//   one (Backend.h) is passed over, and its sectors cannot be read.
#pragma once

#include "Backend.h"

#include "platform/imaging/FileSystemImage.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::discmaster {

class MsftDiscMaster2 {
public:
    MsftDiscMaster2();

    int32_t Count() const { return int32_t(ids_.size()); }
    // The unique identifier of the recorder at `index`; raises E_INVALIDARG outside 0 to Count-1.
    QString Item(int32_t index) const;

private:
    QStringList ids_;
};

class MsftDiscRecorder2 {
public:
    MsftDiscRecorder2() = default;
    ~MsftDiscRecorder2();
    MsftDiscRecorder2(const MsftDiscRecorder2 &) = delete;
    MsftDiscRecorder2 &operator=(const MsftDiscRecorder2 &) = delete;

    void InitializeDiscRecorder(const QString &recorderUniqueId);
    QString ActiveDiscRecorder() const;
    QString VendorId() const;
    QString ProductId() const;
    QString ProductRevision() const;
    QString VolumeName() const;
    QStringList VolumePathNames() const;
    bool DeviceCanLoadMedia() const;
    int32_t LegacyDeviceNumber() const;
    std::vector<int32_t> SupportedProfiles() const;

    void EjectMedia();
    void CloseTray();
    void AcquireExclusiveAccess(bool force, const QString &clientName);
    void ReleaseExclusiveAccess();

    // For the formats: the device behind the recorder (raises E_IMAPI_RECORDER_REQUIRED
    // before InitializeDiscRecorder) and its identity as read at initialisation.
    Device &device() const;
    std::shared_ptr<Device> sharedDevice() const;
    const RecorderIdentity &identity() const;
    // Exclusive access for one operation: nothing when this object already holds it.
    std::unique_ptr<ExclusiveAccess> accessFor(const QString &clientName);

private:
    const RecorderIdentity &ask(const char *operation) const;

    std::shared_ptr<Device> device_;
    RecorderIdentity identity_;
    std::unique_ptr<ExclusiveAccess> exclusive_;
    int exclusiveCount_ = 0;
};

// What the data writer and the eraser share.
class DiscFormat2 : public QObject {
    Q_OBJECT
public:
    void setRecorder(std::shared_ptr<MsftDiscRecorder2> recorder);
    std::shared_ptr<MsftDiscRecorder2> Recorder() const { return recorder_; }
    void setClientName(const QString &clientName) { clientName_ = clientName; }
    QString ClientName() const { return clientName_; }

    // Whether the recorder can do this format's work at all, and on the medium now in it.
    virtual bool IsRecorderSupported(const MsftDiscRecorder2 &recorder) const = 0;
    virtual bool IsCurrentMediaSupported(const MsftDiscRecorder2 &recorder) const = 0;
    bool MediaHeuristicallyBlank() const;

protected:
    MsftDiscRecorder2 &recorder() const;
    // The medium in the recorder; raises E_IMAPI_RECORDER_MEDIA_NO_MEDIA without one.
    Medium medium(const char *operation) const;
    void requireClientName(int32_t invalidCode) const;

private:
    std::shared_ptr<MsftDiscRecorder2> recorder_;
    QString clientName_;
};

// The progress object of a write event.
struct DataWriterProgress {
    int32_t CurrentAction = 0;
    int32_t StartLba = 0;
    int32_t SectorCount = 0;
    int32_t LastWrittenLba = 0;
};

// What a multisession medium offers the image builder: where its last session
// lies, where the next one may start, and its sectors.
class MultisessionSequential {
public:
    MultisessionSequential(std::shared_ptr<Device> device, const Medium &medium);

    bool IsSupportedOnCurrentMediaState() const { return appendable_; }
    bool FirstDataSessionOnMedia() const { return first_; }
    int32_t StartAddressOfPreviousSession() const { return previousStart_; }
    int32_t LastWrittenAddressOfPreviousSession() const { return previousLast_; }
    int32_t NextWritableAddress() const { return nextWritable_; }
    int32_t FreeSectorsOnMedia() const { return freeSectors_; }
    // Reads `count` sectors of 2048 bytes from `lba` on.
    void ReadSectors(int64_t lba, int64_t count, char *buffer) const;
    // The same medium as the image builder takes it for a multisession import.
    imaging::MultisessionMedium forImage() const;

private:
    // Raises E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE when a sector lies in a damaged session.
    void requireReadable(int64_t lba, int64_t count) const;

    std::shared_ptr<Device> device_;
    std::vector<Session> damaged_;
    bool appendable_, first_;
    int32_t previousStart_, previousLast_, nextWritable_, freeSectors_;
};

// One write speed of the medium in the recorder.
struct WriteSpeedDescriptor {
    int32_t MediaType = 0;
    bool RotationTypeIsPureCAV = false;
    int32_t WriteSpeed = 0; // sectors per second
};

class MsftDiscFormat2Data : public DiscFormat2 {
    Q_OBJECT
public:
    bool IsRecorderSupported(const MsftDiscRecorder2 &recorder) const override;
    bool IsCurrentMediaSupported(const MsftDiscRecorder2 &recorder) const override;

    void setForceMediaToBeClosed(bool value) { forceMediaToBeClosed_ = value; }
    bool ForceMediaToBeClosed() const { return forceMediaToBeClosed_; }

    int32_t CurrentPhysicalMediaType() const;
    int32_t CurrentMediaStatus() const;
    std::vector<int32_t> SupportedWriteSpeeds() const;
    std::vector<WriteSpeedDescriptor> SupportedWriteSpeedDescriptors() const;
    // One entry; raises E_IMAPI_DF2DATA_INVALID_MEDIA_STATE on a closed medium.
    std::vector<std::shared_ptr<MultisessionSequential>> MultisessionInterfaces() const;
    void SetWriteSpeed(int32_t sectorsPerSecond, bool rotationTypeIsPureCAV);
    int32_t RequestedWriteSpeed() const;
    bool RequestedRotationTypeIsPureCAV() const { return pureCAV_; }
    int32_t CurrentWriteSpeed() const;
    bool CurrentRotationTypeIsPureCAV() const;

    void Write(imaging::Stream &data);
    void CancelWrite();

signals:
    void Update(QObject *object, const platform::discmaster::DataWriterProgress &progress);

private:
    int32_t effectiveSpeed(const std::vector<int32_t> &speeds) const;

    bool forceMediaToBeClosed_ = false;
    int32_t requestedSpeed_ = -1;
    bool pureCAV_ = false;
    bool writing_ = false;
    bool cancelRequested_ = false;
};

class MsftDiscFormat2Erase : public DiscFormat2 {
    Q_OBJECT
public:
    bool IsRecorderSupported(const MsftDiscRecorder2 &recorder) const override;
    bool IsCurrentMediaSupported(const MsftDiscRecorder2 &recorder) const override;

    void setFullErase(bool value) { fullErase_ = value; }
    bool FullErase() const { return fullErase_; }
    void EraseMedia();

signals:
    void Update(QObject *object, int32_t elapsedSeconds, int32_t estimatedTotalSeconds);

private:
    bool fullErase_ = false;
    bool erasing_ = false;
};

// The profiles that write the physical medium type (empty for read-only media).
std::vector<int32_t> profilesWriting(int32_t physicalMediaType);
bool isRewritableType(int32_t physicalMediaType);

} // namespace platform::discmaster
