#include "DdeClientLink.h"

#include "DdeChannel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace platform::dde {

namespace {

[[noreturn]] void linkFailed(const QString &description)
{
    runtime::raiseError(runtime::DdeMethodFailed, description);
}

bool processEnded(qint64 process) { return ::kill(pid_t(process), 0) != 0 && errno == ESRCH; }

} // namespace

DdeClientLink::DdeClientLink(QObject *parent) : QObject(parent) {}

DdeClientLink::~DdeClientLink() { close(); }

void DdeClientLink::setLinkMode(int mode)
{
    if (mode != vbLinkNone && mode != vbLinkAutomatic)
        runtime::raiseError(runtime::InvalidPropertyValue);
    close();
    linkMode_ = mode;
    if (mode == vbLinkAutomatic) {
        try {
            open();
        } catch (const runtime::Error &) {
            linkMode_ = vbLinkNone;
            throw;
        }
    }
}

bool DdeClientLink::isConnected() const
{
    return state_ == State::Open && conversation_ && conversation_->isOpen();
}

void DdeClientLink::linkPoke(const QString &text) { send({Operation::Poke, linkItem_, text}, "LinkPoke"); }

void DdeClientLink::linkExecute(const QString &command)
{
    send({Operation::Execute, linkItem_, command}, "LinkExecute");
}

void DdeClientLink::pollLink(int milliseconds)
{
    if (conversation_)
        conversation_->waitForFrames(milliseconds);
    runtime::DoEvents();
}

void DdeClientLink::open()
{
    const qsizetype bar = linkTopic_.indexOf(QLatin1Char('|'));
    if (bar <= 0 || bar == linkTopic_.size() - 1 || linkItem_.isEmpty() || linkProcess_ <= 0)
        linkFailed(QStringLiteral("Lien DDE incomplet : « %1 », élément « %2 », processus %3")
                       .arg(linkTopic_, linkItem_)
                       .arg(linkProcess_));
    const QString path = sourcePath(linkTopic_.left(bar), linkTopic_.mid(bar + 1), linkProcess_);

    state_ = State::Waiting;
    const QDateTime deadline = runtime::clock().now().addMSecs(qint64(linkTimeout_) * 100);
    for (;;) {
        if (!conversation_)
            tryConnect(path);
        if (state_ == State::Open)
            return;
        if (state_ == State::Refused) {
            close();
            linkFailed(QStringLiteral("La source %1 n'offre pas l'élément « %2 »").arg(linkTopic_, linkItem_));
        }
        if (processEnded(linkProcess_)) {
            close();
            linkFailed(QStringLiteral("La source DDE %1 s'est arrêtée (processus %2)").arg(linkTopic_).arg(linkProcess_));
        }
        if (runtime::clock().now() >= deadline) {
            close();
            linkFailed(QStringLiteral("La source DDE %1 ne répond pas (processus %2)").arg(linkTopic_).arg(linkProcess_));
        }
        runtime::DoEvents();
        if (conversation_)
            conversation_->waitForFrames(PollMilliseconds);
        else
            QThread::msleep(PollMilliseconds);
    }
}

void DdeClientLink::tryConnect(const QString &path)
{
    auto *socket = new QLocalSocket;
    socket->connectToServer(path);
    if (socket->state() == QLocalSocket::ConnectingState)
        socket->waitForConnected(PollMilliseconds);
    if (socket->state() != QLocalSocket::ConnectedState) {
        delete socket;
        return;
    }
    if (!peerIsSameUser(socket->socketDescriptor())) {
        delete socket;
        close();
        linkFailed(QStringLiteral("La source DDE %1 appartient à un autre utilisateur").arg(linkTopic_));
    }
    conversation_ = new Conversation(socket, this);
    conversation_->onFrame = [this](const Frame &frame) { handle(frame); };
    conversation_->onClosed = [this] { conversationEnded(); };
    conversation_->send({Operation::Advise, linkItem_, {}});
}

void DdeClientLink::handle(const Frame &frame)
{
    switch (frame.operation) {
    case Operation::Data:
        if (state_ == State::Waiting)
            state_ = State::Open;
        if (state_ == State::Open && onData_) {
            const auto handler = onData_; // the handler may change the link
            handler(frame.text);
        }
        break;
    case Operation::Refuse:
        if (state_ == State::Waiting)
            state_ = State::Refused;
        break;
    default: // a source has no business poking its clients
        close();
        break;
    }
}

void DdeClientLink::conversationEnded()
{
    const bool wasOpen = state_ == State::Open;
    if (conversation_)
        conversation_->deleteLater();
    conversation_ = nullptr;
    if (state_ != State::Waiting)
        state_ = State::Closed;
    if (wasOpen && onClose_) {
        const auto handler = onClose_;
        handler();
    }
}

void DdeClientLink::close()
{
    if (conversation_) {
        conversation_->terminate();
        conversation_->deleteLater();
        conversation_ = nullptr;
    }
    state_ = State::Closed;
}

void DdeClientLink::send(const Frame &frame, const char *what)
{
    if (linkMode_ == vbLinkNone || !isConnected() || !conversation_->send(frame))
        linkFailed(QStringLiteral("%1 : aucune conversation DDE n'est ouverte avec %2")
                       .arg(QLatin1String(what), linkTopic_));
}

} // namespace platform::dde
