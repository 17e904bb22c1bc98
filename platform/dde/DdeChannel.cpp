#include "DdeChannel.h"

#include "platform/runtime/Error.h"

#include <QDir>
#include <QLocalSocket>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>
#include <QtEndian>

#include <cerrno>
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

// A directory that exists, is no link, belongs to this user and is closed to others.
bool makePrivateDirectory(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    return (status.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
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
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.startsWith('/')) {
        const QByteArray path = runtimeDir + "/discwriter-dde";
        if (makePrivateDirectory(path))
            return QFile::decodeName(path);
    }
    const QByteArray fallback =
        QFile::encodeName(QDir::tempPath()) + "/discwriter-dde-" + QByteArray::number(::getuid());
    if (makePrivateDirectory(fallback))
        return QFile::decodeName(fallback);
    runtime::raiseError(runtime::DdeMethodFailed,
                        QStringLiteral("Aucun dossier privé n'est disponible pour les conversations DDE"));
}

QString sourcePath(const QString &application, const QString &topic)
{
    return conversationDirectory() + QLatin1Char('/') +
           QString::fromLatin1(encodedName(application) + '|' + encodedName(topic));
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

Conversation::Conversation(QLocalSocket *socket, QObject *parent) : QObject(parent), socket_(socket)
{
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
}

void Conversation::readFrames()
{
    buffer_ += socket_->readAll();
    std::vector<Frame> frames;
    if (!takeFrames(buffer_, frames)) {
        buffer_.clear();
        socket_->abort();
        closed();
        return;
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

void Conversation::closed()
{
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
