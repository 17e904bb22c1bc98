#include "EmulationFixture.h"

#include "common/IMAPI_2.h"
#include "common/RecorderEnumeration.h"

#include "platform/runtime/Error.h"

#include <QDir>

using namespace common;
using discmaster_testing::EmulationFixture;
using platform::runtime::Variant;

namespace {

class RecorderEnumeration : public EmulationFixture {
protected:
    ~RecorderEnumeration() override { IMAPI_2::Recorders.clear(); }
};

TEST_F(RecorderEnumeration, NoRecorderLeavesTheSpareRowOnly)
{
    EXPECT_EQ(EnumerateRecorders(), 0);
    ASSERT_EQ(IMAPI_2::Recorders.size(), 1u);
    EXPECT_TRUE(IMAPI_2::Recorders[0].UniqueId.isEmpty());
    EXPECT_EQ(IMAPI_2::DiscMaster, nullptr);
    EXPECT_EQ(IMAPI_2::DiscRecorder, nullptr);
}

// A row's recorder is the one of its identifier, wherever the recorders lie by now.
TEST_F(RecorderEnumeration, ARowOpensItsOwnRecorderOrNone)
{
    make(QStringLiteral("b vendor=BEE"));
    make(QStringLiteral("c vendor=CEE"));
    make(QStringLiteral("d fail-init"));
    ASSERT_EQ(EnumerateRecorders(), 3);
    make(QStringLiteral("a vendor=AYE")); // plugged in after the enumeration, listed first
    EXPECT_EQ(OpenRecorder(1)->VendorId(), QStringLiteral("CEE"));
    EXPECT_EQ(IMAPI_2::DiscMaster->Count(), 4);
    const auto refusal = [](int32_t row) {
        try {
            OpenRecorder(row);
        } catch (const platform::runtime::Error &error) {
            return std::make_pair(error.number(), error.description());
        }
        return std::make_pair(0, QString());
    };
    const auto unavailable = std::make_pair(platform::discmaster::E_INVALIDARG, UnavailableRecorderText);
    EXPECT_EQ(refusal(2), unavailable); // a row marked at the enumeration
    EXPECT_EQ(refusal(3), unavailable); // the spare row has no recorder either
    EXPECT_EQ(refusal(4).first, platform::runtime::SubscriptOutOfRange);
    EXPECT_EQ(refusal(-1).first, platform::runtime::SubscriptOutOfRange);
    ASSERT_TRUE(QDir(folder(QStringLiteral("c"))).removeRecursively());
    EXPECT_EQ(refusal(1), unavailable);
    EXPECT_EQ(OpenRecorder(0)->VendorId(), QStringLiteral("BEE"));
    IMAPI_2::DiscMaster.reset();
}

TEST_F(RecorderEnumeration, AFailedRecorderKeepsItsMarkedRow)
{
    make(QStringLiteral("a fail-init"));
    make(QStringLiteral("b vendor=ACME product=Burner revision=1.02 volume=Disque paths=/media/x,/media/cdrom "
                        "load=no legacy=4 profiles=CD-R,CD-RW"));
    writeFile(QStringLiteral("recorders/c/recorder.json"), "not json");
    make(QStringLiteral("d vendor=HALF revision=9.9 fault=VolumePathNames:fail:0xC0AA0205"));
    ASSERT_EQ(EnumerateRecorders(), 4);
    const RecorderTable &rows = IMAPI_2::Recorders;
    ASSERT_EQ(rows.size(), 5u);
    for (size_t failed : {0u, 2u}) {
        EXPECT_EQ(rows[failed].UniqueId, QStringLiteral("@@@@@@@@@@")) << failed;
        EXPECT_EQ(rows[failed].VendorId, QStringLiteral("Lecteur CD-Rom"));
        EXPECT_EQ(rows[failed].ProductId, QStringLiteral("- non disponible actuellement -"));
        EXPECT_EQ(rows[failed].CanLoadMedia, QStringLiteral("False"));
    }
    const RecorderInfo &b = rows[1];
    EXPECT_EQ(b.UniqueId, QStringLiteral("emulated:b"));
    EXPECT_EQ(b.VendorId, QStringLiteral("ACME"));
    EXPECT_EQ(b.ProductId, QStringLiteral("Burner"));
    EXPECT_EQ(b.ProductRevision, QStringLiteral("1.02"));
    EXPECT_EQ(b.VolumeName, QStringLiteral("Disque"));
    EXPECT_EQ(b.CanLoadMedia, QStringLiteral("False"));
    EXPECT_EQ(b.LegacyDeviceNumber, QStringLiteral("4"));
    EXPECT_EQ(b.VolumePath, QStringLiteral("/media/cdrom")); // the last path wins
    EXPECT_EQ(b.MediaBits, 0x03);
    EXPECT_EQ(b.MediaNames, QStringLiteral("CD-R;CD-RW;"));
    // Failing half-way keeps what was read before the failure.
    EXPECT_EQ(rows[3].UniqueId, QStringLiteral("emulated:d@@@@@@@@@@"));
    EXPECT_EQ(rows[3].ProductRevision, QStringLiteral("9.9"));
    EXPECT_EQ(rows[3].VendorId, QStringLiteral("Lecteur CD-Rom"));
    EXPECT_EQ(rows[3].LegacyDeviceNumber, QStringLiteral("0"));
    EXPECT_EQ(rows[3].MediaBits, 0);
    EXPECT_TRUE(rows[4].UniqueId.isEmpty());
    EXPECT_EQ(IMAPI_2::DiscMaster, nullptr);
    EXPECT_EQ(IMAPI_2::DiscRecorder, nullptr);
}

TEST_F(RecorderEnumeration, ASecondEnumerationStartsAfresh)
{
    make(QStringLiteral("a"));
    make(QStringLiteral("b"));
    ASSERT_EQ(EnumerateRecorders(), 2);
    QDir(folder(QStringLiteral("a"))).removeRecursively();
    ASSERT_EQ(EnumerateRecorders(), 1);
    ASSERT_EQ(IMAPI_2::Recorders.size(), 2u);
    EXPECT_EQ(IMAPI_2::Recorders[0].UniqueId, QStringLiteral("emulated:b"));
    EXPECT_TRUE(IMAPI_2::Recorders[1].UniqueId.isEmpty());
}

TEST_F(RecorderEnumeration, ProfilesGiveBitsAndNamesInTheOrderMet)
{
    make(QStringLiteral("r profiles=9,10,27,26,17"));
    ASSERT_EQ(EnumerateRecorders(), 1);
    EXPECT_EQ(IMAPI_2::Recorders[0].MediaBits, 0x17);
    EXPECT_EQ(IMAPI_2::Recorders[0].MediaNames, QStringLiteral("CD-R;CD-RW;DVD+R;DVD+RW;DVD-R;"));
}

TEST(RecorderProfiles, BitsOfEveryProfile)
{
    struct Case {
        int32_t profile;
        int32_t bits;
    };
    for (const Case c : {Case{9, 0x01}, {10, 0x02}, {17, 0x04}, {18, 0x10}, {19, 0x10}, {20, 0x10}, {21, 0x08},
                         {22, 0x08}, {27, 0x04}, {26, 0x10}, {42, 0x10}, {43, 0x08}, {65, 0x60}, {66, 0x60},
                         {67, 0xC0}, {8, 0}, {64, 0}, {0, 0}}) {
        EXPECT_EQ(ProfileMediaBits(0, c.profile), c.bits) << c.profile;
        EXPECT_EQ(ProfileMediaBits(0x100, c.profile), 0x100 | c.bits) << c.profile;
    }
}

TEST(RecorderProfiles, NamesAreAddedOnce)
{
    EXPECT_EQ(AddProfileName(AddProfileName(QString(), 19), 20), QStringLiteral("DVD-RW;"));
    EXPECT_EQ(AddProfileName(QStringLiteral("CD-R;"), 8), QStringLiteral("CD-R;"));
    struct Case {
        int32_t profile;
        const char *name;
    };
    for (const Case c : {Case{9, "CD-R;"}, {10, "CD-RW;"}, {17, "DVD-R;"}, {18, "DVD-RAM;"}, {21, "DVD-R DL;"},
                         {22, "DVD-R DL;"}, {27, "DVD+R;"}, {26, "DVD+RW;"}, {42, "DVD+RW;"}, {43, "DVD+R DL;"},
                         {65, "BD-R;"}, {66, "BD-R;"}, {67, "BD-RW;"}})
        EXPECT_EQ(AddProfileName(QStringLiteral("x;"), c.profile), QStringLiteral("x;") + QLatin1String(c.name)) << c.profile;
}

TEST(RecorderProfiles, MediaTypeNames)
{
    const std::vector<std::pair<int, QString>> names = {
        {0, "    Lecteur vide ou type de disque non supporté."}, {1, "    CD-ROM"}, {2, "    CD-R"},
        {3, "    CD-RW"}, {4, "    DVD-ROM"}, {5, "    DVD-RAM"}, {6, "    DVD+R"}, {7, "    DVD+RW"},
        {8, "    DVD+R Dual Layer"}, {9, "    DVD-R"}, {10, "    DVD-RW"}, {11, "    DVD-R Dual Layer"},
        {13, "    DVD-RW Dual Layer"}, {17, "    Blue-Ray BD-rom"}, {18, "    Blue-Ray Disc R"},
        {19, "    Blue-Ray Disc RW"}};
    for (const auto &[type, name] : names)
        EXPECT_EQ(MediaTypeText(type), name) << type;
    for (int type : {12, 14, 15, 16, 20, 99, -1})
        EXPECT_EQ(MediaTypeText(type), QString()) << type;
}

} // namespace
