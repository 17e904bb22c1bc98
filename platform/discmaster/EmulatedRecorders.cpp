#include "EmulatedRecorders.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::discmaster {

using runtime::raiseError;

namespace {
const QString Source = QStringLiteral("DiscMaster.EmulatedRecorder");
}

namespace emulation {

namespace {

QString stateName(Medium::State state)
{
    switch (state) {
    case Medium::State::Blank: return QStringLiteral("blank");
    case Medium::State::Appendable: return QStringLiteral("appendable");
    case Medium::State::Closed: return QStringLiteral("closed");
    }
    return {};
}

[[noreturn]] void malformed(const QString &where, const QString &what)
{
    raiseError(E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE, where + QStringLiteral(": ") + what, Source);
}

std::vector<int32_t> numbers(const QJsonValue &value, const QString &where, const QString &key)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        malformed(where, key + QStringLiteral(" must be a list of numbers"));
    std::vector<int32_t> result;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isDouble())
            malformed(where, key + QStringLiteral(" must be a list of numbers"));
        result.push_back(int32_t(item.toDouble()));
    }
    return result;
}

QJsonArray toArray(const std::vector<int32_t> &values)
{
    QJsonArray array;
    for (int32_t value : values)
        array.append(value);
    return array;
}

} // namespace

QString rootFolder()
{
    return qEnvironmentVariable("DISCMASTER_EMULATION");
}

QString uniqueIdFor(const QString &folderName)
{
    return QStringLiteral("emulated:") + folderName;
}

QJsonObject mediumToJson(const std::optional<Medium> &medium)
{
    if (!medium)
        return {};
    QJsonArray sessions;
    for (const Session &session : medium->sessions) {
        QJsonObject entry{{QStringLiteral("start"), double(session.start)}, {QStringLiteral("blocks"), double(session.blocks)}};
        if (session.damaged)
            entry.insert(QStringLiteral("damaged"), true);
        sessions.append(entry);
    }
    return QJsonObject{{QStringLiteral("type"), medium->physicalType},
                       {QStringLiteral("state"), stateName(medium->state)},
                       {QStringLiteral("capacity"), double(medium->capacity)},
                       {QStringLiteral("sessions"), sessions},
                       {QStringLiteral("writeSpeeds"), toArray(medium->writeSpeeds)},
                       {QStringLiteral("rewritable"), medium->rewritable}};
}

std::optional<Medium> mediumFromJson(const QJsonValue &value, const QString &where)
{
    if (value.isNull() || value.isUndefined() || (value.isObject() && value.toObject().isEmpty()))
        return std::nullopt;
    if (!value.isObject())
        malformed(where, QStringLiteral("the medium must be an object or null"));
    const QJsonObject object = value.toObject();
    Medium medium;
    if (!object.value(QStringLiteral("type")).isDouble())
        malformed(where, QStringLiteral("the medium has no type"));
    medium.physicalType = object.value(QStringLiteral("type")).toInt();
    const QString state = object.value(QStringLiteral("state")).toString(QStringLiteral("blank"));
    if (state == QLatin1String("blank"))
        medium.state = Medium::State::Blank;
    else if (state == QLatin1String("appendable"))
        medium.state = Medium::State::Appendable;
    else if (state == QLatin1String("closed"))
        medium.state = Medium::State::Closed;
    else
        malformed(where, QStringLiteral("unknown medium state \"%1\"").arg(state));
    medium.capacity = int64_t(object.value(QStringLiteral("capacity")).toDouble());
    if (medium.capacity < 0)
        malformed(where, QStringLiteral("negative capacity"));
    for (const QJsonValue &item : object.value(QStringLiteral("sessions")).toArray()) {
        const QJsonObject session = item.toObject();
        medium.sessions.push_back({int64_t(session.value(QStringLiteral("start")).toDouble()),
                                   int64_t(session.value(QStringLiteral("blocks")).toDouble()),
                                   session.value(QStringLiteral("damaged")).toBool()});
        if (medium.sessions.back().start < 0 || medium.sessions.back().blocks < 0)
            malformed(where, QStringLiteral("a session with a negative extent"));
    }
    if (medium.usedBlocks() > medium.capacity)
        malformed(where, QStringLiteral("more sectors used than the medium holds"));
    medium.writeSpeeds = numbers(object.value(QStringLiteral("writeSpeeds")), where, QStringLiteral("writeSpeeds"));
    medium.rewritable = object.value(QStringLiteral("rewritable")).toBool();
    return medium;
}

