/*
 * Turns the number of a disc-burning error into a message for the user. Both public functions
 * first bring the number into its unsigned 32-bit form, since the same code can arrive as a
 * negative signed number or as a large positive one. They then hand it to textForNumber, which
 * looks it up in a constant table and, when no row fits, builds a general message around the
 * number. The two differ in one effect: the Variant overload also changes the caller's variable,
 * the Error overload changes nothing. No state is kept between calls.
 */
#include "ImapiErrorText.h"

#include "platform/runtime/ImapiCodes.h"

#include <cstdint>

namespace common {

namespace imapi = platform::runtime::imapi;

namespace {

// One row of the table. The code is signed, so a value with its top bit set is stored as a
// negative number and has to be read as unsigned before it is compared. A code written as a plain
// hexadecimal literal above the signed range needs the explicit int32_t cast, because brace
// initialisation refuses the narrowing. The text points to a string literal, which lives as long
// as the program and ends in a zero, so a row owns nothing and needs no length.
struct CodeText {
    int32_t code;
    const char16_t *text;
};

// Each code once. 0xC0AA0006 is listed with the failure bits set, and the
// DVD-structure code shares the timeout text: the messages always read so.
constexpr CodeText codeTexts[] = {
    {imapi::S_IMAPI_SPEEDADJUSTED, u"La vitesse d'écriture choisie n'est pas supporté par le graveur. La vitesse a été ajustée."},
    {imapi::S_IMAPI_ROTATIONADJUSTED, u"Le type de rotation choisi n'est pas disponible. Il a été ajusté au possibilités du graveur."},
    {imapi::S_IMAPI_COMMAND_HAS_SENSE_DATA, u"The device accepted the command, but returned sense data, indicating an error."},
    {imapi::S_IMAPI_WRITE_NOT_IN_PROGRESS, u"aucune opération d'écriture n'est en cours."},
    {imapi::S_IMAPI_RAW_IMAGE_TRACK_INDEX_ALREADY_EXISTS, u"The specified LBA offset is already in the list of track indexes."},
    {imapi::E_IMAPI_ERASE_RECORDER_IN_USE, u"The format is currently using the disc recorder for an erase operation. Please wait for the erase to complete before attempting to set or clear the current disc recorder."},
    {imapi::E_IMAPI_ERASE_ONLY_ONE_RECORDER_SUPPORTED, u"The erase format only supports one recorder. You must clear the current recorder before setting a new one."},
    {imapi::E_IMAPI_ERASE_DISC_INFORMATION_TOO_SMALL, u"The drive did not report sufficient data for a READ DISC INFORMATION command. The drive may not be supported, or the media may not be correct."},
    {imapi::E_IMAPI_ERASE_MODE_PAGE_2A_TOO_SMALL, u"The drive did not report sufficient data for a MODE SENSE (page 0x2A) command. The drive may not be supported, or the media may not be correct."},
    {imapi::E_IMAPI_ERASE_MEDIA_IS_NOT_ERASABLE, u"The drive reported that the media is not erasable."},
    {imapi::E_IMAPI_ERASE_DRIVE_FAILED_ERASE_COMMAND, u"The drive failed the erase command."},
    {imapi::E_IMAPI_ERASE_TOOK_LONGER_THAN_ONE_HOUR, u"The drive did not complete the erase in one hour.The drive may require a power cycle, media removal, or other manual intervention to resume proper operation."},
    {imapi::E_IMAPI_ERASE_UNEXPECTED_DRIVE_RESPONSE_DURING_ERASE, u"The drive returned an unexpected error during the erase.The media may be unusable, the erase may be complete, or the drive may still be in the process of erasing the disc."},
    {imapi::E_IMAPI_ERASE_DRIVE_FAILED_SPINUP_COMMAND, u"The drive returned an error for a START UNIT (spinup) command. Manual intervention may be required."},
    {imapi::E_IMAPI_RAW_IMAGE_IS_READ_ONLY, u"The image has become read-only due to a call to IRawCDImageCreator.CreateResultImage."},
    {imapi::E_IMAPI_RAW_IMAGE_TOO_MANY_TRACKS, u"No more tracks may be added. CD media is restricted to a range of 1-99 tracks."},
    {imapi::E_IMAPI_RAW_IMAGE_SECTOR_TYPE_NOT_SUPPORTED, u"The requested sector type is not supported."},
    {imapi::E_IMAPI_RAW_IMAGE_NO_TRACKS, u"Tracks must be added to the image before using this function."},
    {imapi::E_IMAPI_RAW_IMAGE_TRACKS_ALREADY_ADDED, u"Tracks may not be added to the image prior to the use of this function."},
    {imapi::E_IMAPI_RAW_IMAGE_INSUFFICIENT_SPACE, u"Adding this track would exceed the limitations of the start of the leadout."},
    {imapi::E_IMAPI_RAW_IMAGE_TOO_MANY_TRACK_INDEXES, u"Adding this track would exceed the 99 index limit."},
    {imapi::E_IMAPI_RAW_IMAGE_TRACK_INDEX_NOT_FOUND, u"The specified LBA offset is not in the list of track indexes."},
    {imapi::E_IMAPI_RAW_IMAGE_TRACK_INDEX_OFFSET_ZERO_CANNOT_BE_CLEARED, u"Index 1 (LBA offset zero) cannot be cleared."},
    {imapi::E_IMAPI_RAW_IMAGE_TRACK_INDEX_TOO_CLOSE_TO_OTHER_INDEX, u"Each index must have a minimum size of ten sectors."},
    {imapi::E_IMAPI_REQUEST_CANCELLED, u"La requête a été annulée."},
    {imapi::E_IMAPI_RECORDER_REQUIRED, u"La requête nécessite qu'un graveur ait été sélectionné."},
    {int32_t(0xC0AA0006), u"La vitesse d'écriture choisie et le type de rotation requis ne sont pas supportés par le graveur et doivent être ajustés."},
    {imapi::E_IMAPI_BURN_VERIFICATION_FAILED, u"La vérification du disque a échoué. Le disque peut contenir des erreurs et être inutilisable."},
    {imapi::E_IMAPI_RECORDER_NO_SUCH_MODE_PAGE, u"The device reported that the requested mode page (and type) is not present."},
    {imapi::E_IMAPI_RECORDER_MEDIA_NO_MEDIA, u"There is no media in the device."},
    {imapi::E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE, u"The media is not compatible or of unknown physical format."},
    {imapi::E_IMAPI_RECORDER_MEDIA_UPSIDE_DOWN, u"The media is inserted upside down."},
    {imapi::E_IMAPI_RECORDER_MEDIA_BECOMING_READY, u"The drive reported that it is in the process of becoming ready. Please try the request again later."},
    {imapi::E_IMAPI_RECORDER_MEDIA_FORMAT_IN_PROGRESS, u"The media is currently being formatted. Please wait for the format to complete before attempting to use the media."},
    {imapi::E_IMAPI_RECORDER_MEDIA_BUSY, u"The drive reported that it is performing a long-running operation, such as finishing a write. The drive may be unusable for a long period of time."},
    {imapi::E_IMAPI_RECORDER_INVALID_MODE_PARAMETERS, u"The drive reported that the combination of parameters provided in the mode page for a MODE SELECT command were not supported."},
    {imapi::E_IMAPI_RECORDER_MEDIA_WRITE_PROTECTED, u"The drive reported that the media is write protected."},
    {imapi::E_IMAPI_RECORDER_NO_SUCH_FEATURE, u"The feature page requested is not supported by the device."},
    {imapi::E_IMAPI_RECORDER_FEATURE_IS_NOT_CURRENT, u"The feature page requested is supported, but is not marked as current."},
    {imapi::E_IMAPI_RECORDER_GET_CONFIGURATION_NOT_SUPPORTED, u"The drive does not support the GET CONFIGURATION command."},
    {imapi::E_IMAPI_RECORDER_COMMAND_TIMEOUT, u"The device failed to accept the command within the timeout period. This may be caused by the device having entered an inconsistent state, or the timeout value for the command may need to be increased."},
    {imapi::E_IMAPI_RECORDER_DVD_STRUCTURE_NOT_PRESENT, u"The device failed to accept the command within the timeout period. This may be caused by the device having entered an inconsistent state, or the timeout value for the command may need to be increased."},
    {imapi::E_IMAPI_RECORDER_MEDIA_SPEED_MISMATCH, u"The media's speed is incompatible with the device. This may be caused by using higher or lower speed media than the range of speeds supported by the device."},
    {imapi::E_IMAPI_RECORDER_LOCKED, u"The device associated with this recorder during the last operation has been exclusively locked, causing this operation to failed."},
    {imapi::E_IMAPI_RECORDER_CLIENT_NAME_IS_NOT_VALID, u"The client name is not valid."},
    {imapi::E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE, u"The device reported unexpected or invalid data for a command."},
    {imapi::E_IMAPI_LOSS_OF_STREAMING, u"The write failed because the drive did not receive data quickly enough to continue writing. Moving the source data to the local computer, reducing the write speed, or enabling a 'buffer underrun free' setting may resolve this issue."},
    {imapi::E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE, u"The write failed because the drive returned error information that could not be recovered from."},
    {imapi::E_IMAPI_DF2DATA_WRITE_IN_PROGRESS, u"There is currently a write operation in progress."},
    {imapi::E_IMAPI_DF2DATA_WRITE_NOT_IN_PROGRESS, u"There is no write operation currently in progress."},
    {imapi::E_IMAPI_DF2DATA_INVALID_MEDIA_STATE, u"The requested operation is only valid with supported media."},
    {imapi::E_IMAPI_DF2DATA_STREAM_NOT_SUPPORTED, u"The provided stream to write is not supported."},
    {imapi::E_IMAPI_DF2DATA_STREAM_TOO_LARGE_FOR_CURRENT_MEDIA, u"The provided stream to write is too large for the currently inserted media."},
    {imapi::E_IMAPI_DF2DATA_MEDIA_NOT_BLANK, u"Overwriting non-blank media is not allowed without the ForceOverwrite property set to VARIANT_TRUE."},
    {imapi::E_IMAPI_DF2DATA_MEDIA_IS_NOT_SUPPORTED, u"The current media type is unsupported."},
    {imapi::E_IMAPI_DF2DATA_RECORDER_NOT_SUPPORTED, u"This device does not support the operations required by this disc format."},
    {imapi::E_IMAPI_DF2DATA_CLIENT_NAME_IS_NOT_VALID, u"The client name is not valid."},
    {imapi::E_IMAPI_DF2TAO_WRITE_IN_PROGRESS, u"There is currently a write operation in progress."},
    {imapi::E_IMAPI_DF2TAO_WRITE_NOT_IN_PROGRESS, u"There is no write operation currently in progress."},
    {imapi::E_IMAPI_DF2TAO_MEDIA_IS_NOT_PREPARED, u"The requested operation is only valid when media has been 'prepared'."},
    {imapi::E_IMAPI_DF2TAO_MEDIA_IS_PREPARED, u"The requested operation is not valid when media has been 'prepared' but not released."},
    {imapi::E_IMAPI_DF2TAO_PROPERTY_FOR_BLANK_MEDIA_ONLY, u"The property cannot be changed once the media has been written to."},
    {imapi::E_IMAPI_DF2TAO_TABLE_OF_CONTENTS_EMPTY_DISC, u"The table of contents cannot be retrieved from an empty disc."},
    {imapi::E_IMAPI_DF2TAO_MEDIA_IS_NOT_BLANK, u"Only blank CD-R/RW media is supported."},
    {imapi::E_IMAPI_DF2TAO_MEDIA_IS_NOT_SUPPORTED, u"Only blank CD-R/RW media is supported."},
    {imapi::E_IMAPI_DF2TAO_TRACK_LIMIT_REACHED, u"CD-R and CD-RW media support a maximum of 99 audio tracks."},
    {imapi::E_IMAPI_DF2TAO_NOT_ENOUGH_SPACE, u"There is not enough space left on the media to add the provided audio track."},
    {imapi::E_IMAPI_DF2TAO_NO_RECORDER_SPECIFIED, u"You cannot prepare the media until you choose a recorder to use."},
    {imapi::E_IMAPI_DF2TAO_INVALID_ISRC, u"The ISRC provided is not valid."},
    {imapi::E_IMAPI_DF2TAO_INVALID_MCN, u"The Media Catalog Number provided is not valid."},
    {imapi::E_IMAPI_DF2TAO_STREAM_NOT_SUPPORTED, u"The provided audio stream is not valid."},
    {imapi::E_IMAPI_DF2TAO_RECORDER_NOT_SUPPORTED, u"This device does not support the operations required by this disc format."},
    {imapi::E_IMAPI_DF2TAO_CLIENT_NAME_IS_NOT_VALID, u"The client name is not valid."},
    {imapi::E_IMAPI_DF2RAW_WRITE_IN_PROGRESS, u"There is currently a write operation in progress."},
    {imapi::E_IMAPI_DF2RAW_WRITE_NOT_IN_PROGRESS, u"There is no write operation currently in progress."},
    {imapi::E_IMAPI_DF2RAW_MEDIA_IS_NOT_PREPARED, u"The requested operation is only valid when media has been 'prepared'."},
    {imapi::E_IMAPI_DF2RAW_MEDIA_IS_PREPARED, u"The requested operation is not valid when media has been 'prepared' but not released."},
    {imapi::E_IMAPI_DF2RAW_CLIENT_NAME_IS_NOT_VALID, u"The client name is not valid."},
    {imapi::E_IMAPI_DF2RAW_MEDIA_IS_NOT_BLANK, u"Only blank CD-R/RW media is supported."},
    {imapi::E_IMAPI_DF2RAW_MEDIA_IS_NOT_SUPPORTED, u"Only blank CD-R/RW media is supported."},
    {imapi::E_IMAPI_DF2RAW_NOT_ENOUGH_SPACE, u"There is not enough space on the media to add the provided session."},
    {imapi::E_IMAPI_DF2RAW_NO_RECORDER_SPECIFIED, u"You cannot prepare the media until you choose a recorder to use."},
    {imapi::E_IMAPI_DF2RAW_STREAM_NOT_SUPPORTED, u"The provided audio stream is not valid."},
    {imapi::E_IMAPI_DF2RAW_DATA_BLOCK_TYPE_NOT_SUPPORTED, u"The requested data block type is not supported by the current device."},
    {imapi::E_IMAPI_DF2RAW_STREAM_LEADIN_TOO_SHORT, u"The stream does not contain a sufficient number of sectors in the leadin for the current media."},
    {imapi::E_IMAPI_DF2RAW_RECORDER_NOT_SUPPORTED, u"This device does not support the operations required by this disc format."},
    {imapi::E_IMAPI_ERASE_MEDIA_IS_NOT_SUPPORTED, u"The current media type is unsupported."},
    {imapi::E_IMAPI_ERASE_RECORDER_NOT_SUPPORTED, u"This device does not support the operations required by this disc format."},
    {imapi::E_IMAPI_ERASE_CLIENT_NAME_IS_NOT_VALID, u"The client name is not valid."},
};

// 2 to the power 32, the distance between the signed and the unsigned reading of a 32-bit number
// whose top bit is set. Adding it to -1 gives 4294967295, and adding it to -2147483648 gives
// 2147483648.
constexpr double twoToThe32 = 4294967296.0;

// Expects the unsigned form, from 0 to 4294967295; a code still negative here would match no row
// and be printed with its minus sign. Zero gets no special treatment as a success: without a row
// of its own it ends in the general message like any other unlisted number. That message writes
// the number in decimal with format 'f' and no decimals, because the default format of
// QString::number would shorten 2147500037 to 2.1475e+09.
QString textForNumber(double number)
{
    // A plain search from the top that returns at the first match, so the order of the rows has no
    // effect as long as each code occurs once. If a code were entered twice, the later text would
    // never be shown.
    for (const CodeText &row : codeTexts) {
        // The cast to uint32_t gives the row the same unsigned form as the argument. The row
        // 0xC0AA0006 is stored as -1062600698 and becomes 3232366598 again; without the cast it
        // could not equal a normalised number. A code without the top bit stays as it is.
        // Comparing doubles with == is exact here, since a double holds each 32-bit integer
        // without rounding. A number with a fraction equals no row.
        if (number == double(uint32_t(row.code)))
            return QString::fromUtf16(row.text);
    }
    // Two blanks after "erreur", as the message has always been written.
    return QStringLiteral("Une erreur s'est produite: erreur ") + QLatin1Char(' ')
           + QString::number(number, 'f', 0);
}

} // namespace

// Takes the Variant by non-const reference because it is also a result: a negative code is
// replaced by its unsigned form, so a caller that shows or compares the variable afterwards sees
// the number the message uses. A second call with the same variable finds it no longer negative
// and leaves it alone, giving the same text. The caller must pass a variable of its own, not a
// temporary or a constant.
QString ImapiErrorText(platform::runtime::Variant &code)
{
    double number = code.toDouble();
    // Only a negative number is shifted. A code that is already unsigned, or one without the top
    // bit, passes through, and the caller's Variant then keeps its value and its type. One
    // addition is enough for the signed 32-bit range, which it moves to 2147483648 and above.
    if (number < 0) {
        number += twoToThe32;
        // Written back as a double, whatever type the Variant held before: -1062600698 comes back
        // as 3232366598, which a signed 32-bit integer could not hold.
        code = platform::runtime::Variant(number);
    }
    return textForNumber(number);
}

// Gives the same text as the other overload for the same code, but takes a constant reference and
// leaves the error as it was. Use it directly on a caught error; a caller that needs the unsigned
// number itself has to work it out or go through the Variant overload.
QString ImapiErrorText(const platform::runtime::Error &code)
{
    // The number becomes a double before the addition below, so the sum cannot overflow the
    // integer range.
    const double number = code.number();
    // Follows the same rule as the Variant overload, and the two must stay alike, or one code
    // would get different messages depending on how it was reported. For example, -2147467259 goes
    // on as 2147500037, while 5 goes on unchanged.
    return textForNumber(number < 0 ? number + twoToThe32 : number);
}

} // namespace common
