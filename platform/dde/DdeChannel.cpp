#include "DdeChannel.h"

#include "platform/runtime/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dde {

namespace {

constexpr qsizetype HeaderSize = 4;

void appendText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    char length[4];
    qToBigEndian<quint32>(quint32(utf8.size()), length);
    out.append(length, 4);
    out.append(utf8);
}

// Reads one length-prefixed text at position; false when it overruns end.
bool readText(const QByteArray &buffer, qsizetype &position, qsizetype end, QString &text)
{
    if (end - position < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData() + position);
    position += 4;
    if (quint64(length) > quint64(end - position))
        return false;
    text = QString::fromUtf8(buffer.constData() + position, qsizetype(length));
    position += qsizetype(length);
    return true;
}

bool validOperation(quint8 value)
{
    return value >= quint8(Operation::Advise) && value <= quint8(Operation::Refuse);
}

// Whether only this user can make or remove entries in the folder at path.
bool onlyWeWriteIn(const QByteArray &path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QByteArray parentOf(const QByteArray &path) { return path.left(qMax<qsizetype>(path.lastIndexOf('/'), 1)); }

// A folder at path that only this user can reach (see the header): made now, or
// found as ours; false when it is not to be had.
bool makePrivateDirectory(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    if ((status.st_mode & 077) == 0)
        return true;
    return onlyWeWriteIn(parentOf(path)) && ::chmod(path.constData(), 0700) == 0;
}

// The folder in the user's cache folder, which is made (mode 0700) where it is
// missing; empty without a home.
QByteArray cacheCandidate()
{
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (!cache.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/'))
            return {};
        cache = home + "/.cache";
    }
    ::mkdir(cache.constData(), 0700);
    return cache + "/discwriter-dde";
}

QByteArray encodedName(const QString &name)
{
    return QUrl::toPercentEncoding(name.toCaseFolded());
}

} // namespace

QByteArray encodeFrame(const Frame &frame)
{
    QByteArray payload;
    payload.append(char(frame.operation));
    appendText(payload, frame.item);
    appendText(payload, frame.text);
    QByteArray out(HeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    return out + payload;
}

bool takeFrames(QByteArray &buffer, std::vector<Frame> &frames)
{
    qsizetype start = 0;
    while (buffer.size() - start >= HeaderSize) {
        const quint32 length = qFromBigEndian<quint32>(buffer.constData() + start);
        if (length < 9 || length > quint32(MaxFrameSize))
            return false;
        if (buffer.size() - start - HeaderSize < qsizetype(length))
            break;
        const qsizetype end = start + HeaderSize + qsizetype(length);
        qsizetype position = start + HeaderSize;
        const quint8 operation = quint8(buffer.at(position++));
        Frame frame;
        if (!validOperation(operation) || !readText(buffer, position, end, frame.item) ||
            !readText(buffer, position, end, frame.text) || position != end)
            return false;
        frame.operation = Operation(operation);
        frames.push_back(std::move(frame));
        start = end;
    }
    buffer.remove(0, start);
    return true;
}

QString conversationDirectory()
{
    QStringList tried;
    const auto usable = [&tried](const QByteArray &path) {
        if (path.isEmpty())
            return false;
        tried << QFile::decodeName(path);
        return makePrivateDirectory(path);
    };
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.startsWith('/') && usable(runtimeDir + "/discwriter-dde"))
        return tried.last();
    if (usable(QFile::encodeName(QDir::tempPath()) + "/discwriter-dde-" + QByteArray::number(::getuid())))
        return tried.last();
    const QString shared = tried.last();
    if (usable(cacheCandidate())) {
        qWarning("%s", qPrintable(QStringLiteral("Le dossier %1 n'appartient pas à cet utilisateur seul : "
                                                 "conversations DDE dans %2")
                                      .arg(shared, tried.last())));
        return tried.last();
    }
    runtime::raiseError(runtime::DdeMethodFailed,
                        QStringLiteral("Aucun dossier privé n'est disponible pour les conversations DDE "
                                       "(pris par un autre utilisateur ou ouverts à tous : %1)")
                            .arg(tried.join(QStringLiteral(", "))));
}