void saveJson(const QString &path, const QJsonObject &object)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit())
        raiseError(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE,
                   QStringLiteral("cannot save %1: %2").arg(path, file.errorString()), Source);
}

} // namespace emulation

namespace {

using namespace emulation;

// Reads until `bytes` bytes came or the stream ended.
size_t readFully(imaging::Stream &stream, char *buffer, size_t bytes)
{
    size_t done = 0;
    while (done < bytes) {
        const int64_t got = stream.read(buffer + done, int64_t(bytes - done));
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return done;
}

// The lock goes with the descriptor; the holder's name stays in the file until
// the next holder writes its own.
class FileLock final : public ExclusiveAccess {
public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override { ::close(fd_); }

private:
    int fd_;
};

// Writes the holder's name into the lock file, for the refusals' messages only.
void recordHolder(int fd, const QString &clientName)
{
    const QByteArray name = clientName.toUtf8();
    if (ftruncate(fd, 0) == 0)
        (void)!pwrite(fd, name.constData(), size_t(name.size()), 0);
}

class EmulatedRecorder final : public Device {
public:
    explicit EmulatedRecorder(const QString &folder)
        : folder_(folder), name_(QDir(folder).dirName()), id_(uniqueIdFor(name_))
    {
    }

    QString uniqueId() const override { return id_; }

    RecorderIdentity identity() override
    {
        const Description &d = description();
        if (d.failure != 0)
            raiseError(d.failure, QStringLiteral("emulated recorder %1 fails to initialise").arg(name_), Source);
        return d.identity;
    }

    std::optional<Medium> medium() override
    {
        State state = loadState();
        return state.trayOpen ? std::nullopt : state.medium;
    }

    void ejectMedia() override
    {
        State state = loadState();
        state.trayOpen = true;
        saveState(state);
    }

    void closeTray() override
    {
        if (!description().identity.canLoadMedia)
            raiseError(E_NOTIMPL, QStringLiteral("emulated recorder %1 cannot close its tray").arg(name_), Source);
        State state = loadState();
        if (state.trayOpen && !state.queue.isEmpty()) {
            const QJsonValue next = state.queue.takeAt(0);
            state.medium = mediumFromJson(next, statePath());
            insertData(next.toObject().value(QStringLiteral("data")).toString(),
                       state.medium ? state.medium->usedBlocks() : 0);
        }
        state.trayOpen = false;
        saveState(state);
    }

    std::unique_ptr<ExclusiveAccess> acquireExclusiveAccess(const QString &clientName) override
    {
        const QByteArray path = QFile::encodeName(folder_ + QStringLiteral("/lock"));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            raiseError(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE,
                       QStringLiteral("cannot open %1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(strerror(errno))),
                       Source);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            char holder[256] = {};
            const ssize_t n = pread(fd, holder, sizeof holder - 1, 0);
            ::close(fd);
            raiseError(E_IMAPI_RECORDER_LOCKED,
                       QStringLiteral("emulated recorder %1 is held by \"%2\"")
                           .arg(name_, QString::fromUtf8(holder, n > 0 ? int(n) : 0)),
                       Source);
        }
        recordHolder(fd, clientName);
        return std::make_unique<FileLock>(fd);
    }

    void readSectors(int64_t lba, int64_t count, char *buffer) override
    {
        const std::optional<Medium> m = requireMedium();
        if (lba < 0 || count < 0 || lba + count > m->capacity)
            raiseError(E_INVALIDARG, QStringLiteral("sectors %1 to %2 are outside the medium").arg(lba).arg(lba + count - 1),
                       Source);
        std::memset(buffer, 0, size_t(count * SectorSize));
        QFile data(dataPath());
        if (data.open(QIODevice::ReadOnly) && data.seek(lba * SectorSize))
            data.read(buffer, count * SectorSize);
    }

    void write(const WriteJob &job, const WriteProgress &progress) override
    {
        const Description &d = description();
        State state = loadState();
        if (state.trayOpen || !state.medium)
            raiseError(E_IMAPI_RECORDER_MEDIA_NO_MEDIA, QStringLiteral("no medium in emulated recorder %1").arg(name_), Source);
        QFile data(dataPath());
        if (!data.open(QIODevice::ReadWrite) || !data.seek(job.startLba * SectorSize))
            raiseError(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE,
                       QStringLiteral("cannot open %1: %2").arg(dataPath(), data.errorString()), Source);
        std::optional<Fault> failure = takeSectorFault(state, job);
        Medium &m = *state.medium;
        // The track is taken, damaged, before its first sector is written: a write
        // that ends half-way, however it ends, leaves no blank disc and no session
        // that claims to hold a file system.
        m.state = Medium::State::Appendable;
        m.sessions.push_back({job.startLba, job.sectors, true});
        saveState(state);

        int64_t written = 0;
        const auto finish = [&](Medium::State end, const QString &outcome) {
            m.sessions.back() = {job.startLba, written, outcome != QLatin1String("completed")};
            m.state = end;
            saveState(state);
            recordWrite(job, written, end == Medium::State::Closed, outcome);
        };
        try {
            bool going = progress(ValidatingMedia, 0);
            if (going && m.rewritable && job.startLba == 0)
                going = progress(FormattingMedia, 0);
            going = going && progress(InitializingHardware, 0) && progress(CalibratingPower, 0);

            const int64_t chunk = std::clamp<int64_t>(job.sectors / 100, 16, 512);
            std::vector<char> buffer(size_t(chunk * SectorSize));
            const double started = now();
            while (going && written < job.sectors) {
                int64_t count = std::min(chunk, job.sectors - written);
                if (failure && job.startLba + written + count > failure->sector)
                    count = failure->sector - job.startLba - written;
                const size_t bytes = size_t(count * SectorSize);
                const size_t got = readFully(*job.stream, buffer.data(), bytes);
                std::fill(buffer.begin() + std::ptrdiff_t(got), buffer.begin() + std::ptrdiff_t(bytes), '\0');
                if (data.write(buffer.data(), qint64(bytes)) != qint64(bytes) || !data.flush())
                    raiseError(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE,
                               QStringLiteral("cannot write %1: %2").arg(dataPath(), data.errorString()), Source);
                written += count;
                if (failure && job.startLba + written == failure->sector)
                    raiseError(failure->code, QStringLiteral("scripted failure at sector %1").arg(failure->sector), Source);
                if (d.realTime && job.speed > 0)
                    waitUntil(started + double(written) / job.speed);
                going = progress(WritingData, written);
            }
            data.close();
            going = going && progress(Finalization, written) && (!d.verify || progress(Verifying, written));
            if (!going)
                return finish(Medium::State::Appendable, QStringLiteral("stopped"));
            finish(job.closeMedium ? Medium::State::Closed : Medium::State::Appendable, QStringLiteral("completed"));
        } catch (const runtime::Error &) {
            data.close();
            finish(Medium::State::Appendable, QStringLiteral("failed"));
            throw;
        }
        progress(Completed, written);
    }

    void erase(bool full, const EraseProgress &progress) override
    {
        State state = loadState();
        if (state.trayOpen || !state.medium)
            raiseError(E_IMAPI_RECORDER_MEDIA_NO_MEDIA, QStringLiteral("no medium in emulated recorder %1").arg(name_), Source);
        Medium &m = *state.medium;
        if (!m.rewritable)
            raiseError(E_IMAPI_ERASE_MEDIA_IS_NOT_ERASABLE, QStringLiteral("the medium is not rewritable"), Source);
        const int32_t speed = m.writeSpeeds.empty() ? 0 : *std::max_element(m.writeSpeeds.begin(), m.writeSpeeds.end());
        const int32_t total = full && speed > 0 ? int32_t(std::max<int64_t>(1, m.capacity / speed)) : 10;
        const double started = now();
        for (int step = 0; step <= 10; ++step) {
            const int32_t elapsed = total * step / 10;
            if (description().realTime)
                waitUntil(started + elapsed);
            progress(elapsed, total);
        }
        QFile::resize(dataPath(), 0);
        m.sessions.clear();
        m.state = Medium::State::Blank;
        saveState(state);
    }

    Outcome scripted(const char *operation) override
    {
        State state = loadState();
        const QString key = QString::fromLatin1(operation);
        QJsonObject fault = state.faults.value(key).toObject();
        if (fault.isEmpty() || fault.contains(QStringLiteral("failAtSector")))
            return Outcome::Proceed;
        const QString answer = fault.contains(QStringLiteral("unsupported")) ? QStringLiteral("unsupported")
                               : fault.contains(QStringLiteral("supported")) ? QStringLiteral("supported")
                                                                              : QString();
        const QString countKey = answer.isEmpty() ? QStringLiteral("times") : answer;
        const int left = fault.value(countKey).toInt(1);
        if (left <= 0)
            return Outcome::Proceed;
        if (left == 1)
            state.faults.remove(key);
        else {
            fault[countKey] = left - 1;
            state.faults[key] = fault;
        }
        saveState(state);
        if (!answer.isEmpty())
            return answer == QLatin1String("supported") ? Outcome::Supported : Outcome::Unsupported;
        raiseError(int32_t(fault.value(QStringLiteral("fail")).toDouble(E_FAIL)),
                   QStringLiteral("scripted failure of %1").arg(key), Source);
    }

private:
    struct Description {
        RecorderIdentity identity;
        int32_t failure = 0;
        bool realTime = false;
        bool verify = false;
    };
    struct State {
        bool trayOpen = false;
        std::optional<Medium> medium;
        QJsonArray queue;
        QJsonObject faults;
    };
    struct Fault {
        int64_t sector;
        int32_t code;
    };

    QString descriptionPath() const { return folder_ + QStringLiteral("/recorder.json"); }
    QString statePath() const { return folder_ + QStringLiteral("/state.json"); }
    QString dataPath() const { return folder_ + QStringLiteral("/medium.img"); }
    QString writesPath() const { return folder_ + QStringLiteral("/writes.log"); }

    // One line of the writes log: what the write was asked for and what it left.
    void recordWrite(const WriteJob &job, int64_t written, bool closed, const QString &outcome) const
    {
        const QByteArray line =
            QJsonDocument(QJsonObject{{QStringLiteral("requestedSpeed"), job.requestedSpeed},
                                      {QStringLiteral("speed"), job.speed},
                                      {QStringLiteral("start"), double(job.startLba)},
                                      {QStringLiteral("sectors"), double(job.sectors)},
                                      {QStringLiteral("written"), double(written)},
                                      {QStringLiteral("closed"), closed},
                                      {QStringLiteral("outcome"), outcome}})
                .toJson(QJsonDocument::Compact) +
            '\n';
        QFile log(writesPath());
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(line) != line.size() || !log.flush())
            raiseError(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE,
                       QStringLiteral("cannot write %1: %2").arg(writesPath(), log.errorString()), Source);
    }

    static QJsonObject readObject(const QString &path, bool required)
    {
        QFile file(path);
        if (!file.exists() && !required)
            return {};
        if (!file.open(QIODevice::ReadOnly))
            raiseError(E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE,
                       QStringLiteral("cannot read %1: %2").arg(path, file.errorString()), Source);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            raiseError(E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE,
                       QStringLiteral("%1 is not a valid description: %2 at offset %3")
                           .arg(path, error.error != QJsonParseError::NoError ? error.errorString()
                                                                                : QStringLiteral("not an object"))
                           .arg(error.offset),
                       Source);
        return document.object();
    }

    const Description &description()
    {
        if (description_)
            return *description_;
        const QString where = descriptionPath();
        const QJsonObject o = readObject(where, true);
        Description d;
        RecorderIdentity &id = d.identity;
        id.vendorId = o.value(QStringLiteral("vendorId")).toString();
        id.productId = o.value(QStringLiteral("productId")).toString();
        id.productRevision = o.value(QStringLiteral("productRevision")).toString();
        id.volumeName = o.value(QStringLiteral("volumeName")).toString();
        for (const QJsonValue &path : o.value(QStringLiteral("volumePathNames")).toArray())
            id.volumePathNames.append(path.toString());
        id.canLoadMedia = o.value(QStringLiteral("canLoadMedia")).toBool(true);
        id.legacyDeviceNumber = o.value(QStringLiteral("legacyDeviceNumber")).toInt();
        id.supportedProfiles = numbers(o.value(QStringLiteral("profiles")), where, QStringLiteral("profiles"));
        id.writeSpeeds = numbers(o.value(QStringLiteral("writeSpeeds")), where, QStringLiteral("writeSpeeds"));
        const QJsonValue fails = o.value(QStringLiteral("failsToInitialise"));
        if (fails.isDouble())
            d.failure = int32_t(fails.toDouble());
        else if (fails.toBool())
            d.failure = E_IMAPI_RECORDER_INVALID_RESPONSE_FROM_DEVICE;
        d.realTime = o.value(QStringLiteral("realTime")).toBool();
        d.verify = o.value(QStringLiteral("verify")).toBool();
        description_ = d;
        return *description_;
    }

    State loadState() const
    {
        const QJsonObject o = readObject(statePath(), false);
        State state;
        state.trayOpen = o.value(QStringLiteral("tray")).toString() == QLatin1String("open");
        state.medium = mediumFromJson(o.value(QStringLiteral("medium")), statePath());
        state.queue = o.value(QStringLiteral("queue")).toArray();
        state.faults = o.value(QStringLiteral("faults")).toObject();
        return state;
    }

    void saveState(const State &state) const
    {
        saveJson(statePath(),
                 QJsonObject{{QStringLiteral("tray"), state.trayOpen ? QStringLiteral("open") : QStringLiteral("closed")},
                             {QStringLiteral("medium"), state.medium ? QJsonValue(mediumToJson(state.medium))
                                                                     : QJsonValue(QJsonValue::Null)},
                             {QStringLiteral("queue"), state.queue},
                             {QStringLiteral("faults"), state.faults}});
    }

    std::optional<Medium> requireMedium() const
    {
        const State state = loadState();
        if (state.trayOpen || !state.medium)
            raiseError(E_IMAPI_RECORDER_MEDIA_NO_MEDIA, QStringLiteral("no medium in emulated recorder %1").arg(name_), Source);
        return state.medium;
    }

    // The data of a newly inserted disc: a copy of `source`, or `blocks` empty sectors.
    void insertData(const QString &source, int64_t blocks) const
    {
        const QString temporary = dataPath() + QStringLiteral(".new");
        QFile::remove(temporary);
        const bool made = source.isEmpty() ? [&] {
            QFile file(temporary);
            return file.open(QIODevice::WriteOnly) && file.resize(blocks * SectorSize);
        }()
                                           : QFile::copy(source, temporary);
        if (!made || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(dataPath()).constData()) != 0)
            raiseError(E_IMAPI_UNEXPECTED_RESPONSE_FROM_DEVICE,
                       QStringLiteral("cannot insert the medium's data from %1").arg(source), Source);
    }

