/*
 * Turns a list of key=value settings into a folder that describes one emulated recorder:
 * recorder.json for the drive itself, state.json for its tray, medium, queue and faults, and
 * medium.img when the inserted medium has data. The settings are first sorted into one map for the
 * recorder, one map per medium and a JSON object of faults, and small parsers then turn their text
 * into numbers, lists and flags. All of this happens before the disk is changed, so a refused
 * setting leaves an existing recorder of that name as it was. Every refusal goes through one
 * function that raises a runtime error.
 */
#include "EmulatedRecorderMaker.h"

#include "platform/discmaster/DiscMaster.h"
#include "platform/discmaster/EmulatedRecorders.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <map>

namespace discmaster_testing {

using namespace platform::discmaster;
using platform::runtime::raiseError;

namespace {

// Being noreturn, it lets the callers end on a refusal without a return value, as `yes` does after
// its last test.
[[noreturn]] void refuse(const QString &text)
{
    raiseError(platform::runtime::InvalidProcedureCall, text, QStringLiteral("make_emulated_recorder"));
}

// Accepts decimal, or hexadecimal after "0x" in either case. `key` only serves the error text.
// Empty text is no number and is refused.
int32_t number(const QString &text, const QString &key)
{
    bool ok = false;
    const qlonglong value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                                       : text.toLongLong(&ok);
    if (!ok)
        refuse(QStringLiteral("%1: \"%2\" is not a number").arg(key, text));
    // Going through uint32_t keeps the low 32 bits, so an error code written as 0xC0AA0300
    // (3232367360) becomes the negative int32_t -1062599936, the form such codes have elsewhere in
    // the program.
    return int32_t(uint32_t(value));
}

// Looks the text up in upper case, so the tables must have upper-case keys: "dvd+r" finds "DVD+R".
// Text that is no known name is read as a number, which lets a caller give a value the table
// lacks.
int32_t named(const std::map<QString, int32_t> &names, const QString &text, const QString &key)
{
    const auto found = names.find(text.toUpper());
    return found != names.end() ? found->second : number(text, key);
}

const std::map<QString, int32_t> MediaTypes = {
    {"CD-ROM", MediaCdRom}, {"CD-R", MediaCdR}, {"CD-RW", MediaCdRw}, {"DVD-ROM", MediaDvdRom},
    {"DVD-RAM", MediaDvdRam}, {"DVD+R", MediaDvdPlusR}, {"DVD+RW", MediaDvdPlusRw},
    {"DVD+R-DL", MediaDvdPlusRDualLayer}, {"DVD-R", MediaDvdDashR}, {"DVD-RW", MediaDvdDashRw},
    {"DVD-R-DL", MediaDvdDashRDualLayer}, {"DISK", MediaDisk}, {"DVD+RW-DL", MediaDvdPlusRwDualLayer},
    {"BD-ROM", MediaBdRom}, {"BD-R", MediaBdR}, {"BD-RE", MediaBdRe}};

// Kept apart from MediaTypes because one name stands for different things in the two: "DVD+R" is
// 0x1B here and MediaDvdPlusR there. Some profiles, such as "DVD-RW-SEQ", have no media type of
// that name.
const std::map<QString, int32_t> Profiles = {
    {"CD-ROM", 0x08}, {"CD-R", 0x09}, {"CD-RW", 0x0A}, {"DVD-ROM", 0x10}, {"DVD-R", 0x11},
    {"DVD-RAM", 0x12}, {"DVD-RW", 0x13}, {"DVD-RW-SEQ", 0x14}, {"DVD-R-DL", 0x15}, {"DVD-R-DL-JUMP", 0x16},
    {"DVD+RW", 0x1A}, {"DVD+R", 0x1B}, {"DVD+RW-DL", 0x2A}, {"DVD+R-DL", 0x2B}, {"BD-ROM", 0x40},
    {"BD-R", 0x41}, {"BD-R-RRM", 0x42}, {"BD-RE", 0x43}};

// Without `names` each item must be a number. Empty items are dropped and the rest trimmed, so
// "CD-R,,DVD+R" with the profile table gives [9, 27], and empty text gives an empty array.
QJsonArray list(const QString &text, const QString &key, const std::map<QString, int32_t> &names = {})
{
    QJsonArray array;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        array.append(named(names, item.trimmed(), key));
    return array;
}

// Empty text counts as yes, so a bare key such as "load" switches its setting on. The words are
// compared in lower case only; "Yes" is refused.
bool yes(const QString &text, const QString &key)
{
    if (text.isEmpty() || text == QLatin1String("yes") || text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("no") || text == QLatin1String("false"))
        return false;
    refuse(QStringLiteral("%1: \"%2\" is neither yes nor no").arg(key, text));
}

int64_t defaultCapacity(int32_t type)
{
    switch (type) {
    case MediaCdRom: case MediaCdR: case MediaCdRw: return 359847;
    case MediaDvdPlusRDualLayer: case MediaDvdDashRDualLayer: case MediaDvdPlusRwDualLayer: return 4173824;
    case MediaBdRom: case MediaBdR: case MediaBdRe: return 12219392;
    // Also serves DVD-RAM, DISK and types given as a plain number.
    default: return 2295104;
    }
}

QJsonArray defaultSpeeds(int32_t type)
{
    switch (type) {
    case MediaCdRom: case MediaCdR: case MediaCdRw: return {1760, 4224};
    case MediaBdRom: case MediaBdR: case MediaBdRe: return {2195, 4390};
    default: return {2770, 5540, 11080};
    }
}

// One medium from its settings; `data` receives the file that holds its sectors.
QJsonValue medium(const std::map<QString, QString> &settings, QString &data)
{
    // A key that is absent and a key with an empty value look the same here: both give an empty
    // string, and so the default.
    const auto get = [&](const char *key) {
        const auto found = settings.find(QString::fromLatin1(key));
        return found == settings.end() ? QString() : found->second;
    };
    const QString typeText = get("medium");
    // Null stands for no medium. `data` is left untouched on this path, so a data file given along
    // with "none" is neither checked nor copied.
    if (typeText.isEmpty() || typeText == QLatin1String("none"))
        return QJsonValue::Null;
    const int32_t type = named(MediaTypes, typeText, QStringLiteral("medium"));
    data = get("data");
    if (!data.isEmpty() && !QFileInfo(data).isFile())
        refuse(QStringLiteral("data: %1 is not a file").arg(data));
    // Rounds up, so a last sector that is only partly filled still counts as a whole one. An empty
    // file gives 0 blocks, and the medium then defaults to blank.
    const int64_t dataBlocks = data.isEmpty() ? 0 : (QFileInfo(data).size() + SectorSize - 1) / SectorSize;
    const QString state = get("state").isEmpty() ? (dataBlocks > 0 ? QStringLiteral("appendable") : QStringLiteral("blank"))
                                                 : get("state");
    if (state != QLatin1String("blank") && state != QLatin1String("appendable") && state != QLatin1String("closed"))
        refuse(QStringLiteral("state: \"%1\" is not blank, appendable or closed").arg(state));
    const int64_t capacity = get("capacity").isEmpty() ? defaultCapacity(type) : number(get("capacity"), "capacity");
    // An explicit `used` wins over the size of the data file.
    int64_t used = get("used").isEmpty() ? dataBlocks : number(get("used"), "used");
    // A medium that is not blank must hold something: state=closed alone gets one session of 1000
    // blocks, and so does state=closed with used=0.
    if (state != QLatin1String("blank") && used == 0)
        used = 1000;
    // The state wins over the amount: state=blank with used=500 ends with no session at all.
    if (state == QLatin1String("blank"))
        used = 0;
    QJsonArray sessions;
    // One session from block 0 covers everything used. The cast picks a number type that
    // QJsonValue takes directly, and a double holds block counts of this size exactly.
    if (used > 0)
        sessions.append(QJsonObject{{"start", 0}, {"blocks", double(used)}});
    // The shared conversion supplies the basic fields. The assignments below must follow it, since
    // they replace any value it gave the same keys.
    QJsonObject object = emulation::mediumToJson(Medium{.physicalType = type,
                                                        .capacity = capacity,
                                                        .rewritable = get("rewritable").isEmpty()
                                                                          ? isRewritableType(type)
                                                                          : yes(get("rewritable"), "rewritable")});
    object["state"] = state;
    object["sessions"] = sessions;
    object["writeSpeeds"] = get("medium-speeds").isEmpty() ? defaultSpeeds(type) : list(get("medium-speeds"), "medium-speeds");
    // Stored as an absolute path, so that it still holds for a process started in another
    // directory.
    if (!data.isEmpty())
        object["data"] = QFileInfo(data).absoluteFilePath();
    return object;
}

// Faults are keyed by operation, so a second fault for the same operation replaces the first. For
// example "Write:fail:0xC0AA0300:2" sets "Write" to a "fail" of -1062599936 and "times" of 2;
// without the last part, "times" is 1.
void addFault(QJsonObject &faults, const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 3)
        refuse(QStringLiteral("fault: \"%1\" is not Operation:kind:value").arg(text));
    const QString &kind = parts[1];
    if (kind == QLatin1String("unsupported") || kind == QLatin1String("supported"))
        faults[parts[0]] = QJsonObject{{kind, number(parts[2], "fault")}};
    else if (kind == QLatin1String("fail"))
        faults[parts[0]] = QJsonObject{{"fail", number(parts[2], "fault")},
                                       {"times", parts.size() > 3 ? number(parts[3], "fault") : 1}};
    else if (kind == QLatin1String("sector"))
        faults[parts[0]] = QJsonObject{{"failAtSector", number(parts[2], "fault")},
                                       {"fail", parts.size() > 3 ? number(parts[3], "fault") : int32_t(0xC0AA0300)}};
    else
        refuse(QStringLiteral("fault: unknown kind \"%1\"").arg(kind));
}

} // namespace

