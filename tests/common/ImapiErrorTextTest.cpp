#include "common/ImapiErrorText.h"

#include "platform/runtime/ImapiCodes.h"

#include <gtest/gtest.h>

#include <QSet>

using common::ImapiErrorText;
using platform::runtime::Error;
using platform::runtime::Variant;

namespace {

struct Row {
    uint32_t code;
    const char16_t *text;
};

// Every code with its message, as users have always read them.
const Row messages[] = {
    {0x00AA0004u, u"La vitesse d'écriture choisie n'est pas supporté par le graveur. La vitesse a été ajustée."},
    {0x00AA0005u, u"Le type de rotation choisi n'est pas disponible. Il a été ajusté au possibilités du graveur."},
    {0x00AA0200u, u"The device accepted the command, but returned sense data, indicating an error."},
    {0x00AA0302u, u"aucune opération d'écriture n'est en cours."},
    {0x00AA0A08u, u"The specified LBA offset is already in the list of track indexes."},
    {0x80AA0900u, u"The format is currently using the disc recorder for an erase operation. Please wait for the erase to complete before attempting to set or clear the current disc recorder."},
    {0x80AA0901u, u"The erase format only supports one recorder. You must clear the current recorder before setting a new one."},
    {0x80AA0902u, u"The drive did not report sufficient data for a READ DISC INFORMATION command. The drive may not be supported, or the media may not be correct."},
    {0x80AA0903u, u"The drive did not report sufficient data for a MODE SENSE (page 0x2A) command. The drive may not be supported, or the media may not be correct."},
    {0x80AA0904u, u"The drive reported that the media is not erasable."},
    {0x80AA0905u, u"The drive failed the erase command."},
    {0x80AA0906u, u"The drive did not complete the erase in one hour.The drive may require a power cycle, media removal, or other manual intervention to resume proper operation."},
    {0x80AA0907u, u"The drive returned an unexpected error during the erase.The media may be unusable, the erase may be complete, or the drive may still be in the process of erasing the disc."},
    {0x80AA0908u, u"The drive returned an error for a START UNIT (spinup) command. Manual intervention may be required."},
    {0x80AA0A00u, u"The image has become read-only due to a call to IRawCDImageCreator.CreateResultImage."},
    {0x80AA0A01u, u"No more tracks may be added. CD media is restricted to a range of 1-99 tracks."},
    {0x80AA0A02u, u"The requested sector type is not supported."},
    {0x80AA0A03u, u"Tracks must be added to the image before using this function."},
    {0x80AA0A04u, u"Tracks may not be added to the image prior to the use of this function."},
    {0x80AA0A05u, u"Adding this track would exceed the limitations of the start of the leadout."},
    {0x80AA0A06u, u"Adding this track would exceed the 99 index limit."},
    {0x80AA0A07u, u"The specified LBA offset is not in the list of track indexes."},
    {0x80AA0A09u, u"Index 1 (LBA offset zero) cannot be cleared."},
    {0x80AA0A0Au, u"Each index must have a minimum size of ten sectors."},
    {0xC0AA0002u, u"La requête a été annulée."},
    {0xC0AA0003u, u"La requête nécessite qu'un graveur ait été sélectionné."},
    {0xC0AA0006u, u"La vitesse d'écriture choisie et le type de rotation requis ne sont pas supportés par le graveur et doivent être ajustés."},
    {0xC0AA0007u, u"La vérification du disque a échoué. Le disque peut contenir des erreurs et être inutilisable."},
    {0xC0AA0201u, u"The device reported that the requested mode page (and type) is not present."},
    {0xC0AA0202u, u"There is no media in the device."},
    {0xC0AA0203u, u"The media is not compatible or of unknown physical format."},
    {0xC0AA0204u, u"The media is inserted upside down."},
    {0xC0AA0205u, u"The drive reported that it is in the process of becoming ready. Please try the request again later."},
    {0xC0AA0206u, u"The media is currently being formatted. Please wait for the format to complete before attempting to use the media."},
    {0xC0AA0207u, u"The drive reported that it is performing a long-running operation, such as finishing a write. The drive may be unusable for a long period of time."},
    {0xC0AA0208u, u"The drive reported that the combination of parameters provided in the mode page for a MODE SELECT command were not supported."},
    {0xC0AA0209u, u"The drive reported that the media is write protected."},
    {0xC0AA020Au, u"The feature page requested is not supported by the device."},
    {0xC0AA020Bu, u"The feature page requested is supported, but is not marked as current."},
    {0xC0AA020Cu, u"The drive does not support the GET CONFIGURATION command."},
    {0xC0AA020Du, u"The device failed to accept the command within the timeout period. This may be caused by the device having entered an inconsistent state, or the timeout value for the command may need to be increased."},
    {0xC0AA020Eu, u"The device failed to accept the command within the timeout period. This may be caused by the device having entered an inconsistent state, or the timeout value for the command may need to be increased."},
    {0xC0AA020Fu, u"The media's speed is incompatible with the device. This may be caused by using higher or lower speed media than the range of speeds supported by the device."},
    {0xC0AA0210u, u"The device associated with this recorder during the last operation has been exclusively locked, causing this operation to failed."},
    {0xC0AA0211u, u"The client name is not valid."},
    {0xC0AA02FFu, u"The device reported unexpected or invalid data for a command."},
    {0xC0AA0300u, u"The write failed because the drive did not receive data quickly enough to continue writing. Moving the source data to the local computer, reducing the write speed, or enabling a 'buffer underrun free' setting may resolve this issue."},
    {0xC0AA0301u, u"The write failed because the drive returned error information that could not be recovered from."},
    {0xC0AA0400u, u"There is currently a write operation in progress."},
    {0xC0AA0401u, u"There is no write operation currently in progress."},
    {0xC0AA0402u, u"The requested operation is only valid with supported media."},
    {0xC0AA0403u, u"The provided stream to write is not supported."},
    {0xC0AA0404u, u"The provided stream to write is too large for the currently inserted media."},
    {0xC0AA0405u, u"Overwriting non-blank media is not allowed without the ForceOverwrite property set to VARIANT_TRUE."},
    {0xC0AA0406u, u"The current media type is unsupported."},
    {0xC0AA0407u, u"This device does not support the operations required by this disc format."},
    {0xC0AA0408u, u"The client name is not valid."},
    {0xC0AA0500u, u"There is currently a write operation in progress."},
    {0xC0AA0501u, u"There is no write operation currently in progress."},
    {0xC0AA0502u, u"The requested operation is only valid when media has been 'prepared'."},
    {0xC0AA0503u, u"The requested operation is not valid when media has been 'prepared' but not released."},
    {0xC0AA0504u, u"The property cannot be changed once the media has been written to."},
    {0xC0AA0505u, u"The table of contents cannot be retrieved from an empty disc."},
    {0xC0AA0506u, u"Only blank CD-R/RW media is supported."},
    {0xC0AA0507u, u"Only blank CD-R/RW media is supported."},
    {0xC0AA0508u, u"CD-R and CD-RW media support a maximum of 99 audio tracks."},
    {0xC0AA0509u, u"There is not enough space left on the media to add the provided audio track."},
    {0xC0AA050Au, u"You cannot prepare the media until you choose a recorder to use."},
    {0xC0AA050Bu, u"The ISRC provided is not valid."},
    {0xC0AA050Cu, u"The Media Catalog Number provided is not valid."},
    {0xC0AA050Du, u"The provided audio stream is not valid."},
    {0xC0AA050Eu, u"This device does not support the operations required by this disc format."},
    {0xC0AA050Fu, u"The client name is not valid."},
    {0xC0AA0600u, u"There is currently a write operation in progress."},
    {0xC0AA0601u, u"There is no write operation currently in progress."},
    {0xC0AA0602u, u"The requested operation is only valid when media has been 'prepared'."},
    {0xC0AA0603u, u"The requested operation is not valid when media has been 'prepared' but not released."},
    {0xC0AA0604u, u"The client name is not valid."},
    {0xC0AA0606u, u"Only blank CD-R/RW media is supported."},
    {0xC0AA0607u, u"Only blank CD-R/RW media is supported."},
    {0xC0AA0609u, u"There is not enough space on the media to add the provided session."},
    {0xC0AA060Au, u"You cannot prepare the media until you choose a recorder to use."},
    {0xC0AA060Du, u"The provided audio stream is not valid."},
    {0xC0AA060Eu, u"The requested data block type is not supported by the current device."},
    {0xC0AA060Fu, u"The stream does not contain a sufficient number of sectors in the leadin for the current media."},
    {0xC0AA0610u, u"This device does not support the operations required by this disc format."},
    {0xC0AA0909u, u"The current media type is unsupported."},
    {0xC0AA090Au, u"This device does not support the operations required by this disc format."},
    {0xC0AA090Bu, u"The client name is not valid."},
};

QString defaultText(const char *digits)
{
    return QStringLiteral("Une erreur s'est produite: erreur  ") + QLatin1String(digits);
}

} // namespace

