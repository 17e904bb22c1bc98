#include "EmulationFixture.h"

#include "platform/imaging/FileSystemImage.h"


#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gmock/gmock.h>

using namespace platform::discmaster;
namespace imaging = platform::imaging;
using discmaster_testing::EmulationFixture;
using testing::ElementsAre;

namespace {

class DiscMaster : public EmulationFixture {
protected:
    // A data writer on recorder `index`, with the client name the programs give.
    std::unique_ptr<MsftDiscFormat2Data> writerAt(int index)
    {
        auto writer = std::make_unique<MsftDiscFormat2Data>();
        writer->setRecorder(recorderAt(index));
        writer->setClientName(QStringLiteral("Kalvenor"));
        return writer;
    }

    // An ISO 9660 image made by genisoimage from a small tree; returns its path.
    QString makeIso(const QString &name, int kilobytes = 600)
    {
        const QString tree = scratch(name + QStringLiteral(".tree"));
        writeFile(name + QStringLiteral(".tree/docs/readme.txt"), "bonjour\n");
        writeFile(name + QStringLiteral(".tree/big.bin"), QByteArray(kilobytes * 1024, 'x'));
        const QString iso = scratch(name + QStringLiteral(".iso"));
        EXPECT_EQ(run(QStringLiteral("genisoimage"), {"-quiet", "-J", "-R", "-V", name, "-o", iso, tree}), 0);
        return iso;
    }

