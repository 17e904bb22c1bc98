#include "platform/shell/StringTables.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::shell;

namespace {

class StringTablesTest : public testing::Test {
protected:
    StringTablesTest()
    {
        installStringTable(QStringLiteral("shell32.dll"),
                           {{38313, QStringLiteral("&Ajouter...")}, {1, QString()}, {2, QStringLiteral("Éléments")}});
    }
    ~StringTablesTest() override
    {
        removeStringTable(QStringLiteral("shell32.dll"));
        EXPECT_EQ(loadedLibraries(), 0u);
    }

    // The string as a caller reads it with a buffer of `maximum` characters, and how many came.
    static std::pair<QString, int32_t> read(HMODULE library, uint32_t id, int32_t maximum)
    {
        std::vector<QChar> buffer(size_t(std::max(maximum, 1)), QChar(u'#'));
        const int32_t copied = LoadString(library, id, buffer.data(), maximum);
        QString text;
        for (QChar c : buffer) {
            if (c.isNull())
                break;
            text += c;
        }
        return {text, copied};
    }
};

TEST_F(StringTablesTest, StringsByNumberThroughOneHandle)
{
    const HMODULE library = LoadLibraryEx(QStringLiteral("SHELL32.dll"), LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, 0) << "names are found whatever their letter case";
    EXPECT_EQ(loadedLibraries(), 1u);
    const struct {
        uint32_t id;
        int32_t maximum;
        QString text;
        int32_t copied;
    } cases[] = {
        {38313, 100, QStringLiteral("&Ajouter..."), 11},
        {38313, 5, QStringLiteral("&Ajo"), 4},
        {2, 100, QStringLiteral("Éléments"), 8},
        {1, 100, QString(), 0},
        {3, 100, QString(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(read(library, c.id, c.maximum), std::make_pair(c.text, c.copied));
    }
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_FALSE(FreeLibrary(library)) << "a handle is freed once";
    EXPECT_EQ(read(library, 38313, 100).second, 0) << "a freed handle reads nothing";
}

TEST_F(StringTablesTest, UnknownLibrariesAndLoadsThatWouldRunCode)
{
    EXPECT_EQ(LoadLibraryEx(QStringLiteral("comdlg32.dll"), LOAD_LIBRARY_AS_DATAFILE), 0);
    EXPECT_EQ(GetLastError(), 2);
    EXPECT_EQ(LoadLibraryEx(QStringLiteral("shell32.dll"), 0), 0) << "only loaded as data";
    EXPECT_EQ(read(0, 38313, 100).second, 0);
}

} // namespace
