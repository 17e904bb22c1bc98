/*
 * Checks the starting values of the shared state and of the record types, and that a Fichier
 * returns what was stored in it.
 */
#include "common/Dec.h"
#include "common/Fichier.h"
#include "common/IMAPI_2.h"

#include <gtest/gtest.h>

using namespace common;

TEST(Dec, StateStartsEmpty)
{
    // These are shared by the whole process, so the checks hold only while nothing that ran
    // earlier has set them.
    EXPECT_TRUE(Dec::FreeSpaceOnMedia.isEmpty());
    EXPECT_EQ(Dec::MediaType, 0);
    EXPECT_EQ(Dec::MediaCapacity, 0);
    EXPECT_FALSE(Dec::CancelRequested);
    EXPECT_FALSE(Dec::BurnSucceeded);
    EXPECT_TRUE(Dec::FixedDrives.isEmpty());
    EXPECT_TRUE(Dec::FolderToBurn.isEmpty());
    EXPECT_EQ(Dec::SysImageList, nullptr);
    EXPECT_TRUE(IMAPI_2::Recorders.empty());
}

TEST(Dec, RecorderRowsStartEmpty)
{
    // Default-constructed on the stack, so a number without an initializer of its own could hold
    // any value here.
    const RecorderInfo row;
    EXPECT_TRUE(row.UniqueId.isEmpty());
    EXPECT_EQ(row.MediaBits, 0);
    EXPECT_TRUE(row.MediaNames.isEmpty());
    const WriteSpeedEntry speed;
    EXPECT_TRUE(speed.SectorsPerSecond.isEmpty());
    EXPECT_TRUE(speed.Factor.isEmpty());
}

TEST(Fichier, PropertiesReadBackWhatWasSet)
{
    Fichier entry;
    EXPECT_EQ(entry.Size(), 0);
    EXPECT_FALSE(entry.IsDirectory());
    entry.setNom(QStringLiteral("été.txt"));
    entry.setSize(2000);
    entry.setTaille(QStringLiteral("2 Ko"));
    entry.setIsDirectory(true);
    entry.setOrigine(QStringLiteral("/home/u/été.txt"));
    entry.setIso(QStringLiteral("/été.txt"));
    // Read back only after all the setters have run, so one that overwrote another's field would
    // show. Size and Taille are set separately, and the accented names must survive unchanged.
    EXPECT_EQ(entry.Nom(), QStringLiteral("été.txt"));
    EXPECT_EQ(entry.Size(), 2000);
    EXPECT_EQ(entry.Taille(), QStringLiteral("2 Ko"));
    EXPECT_TRUE(entry.IsDirectory());
    EXPECT_EQ(entry.Origine(), QStringLiteral("/home/u/été.txt"));
    EXPECT_EQ(entry.Iso(), QStringLiteral("/été.txt"));
}