    // A write fault of the script: a failure when the write reaches a given sector.
    std::optional<Fault> takeSectorFault(State &state, const WriteJob &job) const
    {
        const QJsonObject fault = state.faults.value(QStringLiteral("Write")).toObject();
        if (!fault.contains(QStringLiteral("failAtSector")))
            return std::nullopt;
        const int64_t sector = int64_t(fault.value(QStringLiteral("failAtSector")).toDouble());
        if (sector < job.startLba || sector >= job.startLba + job.sectors)
            return std::nullopt;
        state.faults.remove(QStringLiteral("Write"));
        return Fault{sector, int32_t(fault.value(QStringLiteral("fail")).toDouble(E_IMAPI_LOSS_OF_STREAMING))};
    }

    static double now() { return double(runtime::clock().now().toMSecsSinceEpoch()) / 1000; }

    static void waitUntil(double time)
    {
        while (now() < time)
            runtime::DoEvents();
    }

    QString folder_;
    QString name_;
    QString id_;
    std::optional<Description> description_;
};

} // namespace

std::vector<std::shared_ptr<Device>> EmulatedRecorders::devices()
{
    const QString root = rootFolder();
    std::vector<std::shared_ptr<Device>> result;
    if (root.isEmpty())
        return result;
    const QDir dir(root);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        result.push_back(std::make_shared<EmulatedRecorder>(dir.filePath(name)));
    return result;
}

} // namespace platform::discmaster
