#include "tests/fsimage/ImageTools.h"

#include "platform/imaging/FileSystemImage.h"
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

TEST_F(ImagingObjectsTest, DefaultsFollowTheRecordersMedium)
{
    struct Recorder : RecorderMedia {
        int32_t type = 0;
        int32_t currentPhysicalMediaType() const override { return type; }
    } recorder;
    struct Case {
        int32_t type, fileSystems, blocks, udfRevision;
    };
    const Case cases[] = {
        {0, 7, 0, 0x102},        // no medium: everything, no limit
        {2, 3, 359844, 0x102},   // CD-R
        {6, 7, 2295104, 0x102},  // DVD+R
        {8, 7, 4173824, 0x102},  // DVD+R double layer
        {19, 4, 12219392, 0x250} // BD-RE
    };
    for (const Case &c : cases) {
        FileSystemImage image;
        recorder.type = c.type;
        image.chooseImageDefaults(recorder);
        EXPECT_EQ(image.fileSystemsToCreate(), c.fileSystems) << c.type;
        EXPECT_EQ(image.freeMediaBlocks(), c.blocks) << c.type;
        EXPECT_EQ(image.udfRevision(), c.udfRevision) << c.type;
    }
    recorder.type = 42;
    FileSystemImage image;
    EXPECT_EQ(errorOf([&] { image.chooseImageDefaults(recorder); }), ImagingError::InvalidParam);
    EXPECT_EQ(errorOf([&] { image.setFileSystemsToCreate(8); }), ImagingError::InvalidParam);
    EXPECT_EQ(errorOf([&] { image.setIso9660InterchangeLevel(3); }), ImagingError::Iso9660Levels);
}
