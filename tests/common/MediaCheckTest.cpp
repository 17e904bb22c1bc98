#include "EmulationFixture.h"

#include "common/IMAPI_2.h"
#include "common/MediaCheck.h"
#include "common/RecorderEnumeration.h"

#include "platform/imaging/FileSystemImage.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

#include <QFileInfo>

using namespace common;
using discmaster_testing::EmulationFixture;
using platform::runtime::Variant;
namespace rt = platform::runtime;

namespace {

const QString NotSupported = QStringLiteral("Le graveur est vide ou le média n'est pas supporté : erreur ");

class MediaCheck : public EmulationFixture {
protected:
    MediaCheck() { rt::App::setTitle(QStringLiteral("Dunmarel")); }
    ~MediaCheck() override
    {
        IMAPI_2::Recorders.clear();
        IMAPI_2::DiscFormatData.reset();
        rt::App::setTitle({});
    }

    // Makes the recorders, enumerates them, and checks row `row` as the burn does.
    QString check(int row = 0, bool askInsert = false, bool allowRetry = true)
    {
        EnumerateRecorders();
        const double started = seconds();
        const QString result = CheckRecorderAndMedia(IMAPI_2::Recorders[size_t(row)], speeds, askInsert, &freeBytes,
                                                     &sessionImported, &mediaBlank, allowRetry);
        waited = seconds() - started;
        return result;
    }

    double seconds() const { return double(clock.now().toMSecsSinceEpoch()) / 1000; }

    // The waits of five seconds that `waited` holds (the messages let run add a little).
    int pauses() const { return int(waited / 5); }

    static double freeBytesOf(int32_t mediaType)
    {
        platform::imaging::FileSystemImage image;
        image.chooseImageDefaultsForMediaType(mediaType);
        return double(image.freeMediaBlocks()) * 2048;
    }

    std::vector<WriteSpeedEntry> speeds;
    Variant freeBytes;
    bool sessionImported = false;
    bool mediaBlank = false;
    double waited = 0;
};

TEST_F(MediaCheck, AMarkedRowIsRefusedWithoutTouchingAnything)
{
    make(QStringLiteral("a fail-init"));
    rt::Screen::setMousePointer(rt::Screen::Default);
    speeds.resize(2);
    sessionImported = mediaBlank = true;
    EXPECT_EQ(check(), QStringLiteral("Ce lecteur est indisponible ou n'est pas un graveur."));
    EXPECT_EQ(rt::Screen::mousePointer(), rt::Screen::Default);
    EXPECT_EQ(speeds.size(), 2u);
    EXPECT_TRUE(freeBytes.isEmpty());
    EXPECT_TRUE(sessionImported && mediaBlank);
    EXPECT_EQ(IMAPI_2::DiscFormatData, nullptr);
    EXPECT_EQ(waited, 0);
}

TEST_F(MediaCheck, ABlankDvdWithTwoSpeeds)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R medium-speeds=2770,5540"));
    sessionImported = true;
    EXPECT_EQ(check(), QStringLiteral("    DVD+R"));
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds[0].SectorsPerSecond, Variant(5540)); // fastest first
    EXPECT_EQ(speeds[0].Factor, Variant(int16_t(8)));
    EXPECT_EQ(speeds[1].SectorsPerSecond, Variant(2770));
    EXPECT_EQ(speeds[1].Factor, Variant(int16_t(4)));
    EXPECT_TRUE(mediaBlank);
    EXPECT_TRUE(sessionImported); // left as the caller set it
    EXPECT_EQ(freeBytes.toDouble(), freeBytesOf(platform::discmaster::MediaDvdPlusR));
    EXPECT_GT(freeBytes.toDouble(), 4e9);
    EXPECT_EQ(rt::Screen::mousePointer(), rt::Screen::Arrow);
    EXPECT_EQ(pauses(), 0);
    ASSERT_NE(IMAPI_2::DiscFormatData, nullptr); // kept until the next check
    EXPECT_EQ(IMAPI_2::DiscFormatData->CurrentPhysicalMediaType(), platform::discmaster::MediaDvdPlusR);
}

// The speed walk of the burn relies on the fastest speed coming first, whatever order the medium reports.
TEST_F(MediaCheck, SpeedsComeFastestFirstInEveryOrderOfTheDescription)
{
    for (const char *order : {"2700,5400,10800", "10800,2700,5400", "5400,10800,2700,5400"}) {
        SCOPED_TRACE(order);
        make(QStringLiteral("r profiles=DVD+R medium=DVD+R medium-speeds=") + QString::fromLatin1(order));
        speeds.clear();
        EXPECT_EQ(check(), QStringLiteral("    DVD+R"));
        std::vector<int16_t> factors;
        for (const WriteSpeedEntry &entry : speeds)
            factors.push_back(entry.Factor.toInteger());
        EXPECT_EQ(factors, (std::vector<int16_t>{16, 8, 4}));
    }
}

