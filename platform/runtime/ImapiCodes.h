// Result codes of the disc-mastering and file-system imaging services, by name.
// The disc layers raise them as the number of an Error; the programs compare
// against them and turn them into messages. Values are HRESULT-style codes held
// as signed 32-bit numbers, so failures are negative (int32_t(0xC0AA0202)).
//
// The facility is 0xAA throughout: 0x00AA.... success codes, 0x80AA.... warnings,
// 0xC0AA.... failures; 0xC0AAB1.. are the file-system image's own.
#pragma once

#include <cstdint>

namespace platform::runtime::imapi {

// --- disc mastering: general --------------------------------------------
constexpr int32_t E_IMAPI_REQUEST_CANCELLED = int32_t(0xC0AA0002);
// The literal is too big for a signed int, so it is unsigned (3232366595); the cast keeps the bits
// and gives -1062600701, the form in which Error::number() returns it.
constexpr int32_t E_IMAPI_RECORDER_REQUIRED = int32_t(0xC0AA0003);
// Success codes have the top bit clear and stay positive (11141124 here), so a test for a negative
// number does not catch them.
constexpr int32_t S_IMAPI_SPEEDADJUSTED = int32_t(0x00AA0004);
constexpr int32_t S_IMAPI_ROTATIONADJUSTED = int32_t(0x00AA0005);
// A value of its own, not a combination of the two flags above (4 | 5 is 5, not 6), so all three
// must be compared for equality.
constexpr int32_t S_IMAPI_BOTHADJUSTED = int32_t(0x00AA0006);
constexpr int32_t E_IMAPI_BURN_VERIFICATION_FAILED = int32_t(0xC0AA0007);

// --- recorder ------------------------------------------------------------
constexpr int32_t S_IMAPI_COMMAND_HAS_SENSE_DATA = int32_t(0x00AA0200);
// Failures start at 0201 because 0200 is taken by the success code above.
constexpr int32_t E_IMAPI_RECORDER_NO_SUCH_MODE_PAGE = int32_t(0xC0AA0201);
// As a signed number this is -1062600190. standardErrorText knows none of these codes, so raising
// one without a description leaves the text empty.
constexpr int32_t E_IMAPI_RECORDER_MEDIA_NO_MEDIA = int32_t(0xC0AA0202);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_INCOMPATIBLE = int32_t(0xC0AA0203);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_UPSIDE_DOWN = int32_t(0xC0AA0204);
// This code and the two after it describe states that can pass with time, unlike a missing or
// upside-down disc, which needs the user.
constexpr int32_t E_IMAPI_RECORDER_MEDIA_BECOMING_READY = int32_t(0xC0AA0205);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_FORMAT_IN_PROGRESS = int32_t(0xC0AA0206);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_BUSY = int32_t(0xC0AA0207);
constexpr int32_t E_IMAPI_RECORDER_INVALID_MODE_PARAMETERS = int32_t(0xC0AA0208);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_WRITE_PROTECTED = int32_t(0xC0AA0209);
// Means that the drive lacks the feature altogether; the next code means that it has the feature
// but that it is not active at the moment, for example because of the loaded disc.
constexpr int32_t E_IMAPI_RECORDER_NO_SUCH_FEATURE = int32_t(0xC0AA020A);
constexpr int32_t E_IMAPI_RECORDER_FEATURE_IS_NOT_CURRENT = int32_t(0xC0AA020B);
constexpr int32_t E_IMAPI_RECORDER_GET_CONFIGURATION_NOT_SUPPORTED = int32_t(0xC0AA020C);
constexpr int32_t E_IMAPI_RECORDER_COMMAND_TIMEOUT = int32_t(0xC0AA020D);
constexpr int32_t E_IMAPI_RECORDER_DVD_STRUCTURE_NOT_PRESENT = int32_t(0xC0AA020E);
constexpr int32_t E_IMAPI_RECORDER_MEDIA_SPEED_MISMATCH = int32_t(0xC0AA020F);
constexpr int32_t E_IMAPI_RECORDER_LOCKED = int32_t(0xC0AA0210);
constexpr int32_t E_IMAPI_RECORDER_CLIENT_NAME_IS_NOT_VALID = int32_t(0xC0AA0211);
// The numbering jumps from 0211 to 02FF, so the values of this group cannot be walked as a
// continuous range.
constexpr int32_t E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE = int32_t(0xC0AA02FF);

// --- writing -------------------------------------------------------------
constexpr int32_t E_IMAPI_LOSS_OF_STREAMING = int32_t(0xC0AA0300);
// Close in meaning to 02FF in the recorder group but a different number; a handler for bad drive
// responses has to compare with both.
constexpr int32_t E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE = int32_t(0xC0AA0301);
// Positive (11141890), though the writers below report the same condition as failures: 0401, 0501
// and 0601.
constexpr int32_t S_IMAPI_WRITE_NOT_IN_PROGRESS = int32_t(0x00AA0302);

// --- data writer ---------------------------------------------------------
constexpr int32_t E_IMAPI_DF2DATA_WRITE_IN_PROGRESS = int32_t(0xC0AA0400);
// The opposite of 0400: that one refuses an action because a write is running, this one because
// none is.
constexpr int32_t E_IMAPI_DF2DATA_WRITE_NOT_IN_PROGRESS = int32_t(0xC0AA0401);
constexpr int32_t E_IMAPI_DF2DATA_INVALID_MEDIA_STATE = int32_t(0xC0AA0402);
constexpr int32_t E_IMAPI_DF2DATA_STREAM_NOT_SUPPORTED = int32_t(0xC0AA0403);
constexpr int32_t E_IMAPI_DF2DATA_STREAM_TOO_LARGE_FOR_CURRENT_MEDIA = int32_t(0xC0AA0404);
// Each writer has its own "not blank" code: 0405 here, 0506 for track-at-once and 0606 for raw.
// Checking one does not cover the others.
constexpr int32_t E_IMAPI_DF2DATA_MEDIA_NOT_BLANK = int32_t(0xC0AA0405);
constexpr int32_t E_IMAPI_DF2DATA_MEDIA_IS_NOT_SUPPORTED = int32_t(0xC0AA0406);
constexpr int32_t E_IMAPI_DF2DATA_RECORDER_NOT_SUPPORTED = int32_t(0xC0AA0407);
constexpr int32_t E_IMAPI_DF2DATA_CLIENT_NAME_IS_NOT_VALID = int32_t(0xC0AA0408);

// --- track-at-once audio writer --------------------------------------------
constexpr int32_t E_IMAPI_DF2TAO_WRITE_IN_PROGRESS = int32_t(0xC0AA0500);
constexpr int32_t E_IMAPI_DF2TAO_WRITE_NOT_IN_PROGRESS = int32_t(0xC0AA0501);
// This code and the next are opposites: one reports a step that needs prepared media, the other a
// step that is refused once the media is prepared.
constexpr int32_t E_IMAPI_DF2TAO_MEDIA_IS_NOT_PREPARED = int32_t(0xC0AA0502);
constexpr int32_t E_IMAPI_DF2TAO_MEDIA_IS_PREPARED = int32_t(0xC0AA0503);
constexpr int32_t E_IMAPI_DF2TAO_PROPERTY_FOR_BLANK_MEDIA_ONLY = int32_t(0xC0AA0504);
constexpr int32_t E_IMAPI_DF2TAO_TABLE_OF_CONTENTS_EMPTY_DISC = int32_t(0xC0AA0505);
constexpr int32_t E_IMAPI_DF2TAO_MEDIA_IS_NOT_BLANK = int32_t(0xC0AA0506);
constexpr int32_t E_IMAPI_DF2TAO_MEDIA_IS_NOT_SUPPORTED = int32_t(0xC0AA0507);
// An audio CD can hold at most 99 tracks, so this can occur while there is still room on the disc;
// lack of room has its own code, 0509.
constexpr int32_t E_IMAPI_DF2TAO_TRACK_LIMIT_REACHED = int32_t(0xC0AA0508);
constexpr int32_t E_IMAPI_DF2TAO_NOT_ENOUGH_SPACE = int32_t(0xC0AA0509);
constexpr int32_t E_IMAPI_DF2TAO_NO_RECORDER_SPECIFIED = int32_t(0xC0AA050A);
// An ISRC identifies a single recording and so belongs to a track; the MCN of the next code
// belongs to the whole disc.
constexpr int32_t E_IMAPI_DF2TAO_INVALID_ISRC = int32_t(0xC0AA050B);
constexpr int32_t E_IMAPI_DF2TAO_INVALID_MCN = int32_t(0xC0AA050C);
constexpr int32_t E_IMAPI_DF2TAO_STREAM_NOT_SUPPORTED = int32_t(0xC0AA050D);
// Low parts do not carry over to the raw writer by adding 0x100: 050E is an unsupported recorder,
// but 060E is an unsupported data block type.
constexpr int32_t E_IMAPI_DF2TAO_RECORDER_NOT_SUPPORTED = int32_t(0xC0AA050E);
constexpr int32_t E_IMAPI_DF2TAO_CLIENT_NAME_IS_NOT_VALID = int32_t(0xC0AA050F);

// --- disc-at-once raw writer ---------------------------------------------
constexpr int32_t E_IMAPI_DF2RAW_WRITE_IN_PROGRESS = int32_t(0xC0AA0600);
constexpr int32_t E_IMAPI_DF2RAW_WRITE_NOT_IN_PROGRESS = int32_t(0xC0AA0601);
constexpr int32_t E_IMAPI_DF2RAW_MEDIA_IS_NOT_PREPARED = int32_t(0xC0AA0602);
constexpr int32_t E_IMAPI_DF2RAW_MEDIA_IS_PREPARED = int32_t(0xC0AA0603);
// Here the client name code is 0604, while the track-at-once writer has it at 050F and the data
// writer at 0408.
constexpr int32_t E_IMAPI_DF2RAW_CLIENT_NAME_IS_NOT_VALID = int32_t(0xC0AA0604);
// The sequence skips 0605, and later 0608, 060B and 060C; the numbers are fixed by the service, so
// the gaps must not be closed.
constexpr int32_t E_IMAPI_DF2RAW_MEDIA_IS_NOT_BLANK = int32_t(0xC0AA0606);
constexpr int32_t E_IMAPI_DF2RAW_MEDIA_IS_NOT_SUPPORTED = int32_t(0xC0AA0607);
constexpr int32_t E_IMAPI_DF2RAW_NOT_ENOUGH_SPACE = int32_t(0xC0AA0609);
constexpr int32_t E_IMAPI_DF2RAW_NO_RECORDER_SPECIFIED = int32_t(0xC0AA060A);
constexpr int32_t E_IMAPI_DF2RAW_STREAM_NOT_SUPPORTED = int32_t(0xC0AA060D);
constexpr int32_t E_IMAPI_DF2RAW_DATA_BLOCK_TYPE_NOT_SUPPORTED = int32_t(0xC0AA060E);
constexpr int32_t E_IMAPI_DF2RAW_STREAM_LEADIN_TOO_SHORT = int32_t(0xC0AA060F);
// The counterpart of 050E, moved to 0610.
constexpr int32_t E_IMAPI_DF2RAW_RECORDER_NOT_SUPPORTED = int32_t(0xC0AA0610);

// --- eraser --------------------------------------------------------------
constexpr int32_t E_IMAPI_ERASE_RECORDER_IN_USE = int32_t(0x80AA0900);
// The 0x80AA prefix also sets the top bit, so these codes are negative too (-2136340223 here) and
// a sign test treats them like the 0xC0AA failures.
constexpr int32_t E_IMAPI_ERASE_ONLY_ONE_RECORDER_SUPPORTED = int32_t(0x80AA0901);
constexpr int32_t E_IMAPI_ERASE_DISC_INFORMATION_TOO_SMALL = int32_t(0x80AA0902);
constexpr int32_t E_IMAPI_ERASE_MODE_PAGE_2A_TOO_SMALL = int32_t(0x80AA0903);
constexpr int32_t E_IMAPI_ERASE_MEDIA_IS_NOT_ERASABLE = int32_t(0x80AA0904);
constexpr int32_t E_IMAPI_ERASE_DRIVE_FAILED_ERASE_COMMAND = int32_t(0x80AA0905);
constexpr int32_t E_IMAPI_ERASE_TOOK_LONGER_THAN_ONE_HOUR = int32_t(0x80AA0906);
constexpr int32_t E_IMAPI_ERASE_UNEXPECTED_DRIVE_RESPONSE_DURING_ERASE = int32_t(0x80AA0907);
constexpr int32_t E_IMAPI_ERASE_DRIVE_FAILED_SPINUP_COMMAND = int32_t(0x80AA0908);
// From here on the group changes to the 0xC0AA prefix, so the upper half of the number alone does
// not tell whether a code comes from the eraser.
constexpr int32_t E_IMAPI_ERASE_MEDIA_IS_NOT_SUPPORTED = int32_t(0xC0AA0909);
constexpr int32_t E_IMAPI_ERASE_RECORDER_NOT_SUPPORTED = int32_t(0xC0AA090A);
constexpr int32_t E_IMAPI_ERASE_CLIENT_NAME_IS_NOT_VALID = int32_t(0xC0AA090B);

// --- raw CD image --------------------------------------------------------
constexpr int32_t E_IMAPI_RAW_IMAGE_IS_READ_ONLY = int32_t(0x80AA0A00);
// The raw image codes keep the 0x80AA prefix despite their E_ names, apart from the one success
// code at 0A08.
constexpr int32_t E_IMAPI_RAW_IMAGE_TOO_MANY_TRACKS = int32_t(0x80AA0A01);
constexpr int32_t E_IMAPI_RAW_IMAGE_SECTOR_TYPE_NOT_SUPPORTED = int32_t(0x80AA0A02);
constexpr int32_t E_IMAPI_RAW_IMAGE_NO_TRACKS = int32_t(0x80AA0A03);
constexpr int32_t E_IMAPI_RAW_IMAGE_TRACKS_ALREADY_ADDED = int32_t(0x80AA0A04);
constexpr int32_t E_IMAPI_RAW_IMAGE_INSUFFICIENT_SPACE = int32_t(0x80AA0A05);
constexpr int32_t E_IMAPI_RAW_IMAGE_TOO_MANY_TRACK_INDEXES = int32_t(0x80AA0A06);
constexpr int32_t E_IMAPI_RAW_IMAGE_TRACK_INDEX_NOT_FOUND = int32_t(0x80AA0A07);
// The only positive value in this group (11143688): an index that is already there is reported as
// a success, not as a failure.
constexpr int32_t S_IMAPI_RAW_IMAGE_TRACK_INDEX_ALREADY_EXISTS = int32_t(0x00AA0A08);
constexpr int32_t E_IMAPI_RAW_IMAGE_TRACK_INDEX_OFFSET_ZERO_CANNOT_BE_CLEARED = int32_t(0x80AA0A09);
constexpr int32_t E_IMAPI_RAW_IMAGE_TRACK_INDEX_TOO_CLOSE_TO_OTHER_INDEX = int32_t(0x80AA0A0A);

// --- file-system image ---------------------------------------------------
constexpr int32_t IMAPI_E_FSI_INTERNAL_ERROR = int32_t(0xC0AAB100);
// Names in this group start with IMAPI_E_ instead of E_IMAPI_, so a search for one prefix misses
// the other half of the list.
constexpr int32_t IMAPI_E_INVALID_PARAM = int32_t(0xC0AAB101);
constexpr int32_t IMAPI_E_READONLY = int32_t(0xC0AAB102);
constexpr int32_t IMAPI_E_NO_OUTPUT = int32_t(0xC0AAB103);
constexpr int32_t IMAPI_E_INVALID_VOLUME_NAME = int32_t(0xC0AAB104);
constexpr int32_t IMAPI_E_INVALID_DATE = int32_t(0xC0AAB105);
constexpr int32_t IMAPI_E_FILE_SYSTEM_NOT_EMPTY = int32_t(0xC0AAB106);
// Related codes start at a multiple of eight (B108, B110, B118 and so on), which explains the
// unused numbers between them, such as B107.
constexpr int32_t IMAPI_E_NOT_FILE = int32_t(0xC0AAB108);
constexpr int32_t IMAPI_E_NOT_DIR = int32_t(0xC0AAB109);
constexpr int32_t IMAPI_E_DIR_NOT_EMPTY = int32_t(0xC0AAB10A);
constexpr int32_t IMAPI_E_NOT_IN_FILE_SYSTEM = int32_t(0xC0AAB10B);
constexpr int32_t IMAPI_E_INVALID_PATH = int32_t(0xC0AAB110);
constexpr int32_t IMAPI_E_RESTRICTED_NAME_VIOLATION = int32_t(0xC0AAB111);
// The name is already taken; the next code instead means that no free name could be made.
constexpr int32_t IMAPI_E_DUP_NAME = int32_t(0xC0AAB112);
constexpr int32_t IMAPI_E_NO_UNIQUE_NAME = int32_t(0xC0AAB113);
// Covers an item of either kind; the two codes after it are specific to a file or a directory, so
// a general "not found" check needs all three.
constexpr int32_t IMAPI_E_ITEM_NOT_FOUND = int32_t(0xC0AAB118);
constexpr int32_t IMAPI_E_FILE_NOT_FOUND = int32_t(0xC0AAB119);
constexpr int32_t IMAPI_E_DIR_NOT_FOUND = int32_t(0xC0AAB11A);
constexpr int32_t IMAPI_E_IMAGE_SIZE_LIMIT = int32_t(0xC0AAB120);
constexpr int32_t IMAPI_E_IMAGE_TOO_BIG = int32_t(0xC0AAB121);
constexpr int32_t IMAPI_E_DATA_STREAM_INCONSISTENCY = int32_t(0xC0AAB128);
constexpr int32_t IMAPI_E_DATA_STREAM_READ_FAILURE = int32_t(0xC0AAB129);
constexpr int32_t IMAPI_E_DATA_STREAM_CREATE_FAILURE = int32_t(0xC0AAB12A);
constexpr int32_t IMAPI_E_DIRECTORY_READ_FAILURE = int32_t(0xC0AAB12B);
constexpr int32_t IMAPI_E_TOO_MANY_DIRS = int32_t(0xC0AAB130);
constexpr int32_t IMAPI_E_ISO9660_LEVELS = int32_t(0xC0AAB131);
constexpr int32_t IMAPI_E_DATA_TOO_BIG = int32_t(0xC0AAB132);
constexpr int32_t IMAPI_E_INCOMPATIBLE_PREVIOUS_SESSION = int32_t(0xC0AAB133);
constexpr int32_t IMAPI_E_STASHFILE_OPEN_FAILURE = int32_t(0xC0AAB138);
constexpr int32_t IMAPI_E_STASHFILE_SEEK_FAILURE = int32_t(0xC0AAB139);
constexpr int32_t IMAPI_E_STASHFILE_WRITE_FAILURE = int32_t(0xC0AAB13A);
constexpr int32_t IMAPI_E_STASHFILE_READ_FAILURE = int32_t(0xC0AAB13B);
constexpr int32_t IMAPI_E_INVALID_WORKING_DIRECTORY = int32_t(0xC0AAB140);
constexpr int32_t IMAPI_E_WORKING_DIRECTORY_SPACE = int32_t(0xC0AAB141);
// Concerns the stash file but is numbered with the working directory codes, apart from B138 to
// B13B, so a range check on those four misses it.
constexpr int32_t IMAPI_E_STASHFILE_MOVE = int32_t(0xC0AAB142);
constexpr int32_t IMAPI_E_BOOT_IMAGE_DATA = int32_t(0xC0AAB148);
constexpr int32_t IMAPI_E_BOOT_OBJECT_CONFLICT = int32_t(0xC0AAB149);
constexpr int32_t IMAPI_E_BOOT_EMULATION_IMAGE_SIZE_MISMATCH = int32_t(0xC0AAB14A);
constexpr int32_t IMAPI_E_EMPTY_DISC = int32_t(0xC0AAB150);
constexpr int32_t IMAPI_E_NO_SUPPORTED_FILE_SYSTEM = int32_t(0xC0AAB151);
constexpr int32_t IMAPI_E_FILE_SYSTEM_NOT_FOUND = int32_t(0xC0AAB152);
constexpr int32_t IMAPI_E_FILE_SYSTEM_READ_CONSISTENCY_ERROR = int32_t(0xC0AAB153);
constexpr int32_t IMAPI_E_FILE_SYSTEM_FEATURE_NOT_SUPPORTED = int32_t(0xC0AAB154);
// An imported file meets a directory of the same name. The reverse case is not next to it but at
// the end of the list, B15E.
constexpr int32_t IMAPI_E_IMPORT_TYPE_COLLISION_FILE_EXISTS_AS_DIRECTORY = int32_t(0xC0AAB155);
constexpr int32_t IMAPI_E_IMPORT_SEEK_FAILURE = int32_t(0xC0AAB156);
constexpr int32_t IMAPI_E_IMPORT_READ_FAILURE = int32_t(0xC0AAB157);
constexpr int32_t IMAPI_E_DISC_MISMATCH = int32_t(0xC0AAB158);
constexpr int32_t IMAPI_E_IMPORT_MEDIA_NOT_ALLOWED = int32_t(0xC0AAB159);
constexpr int32_t IMAPI_E_UDF_NOT_WRITE_COMPATIBLE = int32_t(0xC0AAB15A);
// Three separate multisession conditions follow: the chosen type does not fit, no type fits, and
// none has been set.
constexpr int32_t IMAPI_E_INCOMPATIBLE_MULTISESSION_TYPE = int32_t(0xC0AAB15B);
constexpr int32_t IMAPI_E_NO_COMPATIBLE_MULTISESSION_TYPE = int32_t(0xC0AAB15C);
constexpr int32_t IMAPI_E_MULTISESSION_NOT_SET = int32_t(0xC0AAB15D);
// The mirror image of B155: an imported directory meets a file of the same name. As a signed
// number it is -1062555298.
constexpr int32_t IMAPI_E_IMPORT_TYPE_COLLISION_DIRECTORY_EXISTS_AS_FILE = int32_t(0xC0AAB15E);

} // namespace platform::runtime::imapi
