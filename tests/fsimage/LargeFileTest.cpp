// Files of 4 GiB and more (sparse, so the tests stay quick), and the rules
// that strict compliance adds.
#include "ImageTools.h"

#include "platform/imaging/FileSystemImage.h"
#include "platform/fsimage/Reader.h"
#include "platform/runtime/Error.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace imagetest;
using namespace platform::imaging;

namespace {

constexpr uint64_t BigSize = (uint64_t(4) << 30) + 3000;

// A sparse file with a few marked bytes: at its start, around 4 GiB, at its end.
void makeSparse(const fs::path &path)
{
    fs::create_directories(path.parent_path());
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(BigSize)), 0);
    ASSERT_EQ(::pwrite(fd, "start", 5, 0), 5);
    ASSERT_EQ(::pwrite(fd, "edge!", 5, off_t((uint64_t(4) << 30) - 2)), 5);
    ASSERT_EQ(::pwrite(fd, "end", 3, off_t(BigSize - 3)), 3);
    ::close(fd);
}

} // namespace

class LargeFileTest : public testsupport::TestEnvironment {
protected:
    fs::path dir(const std::string &name) const { return fs::path(scratch().toStdString()) / name; }
};

TEST_F(LargeFileTest, StrictComplianceRefusesWhatIso9660DoesNotAllowAndNamesIt)
{
    std::string deep = "src-deep";
    for (int i = 1; i <= 8; ++i)
        deep += "/d" + std::to_string(i);
    imagetest::writeFile(dir(deep + "/f.txt"), "deep");
    imagetest::writeFile(dir("src-long/" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(30, 'c')), "x");
    makeSparse(dir("src-big/huge.bin"));
    struct Case {
        const char *folder;
        int level;
        int32_t error;
        const char *named;
    };
    const Case cases[] = {
        {"src-deep", 2, ImagingError::InvalidPath, "d8"},
        {"src-long", 2, 0, ""}, // level 2 names are cut to 31 characters
        {"src-big", 2, ImagingError::DataTooBig, "huge.bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        const auto strict = errorOf([&] { buildImage(dir(c.folder), dir("strict.iso"), 3, c.level, 0, true); });
        EXPECT_EQ(strict.number(), c.error);
        EXPECT_TRUE(strict.description().contains(QString::fromUtf8(c.named))) << strict.what();
        // without strict compliance the same trees are written
        EXPECT_EQ(errorOf([&] { buildImage(dir(c.folder), dir("relaxed.iso"), 3, c.level, 0, false); }).number(), 0);
    }
}

TEST_F(LargeFileTest, AFileOfFourGigabytesIsMultiExtentInIso9660AndWholeInUdf)
{
    makeSparse(dir("src/big.bin"));
    imagetest::writeFile(dir("src/small.txt"), "beside the big one");
    const fs::path image = dir("big.iso");
    buildImage(dir("src"), image, 7);
    struct stat st{};
    ASSERT_EQ(::stat(image.c_str(), &st), 0);
    EXPECT_GT(uint64_t(st.st_size), BigSize);
    EXPECT_LT(uint64_t(st.st_blocks) * 512, uint64_t(64) << 20) << "the image should keep the source's holes";

    // ISO 9660 and Joliet: two records of one name
    for (bool joliet : {false, true}) {
        const ToolRun listing = run("isoinfo", joliet ? std::vector<std::string>{"-J", "-l", "-i", image.string()}
                                                      : std::vector<std::string>{"-l", "-i", image.string()});
        size_t records = 0;
        for (size_t at = 0; (at = listing.out.find(joliet ? "big.bin" : "big.bin;1", at)) != std::string::npos; ++at)
            ++records;
        EXPECT_EQ(records, 2u) << listing.out;
    }
    const ToolRun xorriso = run("xorriso", {"-indev", image.string(), "-find", "/big.bin", "-exec", "lsdl"});
    EXPECT_NE(xorriso.out.find(std::to_string(BigSize)), std::string::npos) << xorriso.out << xorriso.err;
    for (const char *type : {"-tiso", "-tudf"}) {
        const ToolRun list = run("7z", {"l", type, image.string()});
        EXPECT_NE(list.out.find(std::to_string(BigSize)), std::string::npos) << type << list.out;
    }
    // the bytes around the 4 GiB edge and at the end, as xorriso reads them from the two extents
    const uint64_t edge = (uint64_t(4) << 30) - 4096;
    const ToolRun cut = run("xorriso", {"-osirrox", "on", "-indev", image.string(), "-extract_cut", "/big.bin",
                                        std::to_string(edge), std::to_string(BigSize - edge), dir("cut.bin").string()});
    EXPECT_EQ(cut.exitCode, 0) << cut.err;
    std::string expected(size_t(BigSize - edge), '\0');
    expected.replace(4094, 5, "edge!");
    expected.replace(expected.size() - 3, 3, "end");
    std::ifstream in(dir("cut.bin"), std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, expected);
    // 7z streams the whole file through the UDF hierarchy; its last MiB and 3000 bytes are checked
    std::string lastMiB(size_t(BigSize - (uint64_t(4095) << 20)), '\0');
    lastMiB.replace((1u << 20) - 2, 5, "edge!");
    lastMiB.replace(lastMiB.size() - 3, 3, "end");
    const ToolRun streamed = run("sh", {"-c", "7z x -so -tudf '" + image.string()
                                              + "' big.bin | dd bs=1M skip=4095 iflag=fullblock status=none"});
    EXPECT_TRUE(streamed.out == lastMiB) << "7z gave " << streamed.out.size() << " bytes " << streamed.err;

    // our reader: one file of the whole size, its last bytes where they belong
    const auto reader = fsimage::imageFileReader(image);
    const fsimage::ReadTree read = fsimage::readFileSystem(reader, 0, uint64_t(st.st_size) / 2048);
    const fsimage::Node *big = read.root->child("big.bin");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size, BigSize);
    uint64_t sum = 0;
    for (const auto &x : big->mediumExtents)
        sum += x.length;
    EXPECT_EQ(sum, BigSize);
    const fsimage::Extent &last = big->mediumExtents.back();
    const auto tail = reader(uint32_t(last.lba + (last.length - 1) / 2048), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(tail.data()) + (last.length - 3) % 2048, 3), "end");
}
