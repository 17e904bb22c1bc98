// Damaged and hostile images through the reader: errors, never a crash or a
// hang. The valid images of this test are also the fuzz target's seeds
// (written to $FSIMAGE_SEED_DIR when it is set).
#include "HostileImages.h"
#include "ImageTools.h"
#include "fuzz/FuzzMedium.h"

#include "platform/imaging/FileSystemImage.h"
#include "platform/fsimage/OnDisc.h"
#include "platform/fsimage/Reader.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>

using namespace imagetest;
using namespace fsimage::ondisc;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes load(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fsimage::BlockReader memoryReader(const Bytes &image)
{
    return [&image](uint32_t lba, uint32_t count) {
        const size_t from = std::min(image.size(), size_t(lba) * 2048);
        const size_t to = std::min(image.size(), from + size_t(count) * 2048);
        return Bytes(image.begin() + std::ptrdiff_t(from), image.begin() + std::ptrdiff_t(to));
    };
}

int32_t readError(const Bytes &image)
{
    try {
        fsimage::readFileSystem(memoryReader(image), 0, image.size() / 2048);
    } catch (const fsimage::Error &e) {
        return e.code();
    }
    return 0;
}

} // namespace

class ReaderRobustnessTest : public testsupport::TestEnvironment {
protected:
    fs::path dir(const std::string &name) const { return fs::path(scratch().toStdString()) / name; }
    void SetUp() override
    {
        imagetest::writeFile(dir("src/one.txt"), "one");
        imagetest::writeFile(dir("src/sub/two.txt"), "two");
        imagetest::writeFile(dir("src/sub/deeper/three.txt"), "three");
    }
    Bytes image(int fileSystems, int mediaType = 0)
    {
        const fs::path path = dir("image-" + std::to_string(fileSystems) + "-" + std::to_string(mediaType) + ".iso");
        buildImage(dir("src"), path, fileSystems, 2, mediaType);
        return load(path);
    }
};

TEST_F(ReaderRobustnessTest, EveryDamagedByteOfTheStructuresGivesAnErrorOrATree)
{
    const char *seedDir = std::getenv("FSIMAGE_SEED_DIR");
    for (const auto &[fileSystems, media] : {std::pair{1, 0}, {3, 0}, {4, 0}, {7, 0}, {4, 18}}) {
        SCOPED_TRACE(std::to_string(fileSystems) + "/" + std::to_string(media));
        const Bytes valid = image(fileSystems, media);
        const fs::path path = dir("image-" + std::to_string(fileSystems) + "-" + std::to_string(media) + ".iso");
        const Bytes chunks = fuzzmedium::chunksOf(path);
        EXPECT_TRUE(fuzzmedium::readMedium(chunks.data(), chunks.size()));
        if (seedDir) {
            fs::create_directories(seedDir);
            std::ofstream(fs::path(seedDir) / path.filename(), std::ios::binary)
                .write(reinterpret_cast<const char *>(chunks.data()), std::streamsize(chunks.size()));
        }
        // every few bytes of every structure block, set to telling values
        Bytes damaged = valid;
        const size_t dataStart = valid.size() - 4 * 2048; // the files' data and the last anchor
        for (size_t block = 16; block * 2048 < dataStart; ++block) {
            const size_t at = block * 2048;
            size_t used = 2048;
            while (used > 0 && valid[at + used - 1] == 0)
                --used;
            for (size_t i = 0; i < used; i += 3) {
                for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x80), uint8_t(valid[at + i] ^ 0x01)}) {
                    damaged[at + i] = value;
                    readError(damaged);
                }
                damaged[at + i] = valid[at + i];
            }
        }
        // and cut short anywhere
        for (size_t size = 0; size < valid.size(); size += 2048 * 7 + 1)
            readError(Bytes(valid.begin(), valid.begin() + std::ptrdiff_t(size)));
    }
}

TEST_F(ReaderRobustnessTest, AFolderThatLeadsBackIsRefused)
{
    // ISO 9660: the record of "sub" in the root points back at the root
    Bytes iso = image(1);
    const uint32_t root = getLe32(iso.data() + 16 * 2048 + 156 + 2);
    uint8_t *records = iso.data() + size_t(root) * 2048;
    uint8_t *sub = records + records[0] + records[records[0]];
    sub += sub[0]; // past one.txt
    ASSERT_EQ(std::string(reinterpret_cast<char *>(sub) + 33, sub[32]), "sub");
    putBoth32(sub + 2, root);
    EXPECT_EQ(readError(iso), fsimage::errors::FileSystemReadConsistencyError);

    // UDF: the identifier of "sub" points back at the root's entry
    Bytes udf = image(4);
    const uint32_t vds = getLe32(udf.data() + 256 * 2048 + 20);
    uint32_t partitionStart = 0, fileSet = 0;
    for (uint32_t b = vds; b < vds + 16; ++b) {
        const uint8_t *d = udf.data() + size_t(b) * 2048;
        if (getLe16(d) == TagPartition)
            partitionStart = getLe32(d + 188);
        if (getLe16(d) == TagLogicalVolume)
            fileSet = getLe32(d + 248 + 4);
    }
    const uint8_t *fsd = udf.data() + size_t(partitionStart + fileSet) * 2048;
    const uint32_t rootEntry = getLe32(fsd + 400 + 4);
    const uint8_t *fe = udf.data() + size_t(partitionStart + rootEntry) * 2048;
    const uint32_t rootData = getLe32(fe + 176 + 4);
    uint8_t *fid = udf.data() + size_t(partitionStart + rootData) * 2048;
    for (int skip = 0; skip < 2; ++skip) // the parent, one.txt
        fid += (38 + getLe16(fid + 36) + fid[19] + 3) / 4 * 4;
    ASSERT_EQ(fid[18] & 0x02, 0x02);
    putLe32(fid + 20 + 4, rootEntry);
    EXPECT_EQ(readError(udf), fsimage::errors::FileSystemReadConsistencyError);
}

