// make_emulated_recorder FOLDER NAME [SETTING...]: creates the emulated recorder
// NAME in FOLDER (the folder DISCMASTER_EMULATION names); the settings are those
// of EmulatedRecorderMaker.h.
#include "EmulatedRecorderMaker.h"

#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char Usage[] = R"(usage: make_emulated_recorder FOLDER NAME [SETTING...]

Creates (or replaces) the emulated recorder NAME in FOLDER, the folder that the
environment variable DISCMASTER_EMULATION names for the programs. Recorders are
listed in the order of their names. Each setting is key=value; defaults in ().

The recorder:
  vendor=TEXT product=TEXT revision=TEXT
                        its identity (EMULATED, DVD-RW RECORDER, 1.00)
  volume=TEXT           its volume name ("")
  paths=PATH[,PATH...]  its drive paths, shown in the recorder list ("")
  load=yes|no           it can load a disc by itself (yes)
  legacy=N              its legacy device number (0)
  profiles=P[,P...]     what it writes: CD-R, CD-RW, DVD-R, DVD-RW, DVD+R,
                        DVD+RW, DVD+R-DL, DVD-R-DL, DVD+RW-DL, DVD-RAM, BD-R,
                        BD-RE, ... or profile numbers (CD-R,CD-RW,DVD-R,DVD+R,DVD+RW)
  speeds=N[,N...]       its own write speeds, sectors per second; the medium's
                        speeds above its fastest are left out (none: no limit)
  fail-init[=CODE]      it cannot be initialised (with that error number)
  realtime              writes last as long as at their speed (as fast as the disk)
  verify                writes end with a verification (none)

The disc in it (no disc without medium=):
  medium=TYPE           none, CD-R, CD-RW, DVD+R, DVD+RW, DVD+R-DL, DVD-R,
                        DVD-RW, DVD-R-DL, DVD-RAM, BD-R, BD-RE, BD-ROM, ...
                        or a physical media type number
  state=S               blank, appendable or closed (blank; appendable with data=)
  capacity=SECTORS      (the usual capacity of the type)
  used=SECTORS          sectors already written (1000 on a disc that is not blank)
  medium-speeds=N[,N...] write speeds of the disc, sectors per second
                        (CD 1760,4224; DVD 2770,5540,11080; BD 2195,4390)
  rewritable=yes|no     (by the type)
  data=FILE             an image file that becomes the disc's first session
  tray=open|closed      (closed)
  then                  the settings after it describe the next disc, which the
                        tray's next closing inserts (several "then" queue several)

Faults, per operation of the recorder or its data writer (IsRecorderSupported,
IsCurrentMediaSupported, CurrentPhysicalMediaType, InitializeDiscRecorder,
EjectMedia, CloseTray, SetWriteSpeed, Write, ...):
  fault=OPERATION:unsupported:N   the yes/no question answers no N times
  fault=OPERATION:supported:N     the yes/no question answers yes N times
  fault=OPERATION:fail:CODE[:N]   the operation fails with CODE N times (1)
  fault=Write:sector:LBA[:CODE]   the write fails when it reaches sector LBA

Example: a recorder holding a blank DVD+R that writes at 4x, 8x and 16x,
  make_emulated_recorder "$DISCMASTER_EMULATION" graveur vendor=ACME \
    product=DVD-Graveur paths=/media/graveur profiles=CD-R,DVD+R \
    medium=DVD+R medium-speeds=2770,5540,11080
)";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (arguments.size() < 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QString root = arguments.takeFirst();
    const QString name = arguments.takeFirst();
    try {
        std::printf("%s\n", qPrintable(discmaster_testing::makeEmulatedRecorder(root, name, arguments)));
        return 0;
    } catch (const platform::runtime::Error &error) {
        std::fprintf(stderr, "make_emulated_recorder: %s\n", qPrintable(error.description()));
        return 2;
    }
}
