/*
 * Parses the kernel's mount table into Mount records and answers two questions from them: which
 * mount points are roots of fixed drives, and which mount holds a given path. Both functions take
 * the records as an argument, so they work on any table, while currentMounts supplies the one of
 * this process. Mount points stay without a trailing slash until withSeparator adds it to the
 * result.
 */
#include "Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace common {

namespace {

const QSet<QString> &diskFileSystems()
{
    static const QSet<QString> types{
        QStringLiteral("ext2"),  QStringLiteral("ext3"),    QStringLiteral("ext4"),  QStringLiteral("xfs"),
        QStringLiteral("btrfs"), QStringLiteral("f2fs"),    QStringLiteral("jfs"),   QStringLiteral("reiserfs"),
        QStringLiteral("vfat"),  QStringLiteral("exfat"),   QStringLiteral("ntfs"),  QStringLiteral("ntfs3"),
        QStringLiteral("fuseblk"), QStringLiteral("zfs"),   QStringLiteral("bcachefs"), QStringLiteral("hfsplus"),
        QStringLiteral("nilfs2")};
    return types;
}

// mountinfo writes blank, tab, newline and backslash in names as \ooo.
QString decodeField(const QByteArray &field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // In "a\040b" the backslash is at 1 and "040" is octal for 32, a blank; i moves to 4 and
        // the loop steps on to "b". A backslash without three octal digits after it is copied as
        // it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray octal = field.mid(i + 1, 3);
            bool ok = false;
            const int value = octal.toInt(&ok, 8);
            if (ok && octal.size() == 3) {
                bytes.append(char(value));
                i += 3;
                continue;
            }
        }
        bytes.append(field[i]);
    }
    return QFile::decodeName(bytes);
}

bool hasOption(const QByteArray &options, const char *option)
{
    // Comparing whole words keeps "ro" from matching inside "errors=remount-ro".
    return options.split(',').contains(QByteArray(option));
}

bool isRemovable(const QString &device, const QString &sysRoot)
{
    // The entry is a link into the device tree, and ".." is resolved after following it, so it
    // leads from a partition to its disk.
    const QString node = sysRoot + QStringLiteral("/dev/block/") + device;
    // A partition says nothing itself; its disk is the folder above it.
    for (const QString &candidate : {node + QStringLiteral("/removable"), node + QStringLiteral("/../removable")}) {
        QFile file(candidate);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll().trimmed() == "1";
    }
    // A device with neither file readable counts as not removable.
    return false;
}

QString withSeparator(const QString &mountPoint)
{
    return mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
}

// The whole file system, or a btrfs subvolume; not a bind mount of a folder or file inside one.
bool mountsWhole(const Mount &mount)
{
    if (mount.root == QLatin1String("/"))
        return true;
    // "/@home" has one slash and passes; "/@home/user" has two and is taken for a folder inside.
    return mount.fsType == QLatin1String("btrfs") && mount.root.count(QLatin1Char('/')) == 1;
}

bool holds(const QString &mountPoint, const QString &path)
{
    // The added slash keeps "/mnt/a" from holding "/mnt/ab". The root needs its own case because
    // "/" plus a slash would match no clean path.
    return mountPoint == QLatin1String("/") || path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

} // namespace

std::vector<Mount> parseMountInfo(const QByteArray &mountInfo)
{
    std::vector<Mount> mounts;
    for (const QByteArray &line : mountInfo.split('\n')) {
        // id parent major:minor root mount-point options [optional…] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies, so type, source and super-options can only be
        // found from the lone dash.
        const qsizetype dash = fields.indexOf(QByteArray("-"));
        // Also drops the empty piece after the last newline, where indexOf gives -1.
        if (dash < 6 || dash + 2 >= fields.size())
            continue;
        Mount mount;
        mount.device = QString::fromLatin1(fields[2]);
        mount.root = decodeField(fields[3]);
        mount.mountPoint = decodeField(fields[4]);
        mount.fsType = QString::fromLatin1(fields[dash + 1]);
        const QByteArray superOptions = dash + 3 < fields.size() ? fields[dash + 3] : QByteArray();
        // A mount may say "rw" while the file system beneath is read-only, so both option lists
        // must agree.
        mount.readWrite = hasOption(fields[5], "rw") && !hasOption(superOptions, "ro");
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

QStringList fixedDriveRoots(const std::vector<Mount> &mounts, const QString &sysRoot)
{
    QStringList roots;
    QSet<QString> seen; // device and folder of each mount taken
    for (const Mount &mount : mounts) {
        if (!diskFileSystems().contains(mount.fsType) || !mount.readWrite || !mountsWhole(mount)
            || isRemovable(mount.device, sysRoot))
            continue;
        // Subvolumes of one btrfs share the device but differ in root, so each keeps its entry;
        // for a repeated pair the first in the table wins.
        const QString key = mount.device + QLatin1Char(' ') + mount.root;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const QString root = withSeparator(mount.mountPoint);
        // Two file systems mounted over each other at one place give a single root.
        if (!roots.contains(root))
            roots.append(root);
    }
    std::sort(roots.begin(), roots.end());
    return roots;
}

std::vector<Mount> currentMounts()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(file.readAll());
}

QString mountRootOf(const QString &path, const std::vector<Mount> &mounts)
{
    // The nearest existing folder, with its links resolved, as the kernel sees it.
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    // Climbs from a path not created yet to its nearest existing parent; isRoot ends the loop at
    // the top.
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    const QString resolved = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    QString best = QStringLiteral("/");
    for (const Mount &mount : mounts) {
        // The longest match is the closest mount: "/home/u/x" is held by both "/" and "/home", and
        // gives "/home/".
        if (holds(mount.mountPoint, resolved) && mount.mountPoint.size() > best.size())
            best = mount.mountPoint;
    }
    return withSeparator(best);
}

} // namespace common