TEST_F(ReaderRobustnessTest, SizesBeyondTheMediumAreRefused)
{
    Bytes iso = image(1);
    putBoth32(iso.data() + 16 * 2048 + 156 + 10, 0xFFFFF800); // the root directory's size
    EXPECT_EQ(readError(iso), fsimage::errors::FileSystemReadConsistencyError);
    EXPECT_EQ(readError(Bytes(40 * 2048, 0)), fsimage::errors::FileSystemNotFound);
    // a medium that ends before its structures do
    const Bytes udf = image(4);
    EXPECT_NE(readError(Bytes(udf.begin(), udf.begin() + 300 * 2048)), 0);
}

namespace {

// The error a walk of the medium ends with (0 for none).
int32_t walkError(hostile::SparseMedium &medium, const fsimage::ReadLimits &limits = {})
{
    try {
        fsimage::readFileSystem(medium.reader(), 0, medium.blocks(), limits);
    } catch (const fsimage::Error &e) {
        return e.code();
    }
    return 0;
}

} // namespace

TEST_F(ReaderRobustnessTest, NestedFoldersOverlappingEachOtherEndAfterAFewBlocks)
{
    // each of 70 levels claims 64 MiB over the levels below it: reading each
    // whole, with every level's buffer kept, took gigabytes
    hostile::SparseMedium medium = hostile::nestedOverlappingFolders(70);
    EXPECT_EQ(walkError(medium), fsimage::errors::FileSystemReadConsistencyError);
    EXPECT_LT(medium.bytesRead(), uint64_t(256) << 10);
}

TEST_F(ReaderRobustnessTest, ManyFoldersClaimingLargeSizesCostOnlyTheBlocksTheyUse)
{
    constexpr uint32_t Count = 3000;
    const uint64_t rootBytes = (Count / 51 + 1) * 2048;
    // a folder without even its own entries is damaged
    hostile::SparseMedium bare = hostile::manyLargeEmptyFolders(Count, false);
    EXPECT_EQ(walkError(bare), fsimage::errors::FileSystemReadConsistencyError);
    EXPECT_LT(bare.bytesRead(), rootBytes + (64u << 10));

    // well-formed starts: every folder is read, each for a few blocks, not its 64 MiB
    hostile::SparseMedium dotted = hostile::manyLargeEmptyFolders(Count, true);
    const fsimage::ReadTree tree = fsimage::readFileSystem(dotted.reader(), 0, dotted.blocks());
    EXPECT_EQ(tree.root->children.size(), Count);
    EXPECT_LT(dotted.bytesRead(), rootBytes + Count * 3 * 2048 + (64u << 10));

    // and the whole walk has its budget: past it the medium is unreadable
    hostile::SparseMedium again = hostile::manyLargeEmptyFolders(Count, true);
    fsimage::ReadLimits limits;
    limits.maxReadBytes = 2u << 20;
    EXPECT_EQ(walkError(again, limits), fsimage::errors::FileSystemReadConsistencyError);
    EXPECT_LE(again.bytesRead(), limits.maxReadBytes);
}

TEST_F(ReaderRobustnessTest, TheImportOfAHostileMediumEndsWithAClearError)
{
    // through the imaging objects, as an appendable disc's import goes
    hostile::SparseMedium medium = hostile::nestedOverlappingFolders(70);
    const fsimage::BlockReader read = medium.reader();
    platform::imaging::FileSystemImage image;
    image.setMultisessionInterfaces({0, uint32_t(medium.blocks()), 100000, [&](uint32_t lba, uint32_t count) {
                                         const auto bytes = read(lba, count);
                                         return std::vector<char>(bytes.begin(), bytes.end());
                                     }});
    const auto e = errorOf([&] { image.importFileSystem(); });
    EXPECT_EQ(e.number(), fsimage::errors::FileSystemReadConsistencyError);
    EXPECT_TRUE(e.description().contains(QStringLiteral("chevauchent"))) << e.what();
    EXPECT_LT(medium.bytesRead(), uint64_t(256) << 10);
}