    bool blankOn(int index) { return writerAt(index)->MediaHeuristicallyBlank(); }
};

struct Recorded {
    std::vector<int32_t> actions;
    std::vector<DataWriterProgress> writing;
};

Recorded recordUpdates(MsftDiscFormat2Data &writer, std::function<void(const DataWriterProgress &)> also = {})
{
    Recorded recorded;
    QObject::connect(&writer, &MsftDiscFormat2Data::Update, [&recorded, &writer, also](QObject *object, const DataWriterProgress &p) {
        EXPECT_EQ(object, &writer);
        if (recorded.actions.empty() || recorded.actions.back() != p.CurrentAction)
            recorded.actions.push_back(p.CurrentAction);
        if (p.CurrentAction == WritingData)
            recorded.writing.push_back(p);
        if (also)
            also(p);
    });
    return recorded;
}

TEST_F(DiscMaster, ListsRecordersInTheOrderOfTheirFolders)
{
    make(QStringLiteral("b-second"));
    make(QStringLiteral("a-first"));
    MsftDiscMaster2 master;
    ASSERT_EQ(master.Count(), 2);
    EXPECT_EQ(master.Item(0), QStringLiteral("emulated:a-first"));
    EXPECT_EQ(master.Item(1), QStringLiteral("emulated:b-second"));
    EXPECT_EQ(errorOf([&] { master.Item(2); }), E_INVALIDARG);
    EXPECT_EQ(errorOf([&] { master.Item(-1); }), E_INVALIDARG);
}

TEST_F(DiscMaster, WithoutAnEmulationFolderThereIsNoRecorder)
{
    qunsetenv("DISCMASTER_EMULATION");
    EXPECT_EQ(MsftDiscMaster2().Count(), 0);
}

TEST_F(DiscMaster, RecorderReportsItsDescription)
{
    make(QStringLiteral("r vendor=ACME product=Burner-9 revision=2.10 volume=DVD paths=/media/a,/media/b load=no "
                        "legacy=3 profiles=CD-R,DVD+R,67"));
    const auto recorder = recorderAt(0);
    EXPECT_EQ(recorder->ActiveDiscRecorder(), QStringLiteral("emulated:r"));
    EXPECT_EQ(recorder->VendorId(), QStringLiteral("ACME"));
    EXPECT_EQ(recorder->ProductId(), QStringLiteral("Burner-9"));
    EXPECT_EQ(recorder->ProductRevision(), QStringLiteral("2.10"));
    EXPECT_EQ(recorder->VolumeName(), QStringLiteral("DVD"));
    EXPECT_EQ(recorder->VolumePathNames(), QStringList({"/media/a", "/media/b"}));
    EXPECT_FALSE(recorder->DeviceCanLoadMedia());
    EXPECT_EQ(recorder->LegacyDeviceNumber(), 3);
    EXPECT_THAT(recorder->SupportedProfiles(), ElementsAre(9, 27, 67));
    EXPECT_EQ(errorOf([&] { recorder->CloseTray(); }), E_NOTIMPL);
}

TEST_F(DiscMaster, BrokenDescriptionsFailTheirRecorderOnly)
{
    make(QStringLiteral("a-good"));
    QDir().mkpath(folder(QStringLiteral("b-missing")));
    writeFile(QStringLiteral("recorders/c-corrupt/recorder.json"), "{ \"vendorId\": ");
    make(QStringLiteral("d-fails fail-init=0xC0AA0205"));
    make(QStringLiteral("e-bad-state"));
    writeFile(QStringLiteral("recorders/e-bad-state/state.json"), "[1, 2");

    MsftDiscMaster2 master;
    ASSERT_EQ(master.Count(), 5);
    for (int i : {1, 2}) {
        MsftDiscRecorder2 recorder;
        try {
            recorder.InitializeDiscRecorder(master.Item(i));
            ADD_FAILURE() << "recorder " << i << " initialised";
        } catch (const platform::runtime::Error &error) {
            EXPECT_EQ(error.number(), E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE);
            EXPECT_TRUE(error.description().contains(QStringLiteral("recorder.json"))) << error.what();
        }
        EXPECT_EQ(errorOf([&] { recorder.VendorId(); }), E_IMAPI_RECORDER_REQUIRED);
    }
    EXPECT_EQ(errorOf([&] { recorderAt(3); }), int32_t(0xC0AA0205));
    EXPECT_EQ(errorOf([&] { writerAt(4)->CurrentPhysicalMediaType(); }), E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE);
    EXPECT_EQ(recorderAt(0)->VendorId(), QStringLiteral("EMULATED"));
}

TEST_F(DiscMaster, MediumQuestions)
{
    make(QStringLiteral("0 profiles=CD-R,DVD+R medium=DVD+R medium-speeds=2770,5540,11080 speeds=6000"));
    make(QStringLiteral("1 profiles=CD-R medium=DVD+R"));
    make(QStringLiteral("2 medium=none"));
    make(QStringLiteral("3 profiles=DVD+RW medium=DVD+RW state=closed used=5000"));
    make(QStringLiteral("4 profiles=CD-ROM"));
    const auto writer = writerAt(0);
    EXPECT_TRUE(writer->IsRecorderSupported(*writer->Recorder()));
    EXPECT_TRUE(writer->IsCurrentMediaSupported(*writer->Recorder()));
    EXPECT_TRUE(writer->MediaHeuristicallyBlank());
    EXPECT_EQ(writer->CurrentPhysicalMediaType(), MediaDvdPlusR);
    EXPECT_EQ(writer->CurrentMediaStatus(), MediaStatusBlank);
    EXPECT_THAT(writer->SupportedWriteSpeeds(), ElementsAre(5540, 2770)); // fastest first; the drive stops at 6000
    EXPECT_EQ(writer->ClientName(), QStringLiteral("Kalvenor"));

    EXPECT_FALSE(writerAt(1)->IsCurrentMediaSupported(*writerAt(1)->Recorder()));
    const auto empty = writerAt(2);
    EXPECT_FALSE(empty->IsCurrentMediaSupported(*empty->Recorder()));
    EXPECT_EQ(errorOf([&] { empty->CurrentPhysicalMediaType(); }), E_IMAPI_RECORDER_MEDIA_NO_MEDIA);
    const auto closed = writerAt(3);
    EXPECT_EQ(closed->CurrentMediaStatus(),
              MediaStatusOverwriteOnly | MediaStatusFinalSession | MediaStatusNonEmptySession | MediaStatusFinalized);
    EXPECT_EQ(errorOf([&] { closed->MultisessionInterfaces(); }), E_IMAPI_DF2DATA_INVALID_MEDIA_STATE);
    EXPECT_FALSE(writerAt(4)->IsRecorderSupported(*writerAt(4)->Recorder()));
    MsftDiscFormat2Data unset;
    EXPECT_EQ(errorOf([&] { unset.CurrentPhysicalMediaType(); }), E_IMAPI_RECORDER_REQUIRED);
}

TEST_F(DiscMaster, WriteSpeedFollowsTheRequest)
{
    make(QStringLiteral("r medium=DVD+R medium-speeds=2770,5540,11080"));
    const auto writer = writerAt(0);
    struct Case {
        int32_t requested;
        int32_t current;
    };
    for (const Case c : {Case{-1, 11080}, {5540, 5540}, {6000, 5540}, {100, 2770}, {20000, 11080}}) {
        writer->SetWriteSpeed(c.requested, false);
        EXPECT_EQ(writer->RequestedWriteSpeed(), c.requested);
        EXPECT_EQ(writer->CurrentWriteSpeed(), c.current) << c.requested;
        EXPECT_FALSE(writer->CurrentRotationTypeIsPureCAV());
    }
}

TEST_F(DiscMaster, WriteSpeedsAreListedFastestFirstWhateverTheDescriptionsOrder)
{
    struct Case {
        const char *medium, *drive;
        std::vector<int32_t> listed;
    };
    const Case cases[] = {{"2770,5540,11080", "", {11080, 5540, 2770}},
                          {"11080,2770,5540,2770", "", {11080, 5540, 2770}},
                          {"", "5540,2770", {5540, 2770}},
                          {"2770,11080,5540", "6000", {5540, 2770}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.medium + std::string(" / ") + c.drive);
        QString description = QStringLiteral("r profiles=DVD+R medium=DVD+R");
        if (*c.medium)
            description += QStringLiteral(" medium-speeds=") + QString::fromLatin1(c.medium);
        if (*c.drive)
            description += QStringLiteral(" speeds=") + QString::fromLatin1(c.drive);
        make(description);
        const auto writer = writerAt(0);
        EXPECT_EQ(writer->SupportedWriteSpeeds(), c.listed);
        std::vector<int32_t> described;
        for (const WriteSpeedDescriptor &d : writer->SupportedWriteSpeedDescriptors()) {
            EXPECT_EQ(d.MediaType, MediaDvdPlusR);
            EXPECT_FALSE(d.RotationTypeIsPureCAV);
            described.push_back(d.WriteSpeed);
        }
        EXPECT_EQ(described, c.listed);
    }
}

TEST_F(DiscMaster, EveryWriteIsLoggedWithTheSpeedAskedForAndWhatItLeft)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R medium-speeds=2770,11080,5540"));
    const QString iso = makeIso(QStringLiteral("LOG"), 64);
    const int64_t sectors = (QFileInfo(iso).size() + 2047) / 2048;
    const auto writeAt = [&](int32_t speed, bool cancel) {
        const auto writer = writerAt(0);
        writer->SetWriteSpeed(speed, false);
        const Recorded recorded = recordUpdates(*writer, [&](const DataWriterProgress &p) {
            if (cancel && p.CurrentAction == WritingData)
                writer->CancelWrite();
        });
        auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
        errorOf([&] { writer->Write(*stream); });
    };
    writeAt(6000, false);
    writeAt(-1, true);