TEST_F(MediaCheck, OneSpeedGivesOneFilledEntry)
{
    make(QStringLiteral("r profiles=CD-R medium=CD-R medium-speeds=3600"));
    EXPECT_EQ(check(), QStringLiteral("    CD-R"));
    ASSERT_EQ(speeds.size(), 1u);
    EXPECT_EQ(speeds[0].Factor, Variant(int16_t(41)));
}

TEST_F(MediaCheck, TheInsertPromptCancelledLeavesTheOutputsAlone)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R"));
    responder.answerMessage(rt::vbCancel, QStringLiteral("Merci de mettre un CD"));
    speeds.resize(3);
    sessionImported = true;
    EXPECT_EQ(check(0, true), QString());
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].prompt, QStringLiteral("Merci de mettre un CD dans le lecteur puis cliquer sur Ok"));
    EXPECT_EQ(responder.messages()[0].style, rt::vbOKCancel | rt::vbInformation);
    EXPECT_EQ(responder.messages()[0].title, QStringLiteral("Dunmarel"));
    EXPECT_EQ(speeds.size(), 3u);
    EXPECT_TRUE(freeBytes.isEmpty());
    EXPECT_TRUE(sessionImported);
    EXPECT_FALSE(mediaBlank);
    EXPECT_EQ(IMAPI_2::DiscFormatData->IsCurrentMediaSupported(*IMAPI_2::DiscFormatData->Recorder()), false); // tray open
}

TEST_F(MediaCheck, TheInsertPromptSwapsTheDisc)
{
    make(QStringLiteral("r profiles=CD-R,DVD+R medium=CD-R state=closed then medium=DVD+R"));
    responder.answerMessage(rt::vbOK, QStringLiteral("Merci de mettre un CD"));
    EXPECT_EQ(check(0, true), QStringLiteral("    DVD+R"));
    EXPECT_TRUE(mediaBlank);
}

TEST_F(MediaCheck, AFailingTrayIsClosedOnceMoreAndTheCheckGoesOn)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R fault=EjectMedia:fail:0xC0AA0207"));
    responder.answerMessage(rt::vbOK);
    EXPECT_EQ(check(0, true), QStringLiteral("    DVD+R"));
}

TEST_F(MediaCheck, AMediumSupportedAtTheThirdTryCostsTwoWaits)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R fault=IsCurrentMediaSupported:unsupported:2"));
    EXPECT_EQ(check(), QStringLiteral("    DVD+R"));
    EXPECT_EQ(pauses(), 2);
}

TEST_F(MediaCheck, UnsupportedRecorderAndMediumCostSixWaitsEach)
{
    make(QStringLiteral("a profiles=CD-ROM"));
    make(QStringLiteral("b profiles=CD-R medium=DVD+R"));
    EXPECT_EQ(check(0), QStringLiteral("Ce graveur n'est pas supporté"));
    EXPECT_EQ(pauses(), 6);
    EXPECT_EQ(rt::Screen::mousePointer(), rt::Screen::Arrow);
    EXPECT_EQ(check(1), QStringLiteral("Le graveur est vide ou le média ne peut être gravé"));
    EXPECT_EQ(pauses(), 6);
    EXPECT_TRUE(freeBytes.isEmpty());
}

TEST_F(MediaCheck, TheRetryBudgetRunsOutWithTheMessageOfTheCode)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R fault=CurrentPhysicalMediaType:fail:0xC0AA0202:7"));
    EXPECT_EQ(check(), NotSupported + QStringLiteral("There is no media in the device."));
    EXPECT_EQ(pauses(), 6);
    EXPECT_EQ(rt::Screen::mousePointer(), rt::Screen::Arrow);
}

TEST_F(MediaCheck, TheRetryCounterIsSharedBetweenSteps)
{
    // Three failures of one step and three of the next use up the budget; the seventh ends the check.
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R fault=CurrentMediaStatus:fail:0xC0AA0205:3 "
                        "fault=CurrentPhysicalMediaType:fail:0xC0AA0205:4"));
    EXPECT_EQ(check(), NotSupported + QStringLiteral("The drive reported that it is in the process of becoming ready. "
                                                     "Please try the request again later."));
    EXPECT_EQ(pauses(), 6);
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R fault=CurrentMediaStatus:fail:0xC0AA0205:3 "
                        "fault=CurrentPhysicalMediaType:fail:0xC0AA0205:3"));
    EXPECT_EQ(check(), QStringLiteral("    DVD+R"));
}