QString sourcePath(const QString &application, const QString &topic, qint64 process)
{
    return conversationDirectory() + QLatin1Char('/') +
           QString::fromLatin1(encodedName(application) + '|' + encodedName(topic) + '|' +
                               QByteArray::number(process));
}

void removeNamesOfEndedSources(const QString &path)
{
    const QFileInfo source(path);
    const QString prefix = source.fileName().left(source.fileName().lastIndexOf(QLatin1Char('|')) + 1);
    QDir folder = source.dir();
    for (const QString &name : folder.entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 process = name.mid(prefix.size()).toLongLong(&number);
        const QByteArray entry = QFile::encodeName(folder.filePath(name));
        struct stat status {};
        if (number && process > 0 && ::kill(pid_t(process), 0) != 0 && errno == ESRCH &&
            ::lstat(entry.constData(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == ::getuid())
            ::unlink(entry.constData());
    }
}

bool peerIsSameUser(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    return socketDescriptor >= 0 &&
           ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::getuid();
}

// --- conversation ------------------------------------------------------------

Conversation::Conversation(QLocalSocket *socket, QObject *parent)
    : QObject(parent), socket_(socket), frameDeadline_([this] { timedOut(); })
{
    frameDeadline_.setInterval(FrameTimeoutMs);
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &Conversation::readFrames);
    connect(socket_, &QLocalSocket::disconnected, this, &Conversation::closed);
    connect(socket_, &QLocalSocket::errorOccurred, this, [this] {
        if (socket_->state() != QLocalSocket::ConnectedState)
            closed();
    });
}

Conversation::~Conversation() = default;

bool Conversation::isOpen() const
{
    return !closedReported_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool Conversation::send(const Frame &frame)
{
    if (!isOpen())
        return false;
    const QByteArray bytes = encodeFrame(frame);
    if (socket_->write(bytes) != bytes.size())
        return false;
    socket_->flush();
    return true;
}

bool Conversation::waitForFrames(int milliseconds)
{
    return isOpen() && socket_->waitForReadyRead(milliseconds);
}

void Conversation::terminate()
{
    if (isOpen()) {
        send({Operation::Terminate, {}, {}});
        socket_->disconnectFromServer();
    }
    terminated_ = true;
    closedReported_ = true;
    frameDeadline_.setEnabled(false);
}

void Conversation::awaitFrame() { frameDeadline_.setEnabled(true); }

void Conversation::readFrames()
{
    const bool frameBegun = !buffer_.isEmpty();
    buffer_ += socket_->readAll();
    std::vector<Frame> frames;
    if (!takeFrames(buffer_, frames)) {
        buffer_.clear();
        socket_->abort();
        closed();
        return;
    }
    // The time runs from a frame's first byte to its last.
    if (buffer_.isEmpty())
        frameDeadline_.setEnabled(false);
    else if (!frames.empty() || !frameBegun) { // a new frame began with these bytes
        frameDeadline_.setEnabled(false);
        frameDeadline_.setEnabled(true);
    }
    for (Frame &frame : frames) {
        post([this, frame = std::move(frame)] {
            if (terminated_)
                return;
            if (frame.operation == Operation::Terminate) {
                socket_->disconnectFromServer();
                closed();
            } else if (onFrame) {
                const auto handler = onFrame; // the handler may end this conversation
                handler(frame);
            }
        });
    }
}

void Conversation::timedOut()
{
    buffer_.clear();
    socket_->abort();
    closed();
}

void Conversation::closed()
{
    frameDeadline_.setEnabled(false);
    if (closedReported_)
        return;
    closedReported_ = true;
    post([this] {
        if (onClosed) {
            const auto handler = onClosed;
            handler();
        }
    });
}

void Conversation::post(std::function<void()> step)
{
    // Delivered through the application, not this object: a handler may delete the
    // conversation (or its owner) while it runs, and later steps are then dropped.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = QPointer<Conversation>(this), step = std::move(step)] {
            if (self)
                step();
        },
        Qt::QueuedConnection);
}

} // namespace platform::dde