    QFile log(folder(QStringLiteral("r")) + QStringLiteral("/writes.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first.value(QStringLiteral("requestedSpeed")).toInt(), 6000);
    EXPECT_EQ(first.value(QStringLiteral("speed")).toInt(), 5540); // the fastest not above the request
    EXPECT_EQ(first.value(QStringLiteral("start")).toInt(), 0);
    EXPECT_EQ(first.value(QStringLiteral("sectors")).toInt(), sectors);
    EXPECT_EQ(first.value(QStringLiteral("written")).toInt(), sectors);
    EXPECT_FALSE(first.value(QStringLiteral("closed")).toBool());
    EXPECT_EQ(first.value(QStringLiteral("outcome")).toString(), QStringLiteral("completed"));
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(second.value(QStringLiteral("requestedSpeed")).toInt(), -1);
    EXPECT_EQ(second.value(QStringLiteral("speed")).toInt(), 11080);
    EXPECT_EQ(second.value(QStringLiteral("start")).toInt(), sectors);
    EXPECT_LT(second.value(QStringLiteral("written")).toInt(), sectors);
    EXPECT_EQ(second.value(QStringLiteral("outcome")).toString(), QStringLiteral("stopped"));
}

TEST_F(DiscMaster, WrittenImageIsReadBackByXorrisoAndStaysWritten)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R"));
    const QString iso = makeIso(QStringLiteral("DEMO"));
    {
        const auto writer = writerAt(0);
        Recorded recorded = recordUpdates(*writer);
        auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
        writer->Write(*stream);
        EXPECT_THAT(recorded.actions, ElementsAre(ValidatingMedia, InitializingHardware, CalibratingPower, WritingData,
                                                  Finalization, Completed));
        ASSERT_GT(recorded.writing.size(), 10u);
        const DataWriterProgress &last = recorded.writing.back();
        EXPECT_EQ(last.StartLba, 0);
        EXPECT_EQ(last.SectorCount, (QFileInfo(iso).size() + 2047) / 2048);
        EXPECT_EQ(last.LastWrittenLba - last.StartLba, last.SectorCount);
        for (size_t i = 1; i < recorded.writing.size(); ++i)
            EXPECT_GT(recorded.writing[i].LastWrittenLba, recorded.writing[i - 1].LastWrittenLba);
    }
    const QString image = folder(QStringLiteral("r")) + QStringLiteral("/medium.img");
    QFile original(iso), written(image);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(original.size()), original.readAll());
    QString listing;
    ASSERT_EQ(run(QStringLiteral("xorriso"), {"-indev", image, "-find", "/", "-exec", "lsdl"}, &listing), 0) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/docs/readme.txt"))) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/big.bin")));

    // A later process sees the disc written and appendable.
    const auto again = writerAt(0);
    EXPECT_FALSE(again->MediaHeuristicallyBlank());
    EXPECT_EQ(again->CurrentMediaStatus(), MediaStatusAppendable | MediaStatusNonEmptySession);
    const auto sessions = again->MultisessionInterfaces();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(sessions[0]->IsSupportedOnCurrentMediaState());
    EXPECT_EQ(sessions[0]->StartAddressOfPreviousSession(), 0);
    EXPECT_EQ(sessions[0]->NextWritableAddress(), (QFileInfo(iso).size() + 2047) / 2048);
    EXPECT_EQ(sessions[0]->FreeSectorsOnMedia(), 2295104 - sessions[0]->NextWritableAddress());
    QByteArray volumeDescriptor(2048, '\0');
    sessions[0]->ReadSectors(16, 1, volumeDescriptor.data());
    EXPECT_EQ(volumeDescriptor.mid(1, 5), QByteArray("CD001"));
}

