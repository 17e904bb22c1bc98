#include "common/Drives.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>

using namespace common;

class DrivesTest : public testsupport::TestEnvironment {};

namespace {

// Root and home on a disk, a second disk with a blank in its name, a USB stick,
// a read-only disk, a bind mount, a second mount of the home disk, btrfs
// subvolumes, and the pseudo, memory, network and overlay file systems.
const char mountInfo[] =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "28 1 8:2 / / rw,relatime - ext4 /dev/sda2 rw\n"
    "29 28 8:3 / /home rw,relatime shared:5 - ext4 /dev/sda3 rw\n"
    "30 28 8:17 / /mnt/my\\040disk rw,relatime - xfs /dev/sdb1 rw\n"
    "31 28 8:33 / /media/u/STICK rw,nosuid - vfat /dev/sdc1 rw,fmask=0022\n"
    "32 28 8:49 / /mnt/ro ro,relatime - ext4 /dev/sdd1 ro\n"
    "33 28 8:2 /srv/data /srv/data rw,relatime - ext4 /dev/sda2 rw\n"
    "34 28 8:3 / /mnt/home-again rw,relatime - ext4 /dev/sda3 rw\n"
    "35 28 0:40 / /tmp rw,nosuid - tmpfs tmpfs rw\n"
    "36 28 0:41 / /net rw,relatime - nfs4 server:/export rw\n"
    "37 28 0:42 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
    "38 28 0:43 /@data /data rw,relatime - btrfs /dev/sde1 rw,subvol=/@data\n"
    "39 28 0:43 /@data/deep /deep rw,relatime - btrfs /dev/sde1 rw\n"
    "40 28 8:65 / /mnt/sb-ro rw,relatime - ext4 /dev/sdf1 ro\n"
    "garbage line\n";

} // namespace

TEST_F(DrivesTest, MountInfoEntriesAreDecoded)
{
    const std::vector<Mount> mounts = parseMountInfo(mountInfo);
    ASSERT_EQ(mounts.size(), 14u);
    EXPECT_EQ(mounts[1].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(mounts[1].device, QStringLiteral("8:2"));
    EXPECT_EQ(mounts[1].fsType, QStringLiteral("ext4"));
    EXPECT_TRUE(mounts[1].readWrite);
    EXPECT_EQ(mounts[2].fsType, QStringLiteral("ext4")); // behind an optional field
    EXPECT_EQ(mounts[3].mountPoint, QStringLiteral("/mnt/my disk"));
    EXPECT_FALSE(mounts[5].readWrite);
    EXPECT_EQ(mounts[6].root, QStringLiteral("/srv/data"));
    EXPECT_FALSE(mounts[13].readWrite); // read-only below a read-write mount
}

TEST_F(DrivesTest, FixedDrivesAreLocalWritableDisksInMountPointOrder)
{
    // The stick's partition says nothing; its disk says removable.
    QDir().mkpath(scratch(QStringLiteral("sys/block/sdc/sdc1")));
    writeFile(QStringLiteral("sys/block/sdc/removable"), "1\n");
    writeFile(QStringLiteral("sys/block/sda/removable"), "0\n");
    QDir().mkpath(scratch(QStringLiteral("sys/dev/block")));
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("sys/block/sdc/sdc1")), scratch(QStringLiteral("sys/dev/block/8:33"))));
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("sys/block/sda")), scratch(QStringLiteral("sys/dev/block/8:2"))));

    const QStringList roots = fixedDriveRoots(parseMountInfo(mountInfo), scratch(QStringLiteral("sys")));
    EXPECT_EQ(roots, (QStringList{QStringLiteral("/"), QStringLiteral("/data/"), QStringLiteral("/home/"),
                                  QStringLiteral("/mnt/my disk/")}));
}

TEST_F(DrivesTest, TwoDisksGiveTwoDrives)
{
    const std::vector<Mount> mounts = parseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                                     "2 1 8:17 / /d rw - ext4 /dev/sdb1 rw\n");
    EXPECT_EQ(fixedDriveRoots(mounts, scratch()), (QStringList{QStringLiteral("/"), QStringLiteral("/d/")}));
}

TEST_F(DrivesTest, TheMountRootOfAPathIsItsLongestMountPoint)
{
    QDir().mkpath(scratch(QStringLiteral("disk/folder")));
    QDir().mkpath(scratch(QStringLiteral("disk2")));
    const QString disk = QDir(scratch(QStringLiteral("disk"))).canonicalPath();
    const std::vector<Mount> mounts{{QStringLiteral("/"), {}, {}, {}, true},
                                    {disk, {}, {}, {}, true},
                                    {disk + QStringLiteral("2"), {}, {}, {}, true}};
    EXPECT_EQ(mountRootOf(disk + QStringLiteral("/folder/not/yet"), mounts), disk + QLatin1Char('/'));
    EXPECT_EQ(mountRootOf(disk, mounts), disk + QLatin1Char('/'));
    EXPECT_EQ(mountRootOf(disk + QStringLiteral("2/x"), mounts), disk + QStringLiteral("2/"));
    EXPECT_EQ(mountRootOf(scratch(), mounts), QStringLiteral("/"));
    EXPECT_EQ(mountRootOf(QStringLiteral("/"), mounts), QStringLiteral("/"));
}