TEST(ImapiErrorText, EveryCodeOfTheTableGivesItsText)
{
    QSet<QString> distinct;
    for (const Row &row : messages) {
        const QString expected = QString::fromUtf16(row.text);
        distinct.insert(expected);
        Variant asUnsigned(double(row.code));
        EXPECT_EQ(ImapiErrorText(asUnsigned), expected) << std::hex << row.code;
        Variant asSigned(int32_t(row.code));
        EXPECT_EQ(ImapiErrorText(asSigned), expected) << std::hex << row.code;
        EXPECT_EQ(ImapiErrorText(Error(int32_t(row.code))), expected) << std::hex << row.code;
    }
    EXPECT_EQ(std::size(messages), 89u);
    EXPECT_EQ(distinct.size(), 69);
}

TEST(ImapiErrorText, ANegativeNumberIsReadUnsignedAndWrittenBack)
{
    Variant code(int32_t(-1062600697));
    EXPECT_EQ(ImapiErrorText(code),
              QStringLiteral("La vérification du disque a échoué. Le disque peut contenir des erreurs et être inutilisable."));
    EXPECT_EQ(code.toDouble(), 3232366599.0);

    Variant readOnly(int32_t(-2136339968));
    EXPECT_EQ(ImapiErrorText(readOnly),
              QStringLiteral("The image has become read-only due to a call to IRawCDImageCreator.CreateResultImage."));
    EXPECT_EQ(readOnly.toDouble(), double(0x80AA0A00u));
}