TEST_F(DiscMaster, TheResultImageOfTheImageBuilderIsWrittenAsItIsRead)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R"));
    writeFile(QStringLiteral("tree/Photos/été.jpg"), QByteArray(300000, 'p'));
    writeFile(QStringLiteral("tree/notes.txt"), "notes\n");
    imaging::FileSystemImage image;
    image.chooseImageDefaultsForMediaType(MediaDvdPlusR);
    image.setFileSystemsToCreate(imaging::FsiFileSystemISO9660 | imaging::FsiFileSystemJoliet);
    image.setVolumeName(QStringLiteral("Vacances"));
    image.root()->addTree(scratch(QStringLiteral("tree")), false);
    const auto result = image.createResultImage();
    const auto writer = writerAt(0);
    writer->Write(*result->imageStream());
    QString listing;
    const QString medium = folder(QStringLiteral("r")) + QStringLiteral("/medium.img");
    ASSERT_EQ(run(QStringLiteral("xorriso"), {"-indev", medium, "-find", "/", "-exec", "lsdl"}, &listing), 0) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/Photos/été.jpg"))) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/notes.txt")));
    EXPECT_EQ(QFileInfo(medium).size(), int64_t(result->totalBlocks()) * 2048);
}

TEST_F(DiscMaster, ASecondSessionContinuesTheImportedOne)
{
    const QString first = makeIso(QStringLiteral("FIRST"), 64);
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R data=") + first);
    writeFile(QStringLiteral("second/nouveau.txt"), "nouveau\n");
    const auto writer = writerAt(0);
    imaging::FileSystemImage image;
    image.chooseImageDefaultsForMediaType(MediaDvdPlusR);
    image.setFileSystemsToCreate(imaging::FsiFileSystemISO9660 | imaging::FsiFileSystemJoliet);
    image.setMultisessionInterfaces(writer->MultisessionInterfaces().front()->forImage());
    image.importFileSystem();
    image.root()->addTree(scratch(QStringLiteral("second")), false);
    writer->Write(*image.createResultImage()->imageStream());

    const QJsonArray sessions = savedMedium(QStringLiteral("r")).value(QStringLiteral("sessions")).toArray();
    ASSERT_EQ(sessions.size(), 2);
    const QString second = QString::number(sessions[1].toObject().value(QStringLiteral("start")).toInt());
    QString listing;
    const QString medium = folder(QStringLiteral("r")) + QStringLiteral("/medium.img");
    ASSERT_EQ(run(QStringLiteral("xorriso"), {"-load", "sbsector", second, "-indev", medium, "-find", "/", "-exec", "lsdl"},
                  &listing),
              0)
        << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/docs/readme.txt"))) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/nouveau.txt"))) << qPrintable(listing);
}

TEST_F(DiscMaster, RealTimeWritesAndErasesTakeTheirTimeOnTheProcessClock)
{
    make(QStringLiteral("r profiles=DVD+RW medium=DVD+RW medium-speeds=1000 realtime"));
    const QString iso = makeIso(QStringLiteral("SLOW"), 2000);
    const double sectors = double((QFileInfo(iso).size() + 2047) / 2048);
    auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
    QDateTime before = clock.now();
    writerAt(0)->Write(*stream);
    EXPECT_NEAR(double(before.msecsTo(clock.now())) / 1000, sectors / 1000, 0.05);

    MsftDiscFormat2Erase eraser;
    eraser.setRecorder(recorderAt(0));
    eraser.setClientName(QStringLiteral("fnErase_"));
    before = clock.now();
    eraser.EraseMedia();
    EXPECT_NEAR(double(before.msecsTo(clock.now())) / 1000, 10, 0.05);
}

TEST_F(DiscMaster, ABlankRewritableIsFormattedAndAVerifyingRecorderVerifies)
{
    make(QStringLiteral("r profiles=DVD+RW medium=DVD+RW verify"));
    const auto writer = writerAt(0);
    Recorded recorded = recordUpdates(*writer);
    auto stream = imaging::createStreamOnFile(makeIso(QStringLiteral("VERIFY"), 64), imaging::StreamRead);
    writer->Write(*stream);
    EXPECT_THAT(recorded.actions, ElementsAre(ValidatingMedia, FormattingMedia, InitializingHardware, CalibratingPower,
                                              WritingData, Finalization, Verifying, Completed));
}

TEST_F(DiscMaster, ForcedClosingClosesTheMediumAndASecondWriteIsRefused)
{
    make(QStringLiteral("r profiles=CD-R medium=CD-R"));
    const QString iso = makeIso(QStringLiteral("CLOSE"), 64);
    const auto writer = writerAt(0);
    writer->setForceMediaToBeClosed(true);
    auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
    writer->Write(*stream);
    EXPECT_EQ(savedMedium(QStringLiteral("r")).value(QStringLiteral("state")).toString(), QStringLiteral("closed"));
    auto again = imaging::createStreamOnFile(iso, imaging::StreamRead);
    EXPECT_EQ(errorOf([&] { writerAt(0)->Write(*again); }), E_IMAPI_DF2DATA_INVALID_MEDIA_STATE);
}

