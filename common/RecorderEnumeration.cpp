#include "RecorderEnumeration.h"

#include "IMAPI_2.h"

#include "platform/discmaster/DiscMaster.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace common {

using platform::discmaster::MsftDiscMaster2;
using platform::discmaster::MsftDiscRecorder2;
using platform::runtime::Variant;

namespace {

const QString FailedMark = QStringLiteral("@@@@@@@@@@");

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

void readRecorder(RecorderInfo &row, const QString &uniqueId)
{
    using IMAPI_2::DiscRecorder;
    DiscRecorder = std::make_shared<MsftDiscRecorder2>();
    DiscRecorder->InitializeDiscRecorder(uniqueId);
    row.UniqueId = DiscRecorder->ActiveDiscRecorder();
    row.VendorId = DiscRecorder->VendorId();
    row.ProductId = DiscRecorder->ProductId();
    row.ProductRevision = DiscRecorder->ProductRevision();
    row.VolumeName = DiscRecorder->VolumeName();
    row.CanLoadMedia = boolText(DiscRecorder->DeviceCanLoadMedia());
    row.LegacyDeviceNumber = QString::number(DiscRecorder->LegacyDeviceNumber());
    for (const QString &path : DiscRecorder->VolumePathNames())
        row.VolumePath = path;
    for (int32_t profile : DiscRecorder->SupportedProfiles()) {
        row.MediaBits = ProfileMediaBits(row.MediaBits, profile);
        row.MediaNames = AddProfileName(row.MediaNames, profile);
    }
}

void markFailed(RecorderInfo &row)
{
    row.UniqueId += FailedMark;
    row.CanLoadMedia = boolText(false);
    row.ProductId = QStringLiteral("- non disponible actuellement -");
    row.VendorId = QStringLiteral("Lecteur CD-Rom");
}

} // namespace

int16_t EnumerateRecorders()
{
    using namespace IMAPI_2;
    int16_t count = 0;
    try {
        DiscMaster = std::make_shared<MsftDiscMaster2>();
        count = platform::runtime::CInt(DiscMaster->Count());
        Recorders.assign(size_t(count) + 1, RecorderInfo{});
    } catch (const platform::runtime::Error &) {
        return 0;
    }
    for (int16_t i = 0; i < count; ++i) {
        RecorderInfo &row = Recorders[size_t(i)];
        try {
            readRecorder(row, DiscMaster->Item(i));
        } catch (const platform::runtime::Error &) {
            markFailed(row);
        }
        DiscRecorder.reset();
    }
    DiscMaster.reset();
    return count;
}

const QString UnavailableRecorderText = QStringLiteral("Ce lecteur est indisponible ou n'est pas un graveur.");

std::shared_ptr<MsftDiscRecorder2> OpenRecorder(int32_t row)
{
    using namespace IMAPI_2;
    if (row < 0 || size_t(row) >= Recorders.size())
        platform::runtime::raiseError(platform::runtime::SubscriptOutOfRange);
    const QString &uniqueId = Recorders[size_t(row)].UniqueId;
    DiscMaster = std::make_shared<MsftDiscMaster2>();
    bool connected = false;
    for (int32_t i = 0; i < DiscMaster->Count() && !connected; ++i)
        connected = DiscMaster->Item(i) == uniqueId;
    if (!connected)
        platform::runtime::raiseError(platform::discmaster::E_INVALIDARG, UnavailableRecorderText);
    auto recorder = std::make_shared<MsftDiscRecorder2>();
    recorder->InitializeDiscRecorder(uniqueId);
    return recorder;
}

int32_t ProfileMediaBits(int32_t bits, const Variant &profile)
{
    switch (profile.toLong()) {
    case 9: return bits | 0x01;
    case 10: return bits | 0x02;
    case 17: case 27: return bits | 0x04;
    case 18: case 19: case 20: case 26: case 42: return bits | 0x10;
    case 21: case 22: case 43: return bits | 0x08;
    case 65: case 66: return bits | 0x60;
    case 67: return bits | 0xC0;
    default: return bits;
    }
}

QString AddProfileName(const QString &names, const Variant &profile)
{
    QString name;
    switch (profile.toLong()) {
    case 9: name = QStringLiteral("CD-R;"); break;
    case 10: name = QStringLiteral("CD-RW;"); break;
    case 17: name = QStringLiteral("DVD-R;"); break;
    case 18: name = QStringLiteral("DVD-RAM;"); break;
    case 19: case 20: name = QStringLiteral("DVD-RW;"); break;
    case 21: case 22: name = QStringLiteral("DVD-R DL;"); break;
    case 27: name = QStringLiteral("DVD+R;"); break;
    case 26: case 42: name = QStringLiteral("DVD+RW;"); break;
    case 43: name = QStringLiteral("DVD+R DL;"); break;
    case 65: case 66: name = QStringLiteral("BD-R;"); break;
    case 67: name = QStringLiteral("BD-RW;"); break;
    default: return names;
    }
    return names.contains(name) ? names : names + name;
}

QString MediaTypeText(const Variant &mediaType)
{
    switch (mediaType.toLong()) {
    case 0: return QStringLiteral("    Lecteur vide ou type de disque non supporté.");
    case 1: return QStringLiteral("    CD-ROM");
    case 2: return QStringLiteral("    CD-R");
    case 3: return QStringLiteral("    CD-RW");
    case 4: return QStringLiteral("    DVD-ROM");
    case 5: return QStringLiteral("    DVD-RAM");
    case 6: return QStringLiteral("    DVD+R");
    case 7: return QStringLiteral("    DVD+RW");
    case 8: return QStringLiteral("    DVD+R Dual Layer");
    case 9: return QStringLiteral("    DVD-R");
    case 10: return QStringLiteral("    DVD-RW");
    case 11: return QStringLiteral("    DVD-R Dual Layer");
    case 13: return QStringLiteral("    DVD-RW Dual Layer");
    case 17: return QStringLiteral("    Blue-Ray BD-rom");
    case 18: return QStringLiteral("    Blue-Ray Disc R");
    case 19: return QStringLiteral("    Blue-Ray Disc RW");
    default: return {};
    }
}

} // namespace common
