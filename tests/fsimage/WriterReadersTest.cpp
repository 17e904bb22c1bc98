// Images built from a fixture tree, read back by independent readers.
#include "ImageTools.h"

#include "tests/support/TestEnvironment.h"

#include <regex>

using namespace imagetest;

namespace {

const std::string LongA = "A long name that goes well beyond the sixty-four units Joliet allows, version A.txt";
const std::string LongB = "A long name that goes well beyond the sixty-four units Joliet allows, version B.txt";
const std::string Invalid = std::string("bad\xff\xfe") + "name.txt";

// The fixture: Unicode names, names that collide once mapped, empty files and
// folders, a deep tree, a name that is not valid UTF-8.
Tree fixture()
{
    Tree t;
    t["a.txt"] = "hello\n";
    t["empty.dat"] = "";
    t["Empty folder/"] = "";
    t["Résumé.txt"] = "accents";
    t["Resume.txt"] = "plain";
    t["report-2024.txt"] = "dash";
    t["report_2024.txt"] = "underscore";
    t["Musique/日本語 ♪ 🎵.flac"] = std::string(70000, '\x5a');
    t["Musique/日本語 ♪ _.flac"] = "a neighbour of the same Joliet name";
    t[LongA] = "long A";
    t[LongB] = "long B";
    t[Invalid] = "invalid name";
    std::string deep;
    for (int i = 1; i <= 11; ++i)
        deep += "level" + std::to_string(i) + "/";
    t[deep + "deep.txt"] = "at the bottom";
    std::string random(300000, '\0');
    uint32_t x = 12345;
    for (char &c : random) {
        x = x * 1103515245 + 12345;
        c = char(x >> 16);
    }
    t["data/random.bin"] = random;
    return t;
}

void materialize(const Tree &t, const fs::path &root)
{
    for (const auto &[path, content] : t) {
        if (path.back() == '/')
            fs::create_directories(root / path);
        else
            writeFile(root / path, content);
    }
}

// Adds the folders every path implies, as a reader's listing shows them.
Tree withFolders(Tree t)
{
    Tree out = t;
    for (const auto &[path, content] : t) {
        for (size_t cut = path.find('/'); cut != std::string::npos && cut + 1 < path.size(); cut = path.find('/', cut + 1))
            out[path.substr(0, cut + 1)] = "";
    }
    return out;
}

// The names Joliet and UDF readers show, given the mapping rules.
Tree expectedLongNames(Tree t, bool joliet)
{
    const std::string contentA = t[LongA], contentB = t[LongB];
    const std::string invalidContent = t[Invalid];
    if (joliet) {
        t.erase(LongA);
        t.erase(LongB);
        // 60 units of the name and its ".txt"; the second gets "~1"
        t[LongA.substr(0, 60) + ".txt"] = contentA;
        t[LongA.substr(0, 58) + "~1.txt"] = contentB;
    }
    if (joliet) {
        // UCS-2 has no room for the note beyond 16 bits
        const std::string note = t["Musique/日本語 ♪ 🎵.flac"], neighbour = t["Musique/日本語 ♪ _.flac"];
        t.erase("Musique/日本語 ♪ 🎵.flac");
        t["Musique/日本語 ♪ _.flac"] = neighbour;
        t["Musique/日本語 ♪ _~1.flac"] = note;
    }
    t.erase(Invalid);
    t["bad%FF%FEname.txt"] = invalidContent;
    return t;
}

std::multiset<std::string> contents(const Tree &t)
{
    std::multiset<std::string> out;
    for (const auto &[path, content] : t)
        if (path.back() != '/')
            out.insert(content);
    return out;
}

size_t folders(const Tree &t)
{
    size_t n = 0;
    for (const auto &entry : t)
        n += entry.first.back() == '/';
    return n;
}

} // namespace

class WriterReadersTest : public testsupport::TestEnvironment {
protected:
    fs::path dir(const std::string &name) const { return fs::path(scratch().toStdString()) / name; }
    void SetUp() override { materialize(fixture(), dir("src")); }
    // The scratch folder's own clean-up cannot name a file that is not valid UTF-8.
    void TearDown() override
    {
        for (const auto &entry : fs::directory_iterator(dir("")))
            fs::remove_all(entry.path());
    }
};

struct Combination {
    int fileSystems;
    int mediaType; // 0 keeps UDF 1.02; 18 (BD-R) asks for 2.50
    const char *label;
    friend void PrintTo(const Combination &c, std::ostream *os) { *os << c.label; }
};

class EveryCombination : public WriterReadersTest, public testing::WithParamInterface<Combination> {};