TEST_F(DiscMaster, AnAppendableMediumTakesTheNextSessionAfterTheLast)
{
    const QString first = makeIso(QStringLiteral("FIRST"), 64);
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R data=") + first);
    const int64_t used = (QFileInfo(first).size() + 2047) / 2048;
    const auto writer = writerAt(0);
    Recorded recorded = recordUpdates(*writer);
    auto stream = imaging::createStreamOnFile(first, imaging::StreamRead);
    writer->Write(*stream);
    ASSERT_FALSE(recorded.writing.empty());
    EXPECT_EQ(recorded.writing.back().StartLba, used);
    const QJsonArray sessions = savedMedium(QStringLiteral("r")).value(QStringLiteral("sessions")).toArray();
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[1].toObject().value(QStringLiteral("start")).toInt(), used);
    EXPECT_EQ(QFileInfo(folder(QStringLiteral("r")) + QStringLiteral("/medium.img")).size(), 2 * used * 2048);
}

TEST_F(DiscMaster, CancelFromTheProgressEventEndsTheWriteAndTheDiscIsNoLongerBlank)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R"));
    const QString iso = makeIso(QStringLiteral("CANCEL"));
    const auto writer = writerAt(0);
    int writingEvents = 0;
    Recorded recorded = recordUpdates(*writer, [&](const DataWriterProgress &p) {
        if (p.CurrentAction == WritingData && ++writingEvents == 3)
            writer->CancelWrite();
    });
    auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
    EXPECT_EQ(errorOf([&] { writer->Write(*stream); }), E_IMAPI_REQUEST_CANCELLED);
    EXPECT_EQ(writingEvents, 3);
    EXPECT_EQ(recorded.actions.back(), WritingData);
    EXPECT_FALSE(blankOn(0));
    EXPECT_EQ(errorOf([&] { writer->CancelWrite(); }), E_IMAPI_DF2DATA_WRITE_NOT_IN_PROGRESS);
    // The recorder is free again: another client can take it.
    EXPECT_EQ(errorOf([&] { recorderAt(0)->AcquireExclusiveAccess(false, QStringLiteral("other")); }), 0);
}

TEST_F(DiscMaster, AWriteFailingAtASectorKeepsWhatWasWritten)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R fault=Write:sector:100"));
    const QString iso = makeIso(QStringLiteral("FAIL"));
    auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
    EXPECT_EQ(errorOf([&] { writerAt(0)->Write(*stream); }), E_IMAPI_LOSS_OF_STREAMING);
    const QJsonObject medium = savedMedium(QStringLiteral("r"));
    EXPECT_EQ(medium.value(QStringLiteral("state")).toString(), QStringLiteral("appendable"));
    EXPECT_EQ(medium.value(QStringLiteral("sessions")).toArray()[0].toObject().value(QStringLiteral("blocks")).toInt(), 100);
}

// A session whose write never completed takes its sectors but is passed over:
// the next session continues the last complete one.
TEST_F(DiscMaster, AStoppedWriteLeavesADamagedSessionThatTheNextOnePassesOver)
{
    const QString first = makeIso(QStringLiteral("FIRST"), 64);
    const int64_t firstSectors = (QFileInfo(first).size() + 2047) / 2048;
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R data=") + first);
    {
        const auto writer = writerAt(0);
        const Recorded recorded = recordUpdates(*writer, [&](const DataWriterProgress &p) {
            if (p.CurrentAction == WritingData)
                writer->CancelWrite();
        });
        auto stream = imaging::createStreamOnFile(makeIso(QStringLiteral("STOPPED")), imaging::StreamRead);
        ASSERT_EQ(errorOf([&] { writer->Write(*stream); }), E_IMAPI_REQUEST_CANCELLED);
    }
    const QJsonArray saved = savedMedium(QStringLiteral("r")).value(QStringLiteral("sessions")).toArray();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_FALSE(saved[0].toObject().contains(QStringLiteral("damaged")));
    EXPECT_TRUE(saved[1].toObject().value(QStringLiteral("damaged")).toBool());
    const int64_t damagedEnd = saved[1].toObject().value(QStringLiteral("start")).toInteger() +
                               saved[1].toObject().value(QStringLiteral("blocks")).toInteger();

    const auto writer = writerAt(0);
    const auto session = writer->MultisessionInterfaces().front();
    EXPECT_FALSE(session->FirstDataSessionOnMedia());
    EXPECT_EQ(session->StartAddressOfPreviousSession(), 0);
    EXPECT_EQ(session->LastWrittenAddressOfPreviousSession(), firstSectors - 1);
    EXPECT_EQ(session->NextWritableAddress(), damagedEnd);
    QByteArray sector(2048, '\0');
    EXPECT_EQ(errorOf([&] { session->ReadSectors(firstSectors, 1, sector.data()); }),
              E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE);

    writeFile(QStringLiteral("third/nouveau.txt"), "nouveau\n");
    imaging::FileSystemImage image;
    image.chooseImageDefaultsForMediaType(MediaDvdPlusR);
    image.setFileSystemsToCreate(imaging::FsiFileSystemISO9660 | imaging::FsiFileSystemJoliet);
    image.setMultisessionInterfaces(session->forImage());
    image.importFileSystem();
    image.root()->addTree(scratch(QStringLiteral("third")), false);
    writer->Write(*image.createResultImage()->imageStream());
    QString listing;
    ASSERT_EQ(run(QStringLiteral("xorriso"), {"-load", "sbsector", QString::number(damagedEnd), "-indev",
                                              folder(QStringLiteral("r")) + QStringLiteral("/medium.img"), "-find", "/",
                                              "-exec", "lsdl"},
                  &listing),
              0)
        << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/docs/readme.txt"))) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/nouveau.txt"))) << qPrintable(listing);
}

