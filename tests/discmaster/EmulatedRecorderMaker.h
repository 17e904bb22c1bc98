// Makes emulated recorders from a short description, for tests, benchmarks and
// the demo alike (the command make_emulated_recorder wraps it).
//
// A description is a list of settings, key=value, for the recorder and the medium
// in it; the word "then" starts the next medium of the queue that the tray's next
// closings insert. Recorder: vendor, product, revision, volume, paths (a,b),
// load (yes/no), legacy, profiles (CD-R,DVD+R,... or numbers), speeds,
// fail-init[=code], realtime, verify. Medium: medium (none, CD-R, DVD+R, DVD+R-DL,
// BD-R, ... or a number), state (blank/appendable/closed), capacity, used,
// medium-speeds, rewritable (yes/no), data (a file that becomes the first
// session; its medium is appendable unless told), tray (open/closed). An
// appendable or closed medium given neither data nor used holds 1000 sectors.
// Faults: fault=Operation:unsupported:N, fault=Operation:supported:N (a yes/no
// question answered so N times), fault=Operation:fail:CODE[:N],
// fault=Write:sector:LBA[:CODE].
//
// For example: make_emulated_recorder "$DISCMASTER_EMULATION" graveur
//   vendor=ACME profiles=CD-R,DVD+R medium=DVD+R medium-speeds=2770,5540
#pragma once

#include <QString>
#include <QStringList>

namespace discmaster_testing {

// Creates or replaces the recorder `name` below `root`; returns its folder.
// Raises a runtime Error with a clear text on a setting it does not know.
QString makeEmulatedRecorder(const QString &root, const QString &name, const QStringList &settings);
// The same from one line: the name, then the settings separated by blanks.
QString makeEmulatedRecorder(const QString &root, const QString &description);

} // namespace discmaster_testing
