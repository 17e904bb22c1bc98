#include "MediaCheck.h"

#include "ImapiErrorText.h"
#include "RecorderEnumeration.h"
#include "SizeAndPaths.h"

#include "platform/imaging/FileSystemImage.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"

#include <memory>

namespace common {

using platform::discmaster::MsftDiscFormat2Data;
using platform::discmaster::MsftDiscRecorder2;
using platform::imaging::FileSystemImage;
using platform::runtime::DoEvents;
using platform::runtime::Error;
using platform::runtime::ignoreFailure;
using platform::runtime::Variant;
namespace Screen = platform::runtime::Screen;

namespace {

constexpr int MaxRetries = 6;
constexpr int Tries = 6;
const Variant RetryPause = 5;

// The failure that used up the retries; it ends the check.
struct RetriesExhausted {
    Error error;
};

// The retry handler: a failing step waits five seconds and runs again, while
// the shared counter allows it.
class RetryHandler {
public:
    void reset(int retries) { retries_ = retries; }

    template <class Step>
    auto operator()(Step &&step) -> decltype(step())
    {
        for (;;) {
            try {
                return step();
            } catch (const Error &error) {
                if (retries_ >= MaxRetries)
                    throw RetriesExhausted{error};
                WaitSeconds(RetryPause);
                ++retries_;
            }
        }
    }

private:
    int retries_ = 0;
};

// Up to six tries of a yes/no question, five seconds after every "no".
template <class Question>
bool askRepeatedly(RetryHandler &retry, Question &&question)
{
    bool answer = false;
    for (int i = 0; i < Tries && !answer; ++i) {
        answer = retry(question);
        if (!answer)
            WaitSeconds(RetryPause);
    }
    return answer;
}

// The hourglass until the check returns.
class Hourglass {
public:
    Hourglass() { Screen::setMousePointer(Screen::Hourglass); }
    ~Hourglass() { Screen::setMousePointer(Screen::Arrow); }
};

void askForDisc(MsftDiscFormat2Data &writer, bool &cancelled)
{
    bool failed = !ignoreFailure([&] { writer.Recorder()->EjectMedia(); });
    const int answer = platform::runtime::MsgBox(QStringLiteral("Merci de mettre un CD dans le lecteur puis cliquer sur Ok"),
                                                 platform::runtime::vbOKCancel | platform::runtime::vbInformation);
    if (answer == platform::runtime::vbCancel) {
        cancelled = true;
        return;
    }
    failed |= !ignoreFailure([&] { writer.Recorder()->CloseTray(); });
    if (failed)
        ignoreFailure([&] { writer.Recorder()->CloseTray(); });
}

// Steps after the speeds: the image with the medium's defaults, blank or not, the
// import of the last session, the free bytes.
void inspectMedium(RetryHandler &retry, int32_t mediaType, Variant &FreeBytes, bool *SessionImported, bool *MediaBlank)
{
    using IMAPI_2::DiscFormatData;
    const auto image = retry([] { return std::make_unique<FileSystemImage>(); });
    retry([&] { image->chooseImageDefaultsForMediaType(mediaType); });

    bool blank = false;
    bool failed = !ignoreFailure([&] { blank = DiscFormatData->MediaHeuristicallyBlank(); });
    if (blank) {
        if (MediaBlank)
            *MediaBlank = true;
        DoEvents();
        int32_t blocks = 0;
        ignoreFailure([&] { blocks = image->freeMediaBlocks(); });
        FreeBytes = double(blocks) * 2048;
        return;
    }
    if (MediaBlank)
        *MediaBlank = false;
    DoEvents();
    failed |= !ignoreFailure([&] {
        const auto sessions = DiscFormatData->MultisessionInterfaces();
        if (sessions.empty())
            platform::runtime::raiseError(platform::runtime::SubscriptOutOfRange);
        image->setMultisessionInterfaces(sessions.front()->forImage());
    });
    if (failed) {
        if (SessionImported)
            *SessionImported = false;
    } else {
        retry([&] { image->importFileSystem(); });
        if (SessionImported)
            *SessionImported = true;
    }
    DoEvents();
    const int32_t blocks = retry([&] { return image->freeMediaBlocks(); });
    FreeBytes = double(blocks) * 2048;
}

} // namespace

QString CheckRecorderAndMedia(const RecorderInfo &RecorderRow, std::vector<WriteSpeedEntry> &WriteSpeeds, bool AskInsert,
                              Variant *FreeBytes, bool *SessionImported, bool *MediaBlank, bool AllowRetry)
{
    using IMAPI_2::DiscFormatData;
    if (RecorderRow.UniqueId.contains(QStringLiteral("@@@@@@@@@@")))
        return UnavailableRecorderText;

    RetryHandler retry;
    std::unique_ptr<Hourglass> hourglass;
    try {
        const auto recorder = std::make_shared<MsftDiscRecorder2>();
        retry([&] { recorder->InitializeDiscRecorder(RecorderRow.UniqueId); });
        retry([&] {
            DiscFormatData = std::make_shared<MsftDiscFormat2Data>();
            DiscFormatData->setRecorder(recorder);
        });
        if (AskInsert) {
            bool cancelled = false;
            askForDisc(*DiscFormatData, cancelled);
            if (cancelled)
                return {};
        }

        retry.reset(0);
        hourglass = std::make_unique<Hourglass>();
        DoEvents();
        QString result = QStringLiteral("Ce graveur n'est pas supporté");
        if (!askRepeatedly(retry, [&] { return DiscFormatData->IsRecorderSupported(*recorder); }))
            return result;
        result = QStringLiteral("Le graveur est vide ou le média ne peut être gravé");
        if (!askRepeatedly(retry, [&] { return DiscFormatData->IsCurrentMediaSupported(*recorder); }))
            return result;

        retry([&] { DiscFormatData->ClientName(); });
        retry([&] { DiscFormatData->CurrentMediaStatus(); });
        DoEvents();
        const int32_t mediaType = retry([&] { return DiscFormatData->CurrentPhysicalMediaType(); });
        const std::vector<int32_t> speeds = retry([&] { return DiscFormatData->SupportedWriteSpeeds(); });
        retry([&] {
            // The array runs from 0 to count-1: no speed gives no array.
            if (speeds.empty())
                platform::runtime::raiseError(platform::runtime::SubscriptOutOfRange);
            WriteSpeeds.assign(speeds.size(), WriteSpeedEntry{});
        });
        result = MediaTypeText(mediaType);
        DoEvents();
        for (size_t i = 0; i < speeds.size(); ++i) {
            WriteSpeedEntry &entry = WriteSpeeds[i];
            entry.SectorsPerSecond = speeds[i];
            retry([&] { entry.Factor = SpeedFactor(speeds[i], result); });
        }

        retry.reset(AllowRetry ? 0 : MaxRetries);
        retry([&] { DiscFormatData->CurrentWriteSpeed(); });
        retry([&] { DiscFormatData->RequestedWriteSpeed(); });
        retry([&] { DiscFormatData->RequestedWriteSpeed(); });
        retry([&] { DiscFormatData->CurrentRotationTypeIsPureCAV(); });
        retry([&] { DiscFormatData->CurrentWriteSpeed(); });
        retry.reset(AllowRetry ? 0 : MaxRetries);
        DoEvents();

        if (mediaType != 0 && FreeBytes)
            inspectMedium(retry, mediaType, *FreeBytes, SessionImported, MediaBlank);
        return result;
    } catch (const RetriesExhausted &failure) {
        Screen::setMousePointer(Screen::Arrow);
        return QStringLiteral("Le graveur est vide ou le média n'est pas supporté : erreur ") + ImapiErrorText(failure.error);
    }
}

int16_t SpeedFactor(const Variant &Speed, const QString &MediaName)
{
    double divisor = 0;
    if (MediaName.contains(QLatin1String("CD")))
        divisor = 176;
    else if (MediaName.contains(QLatin1String("DVD")))
        divisor = 1350;
    else if (MediaName.contains(QLatin1String("BD")))
        divisor = 36000;
    else
        return 0;
    return platform::runtime::CInt(Speed.toDouble() * 2 / divisor);
}

} // namespace common
