// Mapping of names to each file system's rules, and collisions made unique.
#include "platform/fsimage/Names.h"

#include <gtest/gtest.h>

using namespace fsimage;

namespace {

std::vector<std::unique_ptr<Node>> nodes(const std::vector<std::pair<std::string, bool>> &names)
{
    std::vector<std::unique_ptr<Node>> out;
    for (const auto &[name, directory] : names) {
        out.push_back(std::make_unique<Node>());
        out.back()->name = name;
        out.back()->directory = directory;
    }
    return out;
}

std::vector<const Node *> raw(const std::vector<std::unique_ptr<Node>> &owned)
{
    std::vector<const Node *> out;
    for (const auto &n : owned)
        out.push_back(n.get());
    return out;
}

std::string utf8(const std::u16string &s) { return names::toUtf8(s); }

} // namespace

TEST(Names, Iso9660IdentifiersByLevelAndCharacterSet)
{
    struct Case {
        std::string name;
        bool directory;
        int level;
        bool restricted;
        std::string expected;
    };
    const Case cases[] = {
        {"Résumé.txt", false, 1, true, "RESUME.TXT;1"},
        {"Résumé.txt", false, 2, false, "Resume.txt;1"},
        {"archive.tar.gz", false, 2, true, "ARCHIVE_TAR.GZ;1"},
        {".bashrc", false, 1, true, "_BASHRC.;1"},
        {"README", false, 2, true, "README.;1"},
        {"a very long file name.document", false, 1, true, "A_VERY_L.DOC;1"},
        {"Dossier.photos", true, 2, true, "DOSSIER_PHOTOS"},
        {"my-folder name that is longer than thirty one", true, 2, false, "my-folder_name_that_is_longer_t"},
        {"日本語.txt", false, 2, true, "___.TXT;1"},
        {std::string("bad\xff.txt"), false, 2, true, "BAD_FF.TXT;1"},
    };
    for (const Case &c : cases) {
        const auto owned = nodes({{c.name, c.directory}});
        EXPECT_EQ(names::isoIdentifiers(raw(owned), {c.level, c.restricted}).at(0), c.expected) << c.name;
    }
}

TEST(Names, CollisionsAreMadeUniqueWithinTheLimits)
{
    const auto owned = nodes({{"a.txt", false}, {"A.TXT", false}, {"à.txt", false}, {"A", true}, {"a", true}});
    // given out in byte order of the original names: "A.TXT" before "a.txt"
    EXPECT_EQ(names::isoIdentifiers(raw(owned), {1, true}),
              (std::vector<std::string>{"A_1.TXT;1", "A.TXT;1", "A_2.TXT;1", "A", "A_1"}));
    const auto eight = nodes({{"longname1.txt", false}, {"longname2.txt", false}});
    EXPECT_EQ(names::isoIdentifiers(raw(eight), {1, true}), (std::vector<std::string>{"LONGNAME.TXT;1", "LONGNA_1.TXT;1"}));

    const auto joliet = nodes({{"what?.txt", false}, {"what*.txt", false}, {"sun:moon", true}});
    const auto j = names::jolietIdentifiers(raw(joliet));
    EXPECT_EQ(utf8(j[0]), "what_~1.txt");
    EXPECT_EQ(utf8(j[1]), "what_.txt");
    EXPECT_EQ(utf8(j[2]), "sun_moon");
}

TEST(Names, UdfKeepsNamesUpToItsByteLimit)
{
    const std::string narrow(254, 'x'), wide = std::string(200, 'y') + "€";
    const auto owned = nodes({{narrow + "z", false}, {wide, false}, {"back\\slash", false}});
    const auto u = names::udfIdentifiers(raw(owned));
    EXPECT_EQ(u[0].size(), 254u);               // 8 bits a character
    EXPECT_EQ(u[1].size(), 127u);               // 16 bits a character
    EXPECT_EQ(utf8(u[2]), "back\\slash");       // an ordinary character here
    EXPECT_EQ(utf8(names::toUtf16(names::decode(std::string("\xc3\x28")))), "%C3(");
}
