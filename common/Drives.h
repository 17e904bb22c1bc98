// The mounted file systems as the drive helpers see them. A drive root is a mount
// point, written with its trailing "/" as a drive root always ends with its
// separator. A fixed drive is a mounted file system that is
// - on a local disk: a disk file-system type (ext4, xfs, btrfs, vfat, ntfs…),
//   which leaves out pseudo, memory, network and overlay file systems;
// - writable: mounted read-write;
// - not removable: its block device (or the disk of its partition) does not say
//   removable in /sys;
// - a whole file system (or a btrfs subvolume): bind mounts of a folder or file
//   inside one are left out, and so is a second mount of the same one.
// Fixed drives come in mount-point order.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace common {

struct Mount {
    QString mountPoint; // as mounted, without trailing "/" except for "/"
    QString root;       // the folder of the file system that is mounted there
    QString device;     // "major:minor"
    QString fsType;
    bool readWrite = false;
};

// The entries of a /proc/<pid>/mountinfo text, escapes (\040…) decoded.
std::vector<Mount> parseMountInfo(const QByteArray &mountInfo);

// The roots of the fixed drives among `mounts`; removability is read below `sysRoot`.
QStringList fixedDriveRoots(const std::vector<Mount> &mounts, const QString &sysRoot = QStringLiteral("/sys"));

// The process's mount table.
std::vector<Mount> currentMounts();

// The root of the mount that holds `path` (an existing path or one below an
// existing folder); "/" when nothing closer holds it.
QString mountRootOf(const QString &path, const std::vector<Mount> &mounts);

} // namespace common