// A medium holding only a damaged session has nothing to continue: its import fails.
TEST_F(DiscMaster, AnImportFindsNothingInADamagedFirstSession)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R fault=Write:sector:100"));
    auto stream = imaging::createStreamOnFile(makeIso(QStringLiteral("TORN")), imaging::StreamRead);
    ASSERT_EQ(errorOf([&] { writerAt(0)->Write(*stream); }), E_IMAPI_LOSS_OF_STREAMING);
    const auto session = writerAt(0)->MultisessionInterfaces().front();
    EXPECT_TRUE(session->FirstDataSessionOnMedia());
    imaging::FileSystemImage image;
    image.setMultisessionInterfaces(session->forImage());
    EXPECT_NE(errorOf([&] { image.importFileSystem(); }), 0);
}

// A writing process killed at any step leaves a medium whose state reads, whose
// earlier sessions import, and on which the next write continues them all.
TEST_F(DiscMaster, AWritingProcessKilledAtAnyStepLeavesAConsistentMedium)
{
    const QString first = makeIso(QStringLiteral("FIRST"), 600);
    struct Point {
        const char *name;
        WriteAction action;
        int count;
        bool completed; // the killed write's session was recorded complete
    };
    const Point points[] = {{"before the first sector", ValidatingMedia, 1, false},
                            {"half-way", WritingData, 3, false},
                            {"after the last sector", Finalization, 1, false},
                            {"once complete", Completed, 1, true}};
    for (const Point &point : points) {
        SCOPED_TRACE(point.name);
        make(QStringLiteral("r profiles=DVD+R medium=DVD+R data=") + first);
        const QString medium = folder(QStringLiteral("r")) + QStringLiteral("/medium.img");
        // The image of a second session, written by another process that dies.
        const auto sessionImage = [&](const QString &tree, const QString &path) {
            imaging::FileSystemImage image;
            image.chooseImageDefaultsForMediaType(MediaDvdPlusR);
            image.setFileSystemsToCreate(imaging::FsiFileSystemISO9660 | imaging::FsiFileSystemJoliet);
            image.setMultisessionInterfaces(writerAt(0)->MultisessionInterfaces().front()->forImage());
            image.importFileSystem();
            image.root()->addTree(scratch(tree), false);
            const auto result = image.createResultImage();
            auto target = imaging::createStreamOnFile(path, imaging::StreamCreateWrite);
            result->imageStream()->copyTo(*target, result->imageStream()->size());
        };
        writeFile(QStringLiteral("second/deuxieme.txt"), QByteArray(900000, '2'));
        const QString second = scratch(QStringLiteral("second.img"));
        sessionImage(QStringLiteral("second"), second);

        QProcess writing;
        writing.start(QStringLiteral(EMULATED_WRITE),
                      {QStringLiteral("0"), second, QString::number(point.action), QString::number(point.count)});
        QByteArray said;
        while (!said.contains("paused") && writing.waitForReadyRead(30000))
            said += writing.readAllStandardOutput();
        ASSERT_TRUE(said.contains("paused")) << said.constData() << writing.readAllStandardError().constData();
        writing.kill(); // SIGKILL: nothing of the process runs any more
        ASSERT_TRUE(writing.waitForFinished());

        // The state reads, and the earlier sessions import.
        const auto writer = writerAt(0);
        EXPECT_EQ(writer->CurrentMediaStatus(), MediaStatusAppendable | MediaStatusNonEmptySession);
        const auto session = writer->MultisessionInterfaces().front();
        EXPECT_EQ(session->StartAddressOfPreviousSession() != 0, point.completed);
        imaging::FileSystemImage imported;
        imported.setMultisessionInterfaces(session->forImage());
        ASSERT_EQ(errorOf([&] { imported.importFileSystem(); }), 0);
        EXPECT_EQ(errorOf([&] { imported.root()->item(QStringLiteral("docs/readme.txt")); }), 0);
        EXPECT_EQ(errorOf([&] { imported.root()->item(QStringLiteral("deuxieme.txt")); }) == 0, point.completed);

        // The next write succeeds and holds every earlier file.
        writeFile(QStringLiteral("third/troisieme.txt"), "trois\n");
        const QString third = scratch(QStringLiteral("third.img"));
        sessionImage(QStringLiteral("third"), third);
        const int32_t start = writerAt(0)->MultisessionInterfaces().front()->NextWritableAddress();
        auto stream = imaging::createStreamOnFile(third, imaging::StreamRead);
        ASSERT_EQ(errorOf([&] { writerAt(0)->Write(*stream); }), 0);
        QString listing;
        ASSERT_EQ(run(QStringLiteral("xorriso"),
                      {"-load", "sbsector", QString::number(start), "-indev", medium, "-find", "/", "-exec", "lsdl"},
                      &listing),
                  0)
            << qPrintable(listing);
        EXPECT_TRUE(listing.contains(QStringLiteral("/docs/readme.txt"))) << qPrintable(listing);
        EXPECT_TRUE(listing.contains(QStringLiteral("/big.bin"))) << qPrintable(listing);
        EXPECT_TRUE(listing.contains(QStringLiteral("/troisieme.txt"))) << qPrintable(listing);
        EXPECT_EQ(listing.contains(QStringLiteral("/deuxieme.txt")), point.completed) << qPrintable(listing);
    }
}

