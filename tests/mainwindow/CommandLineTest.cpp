#include "mainwindow/CommandLine.h"

#include <gtest/gtest.h>

using mainwindow::parseCommandLine;

namespace {

struct Case {
    const char *line, *folder, *discName;
};

class CommandLineTable : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, FolderAndDiscName)
{
    const Case &c = GetParam();
    const auto parsed = parseCommandLine(QString::fromUtf8(c.line));
    EXPECT_EQ(parsed.FolderToBurn, QString::fromUtf8(c.folder));
    EXPECT_EQ(parsed.DiscName, QString::fromUtf8(c.discName));
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, CommandLineTable,
    testing::Values(Case{"\"/home/ana/Mes photos\" -n Vacances 2024", "/home/ana/Mes photos", "Vacances 2024"},
                    Case{"\"/data/a\" -N Sauvegarde", "/data/a", "Sauvegarde"},
                    // "-n" without a blank after it is part of the folder.
                    Case{"\"/data/a\" -n", "/data/a -n", ""},
                    Case{"/data/a -nx b", "/data/a -nx b", ""},
                    // A disc name holding " -n " is cut there.
                    Case{"\"/data/a\" -n un -n deux", "/data/a", "un"},
                    // Blanks after the closing quote stay.
                    Case{"\"/data/a\"  ", "/data/a  ", ""},
                    Case{"", "", ""},
                    Case{"\"/data/é \"\"x\" -n Ça", "/data/é x", "Ça"}));

TEST(CommandLine, ArgumentsAreJoinedByOneBlank)
{
    EXPECT_EQ(mainwindow::joinArguments({QStringLiteral("/data/a b"), QStringLiteral("-n"), QStringLiteral("Nom")}),
              QStringLiteral("/data/a b -n Nom"));
}

} // namespace