TEST_F(MediaCheck, NoWriteSpeedFailsAfterTheRetries)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R medium-speeds=,"));
    EXPECT_EQ(check(), NotSupported + QStringLiteral("Une erreur s'est produite: erreur  9"));
    EXPECT_EQ(pauses(), 6);
}

TEST_F(MediaCheck, MediumTypeZeroSkipsTheImageSteps)
{
    make(QStringLiteral("r profiles=DVD+R medium=0 medium-speeds=2770 fault=IsCurrentMediaSupported:supported:1"));
    mediaBlank = true;
    EXPECT_EQ(check(), QStringLiteral("    Lecteur vide ou type de disque non supporté."));
    EXPECT_TRUE(freeBytes.isEmpty());
    EXPECT_TRUE(mediaBlank);
    EXPECT_EQ(speeds.size(), 1u);
}

TEST_F(MediaCheck, WithoutFreeBytesTheImageStepsAreSkipped)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R"));
    EnumerateRecorders();
    bool blank = false;
    EXPECT_EQ(CheckRecorderAndMedia(IMAPI_2::Recorders[0], speeds, false, nullptr, nullptr, &blank, true),
              QStringLiteral("    DVD+R"));
    EXPECT_FALSE(blank);
}

TEST_F(MediaCheck, AFailedImportEndsAtOnceWithoutRetries)
{
    writeFile(QStringLiteral("garbage.bin"), QByteArray(64 * 2048, 'g'));
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R data=") + scratch(QStringLiteral("garbage.bin")));
    mediaBlank = true;
    const QString result = check(0, false, false);
    EXPECT_TRUE(result.startsWith(NotSupported)) << qPrintable(result);
    EXPECT_EQ(pauses(), 0);
    EXPECT_FALSE(mediaBlank);
    EXPECT_TRUE(freeBytes.isEmpty());

    EXPECT_EQ(check(0, false, true), result); // with retries: the same end, six waits later
    EXPECT_EQ(pauses(), 6);
}

TEST_F(MediaCheck, AnAppendableDiscIsImported)
{
    writeFile(QStringLiteral("first/ancien.txt"), "ancien\n");
    writeFile(QStringLiteral("first/Dossier/photo.jpg"), QByteArray(50000, 'j'));
    const QString iso = scratch(QStringLiteral("first.iso"));
    ASSERT_EQ(run(QStringLiteral("genisoimage"), {"-quiet", "-J", "-R", "-V", "PREMIER", "-o", iso, scratch(QStringLiteral("first"))}), 0);
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R data=") + iso);
    const int64_t used = (QFileInfo(iso).size() + 2047) / 2048;
    mediaBlank = true;
    EXPECT_EQ(check(), QStringLiteral("    DVD+R"));
    EXPECT_FALSE(mediaBlank);
    EXPECT_TRUE(sessionImported);
    EXPECT_EQ(freeBytes.toDouble(), double(2295104 - used) * 2048);
    EXPECT_EQ(pauses(), 0);
}

TEST_F(MediaCheck, AClosedDiscCannotBeContinued)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R state=closed used=5000"));
    sessionImported = true;
    EXPECT_EQ(check(), QStringLiteral("    DVD+R"));
    EXPECT_FALSE(mediaBlank);
    EXPECT_FALSE(sessionImported);
}

TEST(SpeedFactor, DivisorByMediumNameAndRoundingToEven)
{
    struct Case {
        int32_t speed;
        const char *name;
        int16_t factor;
    };
    for (const Case c : {Case{3600, "    CD-R", 41}, {88, "    CD-RW", 1}, {132, "    CD-R", 2}, {396, "    CD-R", 4},
                         {2770, "    DVD+R", 4}, {5540, "    DVD+R", 8}, {3600, "    Blue-Ray Disc R", 0},
                         {3600, "    Blue-Ray Disc RW", 0}, {36000, "    Blue-Ray BD-rom", 2},
                         {54000, "    Blue-Ray BD-rom", 3}, {1350, "    DVD-ROM", 2}, {1000, "", 0}})
        EXPECT_EQ(SpeedFactor(c.speed, QString::fromUtf8(c.name)), c.factor) << c.speed << c.name;
}

} // namespace