TEST_P(EveryCombination, IndependentReadersListAndExtractTheSameTree)
{
    const Combination c = GetParam();
    const fs::path image = dir("out.iso");
    buildImage(dir("src"), image, c.fileSystems, 2, c.mediaType);
    const Tree source = withFolders(fixture());

    if (c.fileSystems & 3) {
        const ToolRun info = run("isoinfo", {"-d", "-i", image.string()});
        EXPECT_NE(info.out.find("Volume id: ESSAI_DE_VOLUME"), std::string::npos) << info.out;
    }
    if (c.fileSystems & 2) {
        const Tree joliet = expectedLongNames(source, true);
        EXPECT_EQ(extractWith7z(image, "iso", dir("7z-iso")), joliet);
        EXPECT_EQ(extractWithXorriso(image, dir("xorriso")), joliet);
        const auto listed = listWithIsoinfo(image, true);
        EXPECT_EQ(listed.size(), joliet.size());
        EXPECT_NE(std::find(listed.begin(), listed.end(), "/Empty folder/"), listed.end());
    } else if (c.fileSystems & 1) {
        // ISO 9660 names alone: every content once, the same folders, valid identifiers
        const Tree iso7z = extractWith7z(image, "iso", dir("7z-iso"));
        EXPECT_EQ(contents(iso7z), contents(source));
        EXPECT_EQ(folders(iso7z), folders(source));
        EXPECT_EQ(extractWithXorriso(image, dir("xorriso")), iso7z);
        const auto listed = listWithIsoinfo(image, false);
        EXPECT_EQ(listed.size(), source.size());
        const std::regex valid("^(/[A-Za-z0-9_-]{1,31})*/([A-Za-z0-9_-]{1,31}/|[A-Za-z0-9_-]{0,30}\\.[A-Za-z0-9_-]{0,10};1)$");
        for (const auto &name : listed)
            EXPECT_TRUE(std::regex_match(name, valid)) << name;
    }
    if (c.fileSystems & 4) {
        const imagetest::ToolRun info = run("udfinfo", {image.string()});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        EXPECT_NE(info.out.find(c.mediaType == 18 ? "udfrev=2.50" : "udfrev=1.02"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("numfiles=" + std::to_string(contents(source).size())), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("numdirs=" + std::to_string(folders(source) + 1)), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("label=Essai de volume"), std::string::npos) << info.out;
        EXPECT_EQ(extractWith7z(image, "udf", dir("7z-udf")), expectedLongNames(source, false));
    }

    // our own reader takes UDF first, then Joliet, then ISO 9660
    unsigned found = 0;
    const Tree own = readWithOwnReader(image, &found);
    EXPECT_EQ(found, unsigned(c.fileSystems == 2 ? 3 : c.fileSystems));
    if (c.fileSystems & 4)
        EXPECT_EQ(own, expectedLongNames(source, false));
    else if (c.fileSystems & 2)
        EXPECT_EQ(own, expectedLongNames(source, true));
    else
        EXPECT_EQ(contents(own), contents(source));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, EveryCombination,
                         testing::Values(Combination{1, 0, "Iso9660"}, Combination{2, 0, "JolietAlone"},
                                         Combination{3, 0, "Iso9660Joliet"}, Combination{4, 0, "Udf102"},
                                         Combination{5, 0, "Iso9660Udf"}, Combination{7, 0, "AllThree"},
                                         Combination{4, 18, "Udf250"}, Combination{7, 18, "AllThreeUdf250"}),
                         [](const testing::TestParamInfo<Combination> &info) { return std::string(info.param.label); });

TEST_F(WriterReadersTest, Level1NamesAreEightDotThreeAndUnique)
{
    const fs::path image = dir("l1.iso");
    buildImage(dir("src"), image, 1, 1, 0, false, true);
    const auto listed = listWithIsoinfo(image, false);
    const std::regex valid("^(/[A-Za-z0-9_-]{1,8})*/([A-Za-z0-9_-]{1,8}/|[A-Za-z0-9_-]{0,8}\\.[A-Za-z0-9_-]{0,3};1)$");
    std::set<std::string> unique(listed.begin(), listed.end());
    EXPECT_EQ(unique.size(), listed.size());
    for (const auto &name : listed)
        EXPECT_TRUE(std::regex_match(name, valid)) << name;
    // isoinfo extracts a file by its ISO 9660 name
    const imagetest::ToolRun a = run("isoinfo", {"-i", image.string(), "-x", "/A.TXT;1"});
    EXPECT_EQ(a.out, "hello\n");
}
