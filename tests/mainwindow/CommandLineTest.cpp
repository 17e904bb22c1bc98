#include "mainwindow/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using mainwindow::parseCommandLine;

namespace {

struct Case {
    std::vector<const char *> arguments;
    const char *folder, *discName;
};

class CommandLineTable : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, FolderAndDiscName)
{
    const Case &c = GetParam();
    QStringList arguments;
    for (const char *argument : c.arguments)
        arguments << QString::fromUtf8(argument);
    const auto parsed = parseCommandLine(arguments);
    EXPECT_EQ(parsed.FolderToBurn, QString::fromUtf8(c.folder));
    EXPECT_EQ(parsed.DiscName, QString::fromUtf8(c.discName));
}

// The arguments as a shell hands them over: a quoted path is one argument.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, CommandLineTable,
    testing::Values(Case{{"/home/ana/Mes photos", "-n", "Vacances", "2024"}, "/home/ana/Mes photos", "Vacances 2024"},
                    Case{{"/data/a", "-N", "Sauvegarde"}, "/data/a", "Sauvegarde"},
                    // "-n" with nothing after it is part of the folder.
                    Case{{"/data/a", "-n"}, "/data/a -n", ""},
                    Case{{"/data/a", "-nx", "b"}, "/data/a -nx b", ""},
                    Case{{"-n", "x"}, "-n x", ""},
                    // A disc name holding " -n " is cut there.
                    Case{{"/data/a", "-n", "un", "-n", "deux"}, "/data/a", "un"},
                    // A path typed without quotes: its words joined by one blank.
                    Case{{"/home/ana/Mes", "photos", "-n", "Nom"}, "/home/ana/Mes photos", "Nom"},
                    Case{{}, "", ""},
                    Case{{"/data/a", "-n", ""}, "/data/a", ""},
                    // One argument reaches the program whole, whatever it holds.
                    Case{{"/data/a|b", "-n", "c|d"}, "/data/a|b", "c|d"},
                    Case{{"/data/a|b"}, "/data/a|b", ""},
                    Case{{"/data/\"guillemets\" é", "-n", "Ça"}, "/data/\"guillemets\" é", "Ça"},
                    Case{{"/data/a -n b"}, "/data/a -n b", ""},
                    Case{{"/data/a -N b", "-n", "x -n y"}, "/data/a -N b", "x -n y"},
                    Case{{"  /data/ a  b  "}, "  /data/ a  b  ", ""},
                    Case{{"-style"}, "-style", ""}));

TEST(CommandLine, ArgumentsAreTakenAfterTheProgramPathAsFileNames)
{
    const char *argv[] = {"/usr/bin/Dunmarel", "/data/\xc3\xa9t\xc3\xa9 a|b", "-n", "Nom"};
    EXPECT_EQ(mainwindow::programArguments(4, argv),
              QStringList({QStringLiteral("/data/été a|b"), QStringLiteral("-n"), QStringLiteral("Nom")}));
    EXPECT_TRUE(mainwindow::programArguments(1, argv).isEmpty());
}

} // namespace
