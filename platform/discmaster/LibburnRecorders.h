// Real optical drives through libburn: each drive the library finds is a
// recorder, listed before the emulated ones.
//
// Choices of this back end:
// - libburn is started once per process, at the first need, and shut down at
//   exit after every drive still held is released (a running write is
//   cancelled first). Its messages are queued, never printed, unless
//   DISCMASTER_LIBBURN_MESSAGES names the lowest severity to print on the
//   terminal ("SORRY", "NOTE", "ALL" ...); the queued texts of a failure go into
//   the error's description.
// - Listing scans the bus (burn_drive_scan) on a worker thread and waits at
//   most ScanTimeoutSeconds for it; a scan that takes longer lists no drive and
//   its result serves the next listing. A machine without drives, or where the
//   device nodes cannot be opened, lists nothing and says nothing. The scan is
//   reused for a few seconds, and as long as a drive is held (libburn cannot
//   scan then).
// - DISCMASTER_LIBBURN_PSEUDO, when set, replaces the scan by the pseudo-drives
//   it names: regular files, separated by ":" ("stdio:" drives of libburn). A
//   file stands for a randomly writable disc and is reported as DVD-RAM.
//   Tests set it (empty: no drive at all), so that no test touches the
//   machine's drives. libburn lists no write speed for such a drive;
//   DISCMASTER_LIBBURN_PSEUDO_SPEEDS gives them one, in kilobytes per second
//   as libburn lists a drive's, separated by ",", in any order.
// - Write speeds are listed fastest first, each once, whatever order the drive
//   reports them in.
// - A drive is grabbed only for the operation that needs it, and for as long as
//   a client holds exclusive access. A client's hold refuses the others of this
//   process; another process is refused by libburn's exclusive opening of the
//   device (for a pseudo-drive, by a lock on its file).
// - Overwritable media (DVD-RAM, DVD+RW, BD-RE, restricted-overwrite DVD-RW)
//   have no sessions of their own: such a disc counts as blank until it holds
//   a file system (sector 16 begins an ISO 9660 or UDF descriptor), and then as
//   closed; erasing it overwrites its head (quick) or all its written sectors
//   (full) with zeros.
// - A write reads the stream on libburn's thread, never more than AheadSectors
//   past the progress last reported, so that CancelWrite takes effect at once.
//
// The recorder objects live here; the library's lifetime, the holds and the
// running of jobs in LibburnLibrary, the scan and the medium in LibburnMedium,
// writing in LibburnWrite, erasing in LibburnErase.
#pragma once

#include "Backend.h"

namespace platform::discmaster {

class LibburnRecorders final : public Backend {
public:
    std::vector<std::shared_ptr<Device>> devices() override;
};

namespace libburn {

constexpr int ScanTimeoutSeconds = 15;
constexpr int64_t AheadSectors = 4096;

// The unique identifier of the drive at a libburn address ("/dev/sr0", "stdio:/path").
QString uniqueIdFor(const QString &address);
// The service's result code for libburn's text of a failure, or `fallback`.
int32_t resultCodeFor(const QString &libburnText, int32_t fallback);
// The physical medium type of a libburn profile number.
int32_t physicalTypeForProfile(int profile);

} // namespace libburn

} // namespace platform::discmaster
