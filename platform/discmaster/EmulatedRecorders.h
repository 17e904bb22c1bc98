// Emulated recorders: recorders that live in folders, so that every path of the
// disc work can be run without a drive. DISCMASTER_EMULATION names a folder with
// one sub-folder per recorder, listed in the order of their names:
//
//   recorder.json  the description: vendorId, productId, productRevision,
//                  volumeName, volumePathNames, canLoadMedia, legacyDeviceNumber,
//                  profiles, writeSpeeds, failsToInitialise (true or an error
//                  number), realTime, verify
//   state.json     tray ("open"/"closed"), medium (null or type, state
//                  "blank"/"appendable"/"closed", capacity, sessions, writeSpeeds,
//                  rewritable), queue (media inserted one by one at the next tray
//                  closings; null takes the disc out), faults (per operation:
//                  {"unsupported": N}, {"fail": code, "times": N},
//                  {"failAtSector": lba, "fail": code}). A session is
//                  {"start": lba, "blocks": n}, with "damaged": true when its
//                  write never completed.
//   medium.img     the medium's sectors
//   writes.log     one line per write that reached the medium, appended when
//                  it ends, a JSON object: requestedSpeed (what the client asked
//                  for with SetWriteSpeed, sectors per second, -1 for the
//                  maximum), speed (the speed written at), start (first sector),
//                  sectors (the session's length as asked), written (sectors
//                  written), closed (the medium was closed), outcome
//                  ("completed", "stopped" by the client, "failed"). A write
//                  whose process died leaves no line; its session stays damaged.
//   lock           the exclusive-access lock (flock), so another process is refused too
//
// The medium's state is consistent at every instant, whatever ends a process: a
// write first records its session as damaged, taking its sectors, and records it
// complete only once its last sector is written; every save of the state is a
// rename of a complete file.
//
// The description is read once per recorder object; the state is read at every
// question and written atomically (temporary file, rename) at every change, so a
// burned disc is still burned for the next process. Writes run as fast as the disk
// allows unless the description asks for real time (on the process clock, at the
// write speed). A missing or unreadable file raises a clear error for that
// recorder only; the other recorders carry on.
#pragma once

#include "Backend.h"

#include <QJsonObject>

namespace platform::discmaster {

class EmulatedRecorders final : public Backend {
public:
    std::vector<std::shared_ptr<Device>> devices() override;
};

namespace emulation {

// The folder named by DISCMASTER_EMULATION, or "" when it is not set.
QString rootFolder();
// The unique identifier of the emulated recorder in `folder`.
QString uniqueIdFor(const QString &folderName);

QJsonObject mediumToJson(const std::optional<Medium> &medium);
// Raises E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE on a malformed medium.
std::optional<Medium> mediumFromJson(const QJsonValue &value, const QString &where);
// Writes a JSON file beside its target and renames it over the target.
void saveJson(const QString &path, const QJsonObject &object);

} // namespace emulation

} // namespace platform::discmaster
