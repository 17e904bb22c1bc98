// The real-drive back end against libburn's pseudo-drives: regular files named
// by DISCMASTER_LIBBURN_PSEUDO, which libburn drives like random-access discs.
#include "EmulationFixture.h"

#include "platform/discmaster/LibburnRecorders.h"

#include <QDir>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

using namespace platform::discmaster;
namespace imaging = platform::imaging;
using testing::ElementsAre;

namespace {

// Keeps an environment variable as it was before the test.
class SavedVariable {
public:
    explicit SavedVariable(const char *name) : name_(name), value_(qgetenv(name)), set_(qEnvironmentVariableIsSet(name)) {}
    ~SavedVariable()
    {
        if (set_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    QByteArray value_;
    bool set_;
};

// With an emulation folder of its own, empty unless a test makes a recorder there.
class Libburn : public discmaster_testing::EmulationFixture {
protected:
    Libburn()
    {
        usePseudoDrives({QStringLiteral("drive-a.iso"), QStringLiteral("drive-b.iso")});
    }

    void usePseudoDrives(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names)
            paths.append(pseudo(name));
        qputenv("DISCMASTER_LIBBURN_PSEUDO", QFile::encodeName(paths.join(QLatin1Char(':'))));
    }

    QString pseudo(const QString &name) const { return scratch() + QLatin1Char('/') + name; }

    static std::unique_ptr<MsftDiscFormat2Data> writerAt(int index)
    {
        auto writer = std::make_unique<MsftDiscFormat2Data>();
        writer->setRecorder(recorderAt(index));
        writer->setClientName(QStringLiteral("Kalvenor"));
        return writer;
    }

    // An ISO 9660 image of a small tree, made by genisoimage; returns its path.
    QString makeIso(const QString &name, int kilobytes)
    {
        const QString tree = name + QStringLiteral(".tree");
        writeFile(tree + QStringLiteral("/docs/lisezmoi.txt"), "bonjour\n");
        writeFile(tree + QStringLiteral("/data.bin"), QByteArray(kilobytes * 1024, 'x'));
        const QString iso = scratch(name + QStringLiteral(".iso"));
        EXPECT_EQ(run(QStringLiteral("genisoimage"), {"-quiet", "-J", "-R", "-V", name, "-o", iso, scratch(tree)}), 0);
        return iso;
    }

    static int64_t sectorsOf(const QString &path) { return (QFileInfo(path).size() + 2047) / 2048; }

    static QByteArray contentOf(const QString &path, int64_t bytes = -1)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        return bytes < 0 ? file.readAll() : file.read(bytes);
    }

private:
    SavedVariable pseudo_{"DISCMASTER_LIBBURN_PSEUDO"};
};

struct Recorded {
    std::vector<DataWriterProgress> events;
    std::vector<int32_t> actions;
};

Recorded &recordUpdates(MsftDiscFormat2Data &writer, Recorded &recorded, std::function<void(const DataWriterProgress &)> also = {})
{
    QObject::connect(&writer, &MsftDiscFormat2Data::Update, [&recorded, also](QObject *, const DataWriterProgress &p) {
        recorded.events.push_back(p);
        if (recorded.actions.empty() || recorded.actions.back() != p.CurrentAction)
            recorded.actions.push_back(p.CurrentAction);
        if (also)
            also(p);
    });
    return recorded;
}

// What a step wrote on the process's standard error.
QByteArray stderrOf(const std::function<void()> &step, const QString &scratchFile)
{
    fflush(stderr);
    const int saved = dup(2);
    const int capture = ::open(QFile::encodeName(scratchFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(capture, 2);
    step();
    fflush(stderr);
    dup2(saved, 2);
    ::close(saved);
    ::close(capture);
    QFile file(scratchFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

TEST_F(Libburn, ListsThePseudoDrivesFirstWithTheirIdentity)
{
    MsftDiscMaster2 master;
    ASSERT_EQ(master.Count(), 2);
    EXPECT_EQ(master.Item(0), QStringLiteral("libburn:stdio:") + pseudo(QStringLiteral("drive-a.iso")));
    EXPECT_EQ(master.Item(1), QStringLiteral("libburn:stdio:") + pseudo(QStringLiteral("drive-b.iso")));

    const auto recorder = recorderAt(1);
    EXPECT_EQ(recorder->ActiveDiscRecorder(), master.Item(1));
    EXPECT_FALSE(recorder->VendorId().isEmpty());
    EXPECT_FALSE(recorder->ProductId().isEmpty());
    EXPECT_EQ(recorder->VolumePathNames(), QStringList{pseudo(QStringLiteral("drive-b.iso"))});
    EXPECT_EQ(recorder->LegacyDeviceNumber(), 1);
    EXPECT_THAT(recorder->SupportedProfiles(), ElementsAre(0x12));
    EXPECT_FALSE(recorder->DeviceCanLoadMedia());
    EXPECT_EQ(errorOf([&] { recorder->CloseTray(); }), E_NOTIMPL);
    EXPECT_EQ(errorOf([&] { recorder->EjectMedia(); }), 0);

    make(QStringLiteral("emulated"));
    EXPECT_EQ(MsftDiscMaster2().Item(2), QStringLiteral("emulated:emulated"));
    qputenv("DISCMASTER_LIBBURN_PSEUDO", "");
    EXPECT_EQ(MsftDiscMaster2().Count(), 1);
}

TEST_F(Libburn, AFreshPseudoDriveHoldsABlankRandomlyWritableDisc)
{
    const auto writer = writerAt(0);
    EXPECT_TRUE(writer->IsRecorderSupported(*writer->Recorder()));
    EXPECT_TRUE(writer->IsCurrentMediaSupported(*writer->Recorder()));
    EXPECT_TRUE(writer->MediaHeuristicallyBlank());
    EXPECT_EQ(writer->CurrentPhysicalMediaType(), MediaDvdRam);
    EXPECT_EQ(writer->CurrentMediaStatus(), MediaStatusOverwriteOnly | MediaStatusBlank);
    const auto sessions = writer->MultisessionInterfaces();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(sessions[0]->FirstDataSessionOnMedia());
    EXPECT_EQ(sessions[0]->NextWritableAddress(), 0);
    EXPECT_GT(sessions[0]->FreeSectorsOnMedia(), 0);
}

TEST_F(Libburn, APseudoDrivesSpeedsAreListedFastestFirstInEveryOrder)
{
    SavedVariable saved("DISCMASTER_LIBBURN_PSEUDO_SPEEDS");
    EXPECT_TRUE(writerAt(0)->SupportedWriteSpeeds().empty()); // libburn lists none for a file
    // Kilobytes per second as libburn lists a drive's: 4x, 8x and 16x of a DVD.
    for (const char *order : {"5540,11080,22160", "22160,5540,11080", "11080,22160,5540,11080"}) {
        SCOPED_TRACE(order);
        qputenv("DISCMASTER_LIBBURN_PSEUDO_SPEEDS", order);
        const auto writer = writerAt(0);
        EXPECT_THAT(writer->SupportedWriteSpeeds(), ElementsAre(10820, 5410, 2705));
        std::vector<int32_t> described;
        for (const WriteSpeedDescriptor &d : writer->SupportedWriteSpeedDescriptors())
            described.push_back(d.WriteSpeed);
        EXPECT_THAT(described, ElementsAre(10820, 5410, 2705));
    }
}

TEST_F(Libburn, WritesAnImageThatXorrisoReadsBack)
{
    const QString iso = makeIso(QStringLiteral("GRAVURE"), 3000);
    const QString drive = pseudo(QStringLiteral("drive-a.iso"));
    {
        const auto writer = writerAt(0);
        writer->setForceMediaToBeClosed(true);
        Recorded recorded;
        recordUpdates(*writer, recorded);
        auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
        writer->Write(*stream);

        ASSERT_FALSE(recorded.events.empty());
        EXPECT_EQ(recorded.actions.front(), ValidatingMedia);
        EXPECT_EQ(recorded.actions.back(), Completed);
        EXPECT_TRUE(std::is_sorted(recorded.actions.begin(), recorded.actions.end()));
        EXPECT_NE(std::find(recorded.actions.begin(), recorded.actions.end(), WritingData), recorded.actions.end());
        for (size_t i = 1; i < recorded.events.size(); ++i)
            EXPECT_GE(recorded.events[i].LastWrittenLba, recorded.events[i - 1].LastWrittenLba);
        for (const DataWriterProgress &p : recorded.events) {
            EXPECT_EQ(p.StartLba, 0);
            EXPECT_EQ(p.SectorCount, sectorsOf(iso));
        }
        EXPECT_EQ(recorded.events.back().LastWrittenLba, sectorsOf(iso));
    }
    EXPECT_EQ(contentOf(drive, QFileInfo(iso).size()), contentOf(iso));
    QString listing;
    ASSERT_EQ(run(QStringLiteral("xorriso"), {"-indev", drive, "-find", "/", "-exec", "lsdl"}, &listing), 0)
        << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/docs/lisezmoi.txt"))) << qPrintable(listing);
    EXPECT_TRUE(listing.contains(QStringLiteral("/data.bin")));

    // Holding a file system, the disc is written; a second write is refused until it is erased.
    const auto again = writerAt(0);
    EXPECT_FALSE(again->MediaHeuristicallyBlank());
    EXPECT_EQ(again->CurrentMediaStatus(),
              MediaStatusOverwriteOnly | MediaStatusFinalSession | MediaStatusNonEmptySession | MediaStatusFinalized);
    auto second = imaging::createStreamOnFile(iso, imaging::StreamRead);
    EXPECT_EQ(errorOf([&] { again->Write(*second); }), E_IMAPI_DF2DATA_MEDIA_NOT_BLANK);

}

TEST_F(Libburn, ErasingOverwritesTheHeadOrTheWholeImageWithZeros)
{
    const QString iso = makeIso(QStringLiteral("EFFACE"), 400);
    const QString drive = pseudo(QStringLiteral("drive-a.iso"));
    const QByteArray image = contentOf(iso);
    for (bool full : {false, true}) {
        auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
        writerAt(0)->Write(*stream);
        ASSERT_FALSE(writerAt(0)->MediaHeuristicallyBlank());

        MsftDiscFormat2Erase eraser;
        eraser.setRecorder(recorderAt(0));
        eraser.setClientName(QStringLiteral("fnErase_"));
        eraser.setFullErase(full);
        EXPECT_TRUE(eraser.IsCurrentMediaSupported(*eraser.Recorder()));
        std::vector<std::pair<int32_t, int32_t>> times;
        QObject::connect(&eraser, &MsftDiscFormat2Erase::Update,
                         [&](QObject *, int32_t elapsed, int32_t total) { times.emplace_back(elapsed, total); });
        eraser.EraseMedia();
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(times.front().first, 0);
        EXPECT_TRUE(writerAt(0)->MediaHeuristicallyBlank()) << full;

        const QByteArray left = contentOf(drive, image.size());
        const int64_t head = 32 * 2048;
        EXPECT_EQ(left.left(head), QByteArray(head, '\0')) << full;
        EXPECT_EQ(left.mid(head), full ? QByteArray(image.size() - head, '\0') : image.mid(head)) << full;
        QString listing;
        run(QStringLiteral("xorriso"), {"-indev", drive, "-find", "/", "-exec", "lsdl"}, &listing);
        EXPECT_TRUE(listing.contains(QStringLiteral("is blank"))) << qPrintable(listing);
    }
}

TEST_F(Libburn, ACancelledWriteStopsEarlyAndFreesTheDrive)
{
    const QString iso = makeIso(QStringLiteral("ANNULE"), int(3 * libburn::AheadSectors * 2));
    const QString drive = pseudo(QStringLiteral("drive-a.iso"));
    const auto writer = writerAt(0);
    Recorded recorded;
    int writingEvents = 0;
    recordUpdates(*writer, recorded, [&](const DataWriterProgress &p) {
        if (p.CurrentAction == WritingData && ++writingEvents == 1)
            writer->CancelWrite();
    });
    auto stream = imaging::createStreamOnFile(iso, imaging::StreamRead);
    EXPECT_EQ(errorOf([&] { writer->Write(*stream); }), E_IMAPI_REQUEST_CANCELLED);
    EXPECT_EQ(writingEvents, 1);
    ASSERT_FALSE(recorded.actions.empty());
    EXPECT_EQ(recorded.actions.back(), WritingData);
    EXPECT_LT(QFileInfo(drive).size(), QFileInfo(iso).size());
    EXPECT_EQ(errorOf([&] { writer->CancelWrite(); }), E_IMAPI_DF2DATA_WRITE_NOT_IN_PROGRESS);
    EXPECT_EQ(errorOf([&] { recorderAt(0)->AcquireExclusiveAccess(false, QStringLiteral("other")); }), 0);
}

// A stream whose reading fails once `failAt` bytes were read.
class FailingStream final : public imaging::Stream {
public:
    FailingStream(int64_t size, int64_t failAt) : size_(size), failAt_(failAt) {}
    int64_t read(char *buffer, int64_t size) override
    {
        if (position_ >= failAt_)
            platform::runtime::raiseError(int32_t(0x80070005), QStringLiteral("the source went away"));
        const int64_t count = std::min(size, size_ - position_);
        std::memset(buffer, 'x', size_t(count));
        position_ += count;
        return count;
    }
    void write(const char *, int64_t) override {}
    int64_t size() const override { return size_; }
    int64_t position() const override { return position_; }
    void seek(int64_t position) override { position_ = position; }

private:
    int64_t size_, failAt_, position_ = 0;
};

TEST_F(Libburn, AFailingSourceEndsTheWriteWithItsErrorAndFreesTheDrive)
{
    const auto writer = writerAt(0);
    FailingStream stream(8 << 20, 1 << 20);
    try {
        writer->Write(stream);
        ADD_FAILURE() << "the write succeeded";
    } catch (const platform::runtime::Error &error) {
        EXPECT_EQ(error.number(), int32_t(0x80070005));
        EXPECT_EQ(error.description(), QStringLiteral("the source went away"));
    }
    EXPECT_EQ(errorOf([&] { recorderAt(0)->AcquireExclusiveAccess(false, QStringLiteral("other")); }), 0);
}

TEST_F(Libburn, ExclusiveAccessRefusesASecondClientAndAnotherProcess)
{
    const QString drive = pseudo(QStringLiteral("drive-b.iso"));
    {
        const auto holder = recorderAt(1);
        holder->AcquireExclusiveAccess(false, QStringLiteral("Kalvenor"));
        EXPECT_TRUE(writerAt(1)->MediaHeuristicallyBlank()); // questions still get answers
        const auto other = recorderAt(1);
        try {
            other->AcquireExclusiveAccess(false, QStringLiteral("fnErase_"));
            ADD_FAILURE() << "a second client got the drive";
        } catch (const platform::runtime::Error &error) {
            EXPECT_EQ(error.number(), E_IMAPI_RECORDER_LOCKED);
            EXPECT_TRUE(error.description().contains(QStringLiteral("Kalvenor"))) << error.what();
        }
        auto stream = imaging::createStreamOnFile(makeIso(QStringLiteral("VERROU"), 8), imaging::StreamRead);
        EXPECT_EQ(errorOf([&] { writerAt(1)->Write(*stream); }), E_IMAPI_RECORDER_LOCKED);
        EXPECT_EQ(errorOf([&] { recorderAt(0)->AcquireExclusiveAccess(false, QStringLiteral("other")); }), 0);
        EXPECT_EQ(run(QStringLiteral("flock"), {"--nonblock", drive, "true"}), 1);
        holder->ReleaseExclusiveAccess();
        EXPECT_EQ(run(QStringLiteral("flock"), {"--nonblock", drive, "true"}), 0);
        holder->AcquireExclusiveAccess(false, QStringLiteral("Kalvenor"));
    } // destroyed while holding it
    EXPECT_EQ(run(QStringLiteral("flock"), {"--nonblock", drive, "true"}), 0);
    EXPECT_EQ(errorOf([&] { recorderAt(1)->AcquireExclusiveAccess(false, QStringLiteral("other")); }), 0);
}

TEST_F(Libburn, FailuresKeepLibburnsTextAndStayOffTheTerminal)
{
    if (qEnvironmentVariableIsSet("DISCMASTER_LIBBURN_MESSAGES"))
        GTEST_SKIP() << "libburn's messages were asked for on the terminal";
    usePseudoDrives({QStringLiteral("missing/folder/drive.iso")});
    QByteArray printed = stderrOf(
        [&] {
            MsftDiscRecorder2 recorder;
            try {
                recorder.InitializeDiscRecorder(MsftDiscMaster2().Item(0));
                ADD_FAILURE() << "a drive in a missing folder was opened";
            } catch (const platform::runtime::Error &error) {
                EXPECT_EQ(error.number(), E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE);
                EXPECT_TRUE(error.description().contains(QStringLiteral("stdio-path"), Qt::CaseInsensitive)) << error.what();
            }
        },
        scratch(QStringLiteral("stderr.txt")));
    EXPECT_EQ(printed, QByteArray());
}

TEST_F(Libburn, AMachineWithoutDrivesListsNoneAndSaysNothing)
{
    if (!QDir(QStringLiteral("/dev")).entryList({QStringLiteral("sr*"), QStringLiteral("sg*")}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has optical drives or SCSI devices";
    qunsetenv("DISCMASTER_LIBBURN_PSEUDO");
    const QByteArray printed = stderrOf([] {
        EXPECT_EQ(MsftDiscMaster2().Count(), 0);
        EXPECT_EQ(MsftDiscMaster2().Count(), 0);
    }, scratch(QStringLiteral("stderr.txt")));
    EXPECT_EQ(printed, QByteArray());
}

TEST_F(Libburn, LibburnsTextsBecomeTheServicesCodes)
{
    struct Case {
        const char *text;
        int32_t code;
    };
    for (const Case &c : {Case{"Write protected medium", E_IMAPI_RECORDER_MEDIA_WRITE_PROTECTED},
                          Case{"SCSI error: buffer underrun during write", E_IMAPI_LOSS_OF_STREAMING},
                          Case{"No media detected", E_IMAPI_RECORDER_MEDIA_NO_MEDIA},
                          Case{"Drive is busy", E_IMAPI_RECORDER_LOCKED},
                          Case{"Unsuitable media detected", E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE},
                          Case{"Something unheard of", E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE}})
        EXPECT_EQ(libburn::resultCodeFor(QString::fromLatin1(c.text), E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE), c.code)
            << c.text;
    EXPECT_EQ(libburn::physicalTypeForProfile(0x1b), MediaDvdPlusR);
    EXPECT_EQ(libburn::physicalTypeForProfile(0x14), MediaDvdDashRw);
    EXPECT_EQ(libburn::physicalTypeForProfile(0x43), MediaBdRe);
    EXPECT_EQ(libburn::physicalTypeForProfile(0xffff), MediaUnknown);
}

} // namespace