TEST_F(DiscMaster, WritesThatCannotStartAreRefused)
{
    make(QStringLiteral("small profiles=CD-R medium=CD-R capacity=100"));
    make(QStringLiteral("empty profiles=CD-R medium=none"));
    const QString iso = makeIso(QStringLiteral("BIG"));
    struct Case {
        const char *what;
        int index;
        QString clientName;
        int32_t error;
    };
    for (const Case &c : {Case{"too large", 1, "Kalvenor", E_IMAPI_DF2DATA_STREAM_TOO_LARGE_FOR_CURRENT_MEDIA},
                          Case{"no medium", 0, "Kalvenor", E_IMAPI_RECORDER_MEDIA_NO_MEDIA},
                          Case{"no client name", 1, "", E_IMAPI_DF2DATA_CLIENT_NAME_IS_NOT_VALID}}) {
        const auto writer = writerAt(c.index);
        writer->setClientName(c.clientName);
        auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
        EXPECT_EQ(errorOf([&] { writer->Write(*stream); }), c.error) << c.what;
    }
    EXPECT_TRUE(blankOn(1));
    MsftDiscFormat2Data noRecorder;
    auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
    EXPECT_EQ(errorOf([&] { noRecorder.Write(*stream); }), E_IMAPI_RECORDER_REQUIRED);
}

TEST_F(DiscMaster, EraseBlanksARewritableMediumAndRefusesAWriteOnceOne)
{
    const QString iso = makeIso(QStringLiteral("RW"), 64);
    make(QStringLiteral("rw profiles=CD-R,CD-RW medium=CD-RW medium-speeds=1760 data=") + iso);
    make(QStringLiteral("wo profiles=CD-R,CD-RW medium=CD-R data=") + iso);
    for (bool full : {false, true}) {
        MsftDiscFormat2Erase eraser;
        eraser.setRecorder(recorderAt(0));
        eraser.setClientName(QStringLiteral("fnErase_"));
        eraser.setFullErase(full);
        EXPECT_TRUE(eraser.IsRecorderSupported(*eraser.Recorder()));
        EXPECT_TRUE(eraser.IsCurrentMediaSupported(*eraser.Recorder()));
        std::vector<std::pair<int32_t, int32_t>> times;
        QObject::connect(&eraser, &MsftDiscFormat2Erase::Update,
                         [&](QObject *, int32_t elapsed, int32_t total) { times.emplace_back(elapsed, total); });
        eraser.EraseMedia();
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(times.front().first, 0);
        EXPECT_EQ(times.back().first, times.back().second);
        EXPECT_EQ(times.back().second, full ? 359847 / 1760 : 10);
        EXPECT_TRUE(blankOn(0));
    }
    EXPECT_EQ(QFileInfo(folder(QStringLiteral("rw")) + QStringLiteral("/medium.img")).size(), 0);

    MsftDiscFormat2Erase eraser;
    eraser.setRecorder(recorderAt(1));
    eraser.setClientName(QStringLiteral("fnErase_"));
    EXPECT_FALSE(eraser.IsCurrentMediaSupported(*eraser.Recorder()));
    EXPECT_EQ(errorOf([&] { eraser.EraseMedia(); }), E_IMAPI_ERASE_MEDIA_IS_NOT_ERASABLE);
    EXPECT_FALSE(blankOn(1));
}

TEST_F(DiscMaster, ExclusiveAccessRefusesOtherClientsAndOtherProcesses)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R"));
    const QString lock = folder(QStringLiteral("r")) + QStringLiteral("/lock");
    {
        const auto holder = recorderAt(0);
        holder->AcquireExclusiveAccess(false, QStringLiteral("Kalvenor"));
        holder->AcquireExclusiveAccess(false, QStringLiteral("Kalvenor"));
        holder->EjectMedia(); // the holder itself may
        holder->CloseTray();
        const auto other = recorderAt(0);
        try {
            other->AcquireExclusiveAccess(false, QStringLiteral("fnErase_"));
            ADD_FAILURE() << "a second client got the recorder";
        } catch (const platform::runtime::Error &error) {
            EXPECT_EQ(error.number(), E_IMAPI_RECORDER_LOCKED);
            EXPECT_TRUE(error.description().contains(QStringLiteral("Kalvenor")));
        }
        EXPECT_EQ(errorOf([&] { other->EjectMedia(); }), E_IMAPI_RECORDER_LOCKED);
        auto stream = imaging::createStreamOnFile(makeIso(QStringLiteral("LOCKED"), 8), imaging::StreamRead);
        EXPECT_EQ(errorOf([&] { writerAt(0)->Write(*stream); }), E_IMAPI_RECORDER_LOCKED);
        EXPECT_EQ(run(QStringLiteral("flock"), {"--nonblock", lock, "true"}), 1);
        holder->ReleaseExclusiveAccess();
        EXPECT_EQ(run(QStringLiteral("flock"), {"--nonblock", lock, "true"}), 1); // still held once
        holder->ReleaseExclusiveAccess();
        EXPECT_EQ(run(QStringLiteral("flock"), {"--nonblock", lock, "true"}), 0);
        holder->AcquireExclusiveAccess(false, QStringLiteral("Kalvenor"));
        EXPECT_EQ(errorOf([&] { other->AcquireExclusiveAccess(false, QStringLiteral("bad/name")); }),
                  E_IMAPI_RECORDER_CLIENT_NAME_IS_NOT_VALID);
    } // destroyed while holding it
    EXPECT_EQ(run(QStringLiteral("flock"), {"--nonblock", lock, "true"}), 0);
}

