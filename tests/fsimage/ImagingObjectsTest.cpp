#include "ImageTools.h"

#include "platform/fsimage/FileSystemImage.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

using namespace platform::imaging;

class ImagingObjectsTest : public testsupport::TestEnvironment {};

int32_t errorOf(const std::function<void()> &step)
{
    return imagetest::errorOf(step).number();
}

TEST_F(ImagingObjectsTest, UnknownMediaTypeIsRefusedWithInvalidParam)
{
    FileSystemImage image;
    EXPECT_EQ(errorOf([&] { image.chooseImageDefaultsForMediaType(20); }), int32_t(0xC0AAB101));
    EXPECT_EQ(errorOf([&] { image.chooseImageDefaultsForMediaType(0); }), int32_t(0xC0AAB101));
    image.chooseImageDefaultsForMediaType(18);
    EXPECT_EQ(image.fileSystemsToCreate(), FsiFileSystemUDF);
    EXPECT_EQ(image.udfRevision(), 0x250);
}

TEST_F(ImagingObjectsTest, VolumeNameIso9660IsUpperCaseDCharacters)
{
    FileSystemImage image;
    image.setVolumeName(QStringLiteral("Été 2024-photos de vacances à la mer"));
    EXPECT_EQ(image.volumeNameISO9660(), QStringLiteral("_T__2024_PHOTOS_DE_VACANCES___LA"));
}

TEST_F(ImagingObjectsTest, MissingFolderOnTheWayRaisesDirNotFound)
{
    FileSystemImage image;
    image.root()->addDirectory(QStringLiteral("a"));
    EXPECT_EQ(errorOf([&] { image.root()->item(QStringLiteral("b/c")); }), ImagingError::DirNotFound);
    EXPECT_EQ(errorOf([&] { image.root()->addDirectory(QStringLiteral("b/c")); }), ImagingError::DirNotFound);
    EXPECT_EQ(errorOf([&] { image.root()->addDirectory(QStringLiteral("a")); }), ImagingError::DupName);
    EXPECT_TRUE(image.root()->item(QStringLiteral("/a"))->isDirectory());
}

TEST_F(ImagingObjectsTest, WorkingDirectoryMustExist)
{
    FileSystemImage image;
    EXPECT_EQ(errorOf([&] { image.setWorkingDirectory(scratch(QStringLiteral("missing"))); }),
              ImagingError::InvalidWorkingDirectory);
    image.setWorkingDirectory(scratch());
    EXPECT_EQ(image.workingDirectory(), scratch());
}