TEST(ImapiErrorText, APositiveNumberIsLeftAsItWas)
{
    Variant code(int32_t(11141124));
    EXPECT_EQ(ImapiErrorText(code), QStringLiteral("La vitesse d'écriture choisie n'est pas supporté par le graveur. "
                                                   "La vitesse a été ajustée."));
    EXPECT_EQ(code, Variant(int32_t(11141124)));
}

TEST(ImapiErrorText, OtherNumbersGiveTheNumberedTextWithTwoBlanks)
{
    const std::pair<Variant, const char *> cases[] = {
        {Variant(int32_t(-1062599163)), "3232368133"}, // a gap in the table
        {Variant(int32_t(9)), "9"},
        {Variant(int32_t(0)), "0"},
        {Variant(int16_t(429)), "429"},
        {Variant(double(0x00AA0006u)), "11141126"}, // only the failure form is known
        {Variant(), "0"},
    };
    for (auto [code, digits] : cases)
        EXPECT_EQ(ImapiErrorText(code), defaultText(digits)) << digits;

    Variant gap(int32_t(-1062599163));
    ImapiErrorText(gap);
    EXPECT_EQ(gap.toDouble(), 3232368133.0);
    EXPECT_EQ(ImapiErrorText(Error(9)), defaultText("9"));
}

TEST(ImapiErrorText, NamedCodesAreTheTablesCodes)
{
    namespace imapi = platform::runtime::imapi;
    Variant noMedia(imapi::E_IMAPI_RECORDER_MEDIA_NO_MEDIA);
    EXPECT_EQ(ImapiErrorText(noMedia), QStringLiteral("There is no media in the device."));
    EXPECT_EQ(imapi::E_IMAPI_REQUEST_CANCELLED, int32_t(0xC0AA0002));
    EXPECT_EQ(imapi::IMAPI_E_IMAGE_SIZE_LIMIT, int32_t(0xC0AAB120));
    EXPECT_LT(imapi::E_IMAPI_ERASE_RECORDER_IN_USE, 0);
    EXPECT_GT(imapi::S_IMAPI_SPEEDADJUSTED, 0);
}