TEST_F(DiscMaster, ClosingTheTrayInsertsTheQueuedMedia)
{
    make(QStringLiteral("r profiles=CD-R,DVD+R medium=CD-R state=closed then medium=DVD+R then medium=none"));
    const auto writer = writerAt(0);
    MsftDiscRecorder2 &recorder = *writer->Recorder();
    EXPECT_EQ(writer->CurrentPhysicalMediaType(), MediaCdR);
    recorder.CloseTray(); // already closed: nothing changes
    EXPECT_EQ(writer->CurrentPhysicalMediaType(), MediaCdR);
    recorder.EjectMedia();
    EXPECT_EQ(errorOf([&] { writer->CurrentPhysicalMediaType(); }), E_IMAPI_RECORDER_MEDIA_NO_MEDIA);
    EXPECT_FALSE(writer->IsCurrentMediaSupported(recorder));
    recorder.CloseTray();
    EXPECT_EQ(writer->CurrentPhysicalMediaType(), MediaDvdPlusR);
    EXPECT_TRUE(writer->MediaHeuristicallyBlank());
    recorder.EjectMedia();
    recorder.CloseTray();
    EXPECT_EQ(errorOf([&] { writer->CurrentPhysicalMediaType(); }), E_IMAPI_RECORDER_MEDIA_NO_MEDIA);
    recorder.EjectMedia();
    recorder.CloseTray(); // the queue is used up: the tray stays empty
    EXPECT_EQ(errorOf([&] { writer->CurrentPhysicalMediaType(); }), E_IMAPI_RECORDER_MEDIA_NO_MEDIA);
}

TEST_F(DiscMaster, ScriptedFaultsRunOutAfterTheirCount)
{
    make(QStringLiteral("r profiles=DVD+R medium=DVD+R fault=IsCurrentMediaSupported:unsupported:2 "
                        "fault=CurrentPhysicalMediaType:fail:0xC0AA0205:3"));
    std::vector<bool> answers;
    for (int i = 0; i < 3; ++i) {
        const auto writer = writerAt(0); // each try a new object: the counts are kept on disk
        answers.push_back(writer->IsCurrentMediaSupported(*writer->Recorder()));
    }
    EXPECT_THAT(answers, ElementsAre(false, false, true));
    const auto writer = writerAt(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(errorOf([&] { writer->CurrentPhysicalMediaType(); }), int32_t(0xC0AA0205));
    EXPECT_EQ(writer->CurrentPhysicalMediaType(), MediaDvdPlusR);

    make(QStringLiteral("s medium=none fault=IsCurrentMediaSupported:supported:1"));
    const auto empty = writerAt(1);
    EXPECT_TRUE(empty->IsCurrentMediaSupported(*empty->Recorder()));
    EXPECT_FALSE(empty->IsCurrentMediaSupported(*empty->Recorder()));
}

TEST_F(DiscMaster, TheCommandMakesRecordersAndExplainsBadSettings)
{
    QString output;
    ASSERT_EQ(run(QStringLiteral(MAKE_EMULATED_RECORDER), {emulation(), "cli", "vendor=CLI", "medium=BD-R"}, &output), 0)
        << qPrintable(output);
    EXPECT_EQ(recorderAt(0)->VendorId(), QStringLiteral("CLI"));
    EXPECT_EQ(writerAt(0)->CurrentPhysicalMediaType(), MediaBdR);
    EXPECT_EQ(run(QStringLiteral(MAKE_EMULATED_RECORDER), {emulation(), "bad", "colour=blue"}, &output), 2);
    EXPECT_TRUE(output.contains(QStringLiteral("unknown setting \"colour=blue\""))) << qPrintable(output);
    EXPECT_EQ(run(QStringLiteral(MAKE_EMULATED_RECORDER), {emulation(), "bad", "medium=DVD+Q"}, &output), 2);
    EXPECT_EQ(run(QStringLiteral(MAKE_EMULATED_RECORDER), {emulation(), "../escape"}, &output), 2);
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("bad"))));
}

} // namespace