QString makeEmulatedRecorder(const QString &root, const QString &name, const QStringList &settings)
{
    // With no slash and no leading dot, the name can be neither ".." nor a path, and the folder
    // lies directly below `root`.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        refuse(QStringLiteral("\"%1\" cannot name a recorder folder").arg(name));
    // Starts with one empty map, so media.back() is valid before the first "then". The first map
    // becomes the inserted medium, the later ones the queue; a map left empty becomes a null
    // entry.
    std::vector<std::map<QString, QString>> media(1);
    QJsonObject faults;
    std::map<QString, QString> recorder;
    static const QStringList RecorderKeys = {"vendor", "product", "revision", "volume", "paths", "load", "legacy",
                                             "profiles", "speeds", "fail-init", "realtime", "verify"};
    static const QStringList MediumKeys = {"medium", "state", "capacity", "used", "medium-speeds", "rewritable", "data"};
    QString tray = QStringLiteral("closed");
    // A repeated key keeps its last value, while each "fault" adds to the object. Recorder keys
    // and "tray" may stand anywhere, but medium keys belong to the medium begun by the last
    // "then".
    for (const QString &setting : settings) {
        if (setting == QLatin1String("then")) {
            media.emplace_back();
            continue;
        }
        // Only the first "=" separates, so a value may contain others. Without one, `equals` is -1
        // and left(-1) returns the whole text, which makes a bare word a key with an empty value.
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        const QString key = setting.left(equals);
        const QString value = equals < 0 ? QString() : setting.mid(equals + 1);
        if (key == QLatin1String("fault"))
            addFault(faults, value);
        else if (key == QLatin1String("tray"))
            tray = value;
        else if (RecorderKeys.contains(key))
            recorder[key] = value;
        else if (MediumKeys.contains(key))
            media.back()[key] = value;
        else
            refuse(QStringLiteral("unknown setting \"%1\"").arg(setting));
    }
    if (tray != QLatin1String("open") && tray != QLatin1String("closed"))
        refuse(QStringLiteral("tray: \"%1\" is neither open nor closed").arg(tray));
    // The fallback applies only when the key is absent. An empty value is kept, so "profiles="
    // gives a recorder without profiles, not the default five.
    const auto get = [&](const char *key, const char *fallback) {
        const auto found = recorder.find(QString::fromLatin1(key));
        return found == recorder.end() ? QString::fromLatin1(fallback) : found->second;
    };

    QJsonObject description{{"vendorId", get("vendor", "EMULATED")},
                            {"productId", get("product", "DVD-RW RECORDER")},
                            {"productRevision", get("revision", "1.00")},
                            {"volumeName", get("volume", "")},
                            {"volumePathNames", QJsonArray::fromStringList(get("paths", "").split(',', Qt::SkipEmptyParts))},
                            {"canLoadMedia", yes(get("load", "yes"), "load")},
                            {"legacyDeviceNumber", number(get("legacy", "0"), "legacy")},
                            {"profiles", list(get("profiles", "CD-R,CD-RW,DVD-R,DVD+R,DVD+RW"), "profiles", Profiles)},
                            {"writeSpeeds", list(get("speeds", ""), "speeds")},
                            {"realTime", recorder.count("realtime") > 0},
                            {"verify", recorder.count("verify") > 0}};
    // A bare "fail-init" stores true; with a value it stores that error code.
    if (recorder.count("fail-init"))
        description["failsToInitialise"] = recorder["fail-init"].isEmpty() ? QJsonValue(true)
                                                                          : QJsonValue(number(recorder["fail-init"], "fail-init"));

    QString data;
    // `data` stays empty if there is no medium or no file, and no image is then copied.
    const QJsonValue inserted = medium(media.front(), data);
    QJsonArray queue;
    for (size_t i = 1; i < media.size(); ++i) {
        // Queued media keep only the path in their JSON; their files are not copied into the
        // folder.
        QString ignored;
        queue.append(medium(media[i], ignored));
    }

    const QString folder = QDir(root).filePath(name);
    if (!QDir().mkpath(folder))
        refuse(QStringLiteral("cannot create %1").arg(folder));
    // QFile::copy does not overwrite, so an image from an earlier recorder of this name must go
    // first. When the new medium has no data, this also keeps the old image from staying behind. A
    // missing file is normal, hence the unchecked result.
    QFile::remove(folder + QStringLiteral("/medium.img"));
    if (!data.isEmpty() ? !QFile::copy(data, folder + QStringLiteral("/medium.img")) : false)
        refuse(QStringLiteral("cannot copy %1").arg(data));
    emulation::saveJson(folder + QStringLiteral("/recorder.json"), description);
    emulation::saveJson(folder + QStringLiteral("/state.json"),
                        QJsonObject{{"tray", tray}, {"medium", inserted}, {"queue", queue}, {"faults", faults}});
    return folder;
}

QString makeEmulatedRecorder(const QString &root, const QString &description)
{
    // Splitting at blanks means no value can contain one here; a product name with a space needs
    // the list form.
    QStringList words = description.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        refuse(QStringLiteral("an empty description"));
    const QString name = words.takeFirst();
    return makeEmulatedRecorder(root, name, words);
}

} // namespace discmaster_testing
