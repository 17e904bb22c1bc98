#include "DdeSource.h"

#include "DdeChannel.h"
#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::dde {

struct DdeSource::Link {
    std::set<QString> advised; // case-folded item names with an automatic link
};

DdeSource::DdeSource(const QString &application, const QString &topic, QObject *parent)
    : QObject(parent), application_(application), topic_(topic),
      path_(sourcePath(application, topic, QCoreApplication::applicationPid()))
{
    const QByteArray path = QFile::encodeName(path_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        fail(QStringLiteral("chemin trop long"));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    ::unlink(path.constData()); // an older source's name in this process, or one left by a crash
    removeNamesOfEndedSources(path_);
    struct stat status {};
    if (::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, SOMAXCONN) != 0 || ::lstat(path.constData(), &status) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(listener_);
        listener_ = -1;
        fail(reason);
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    arrivals_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(arrivals_, &QSocketNotifier::activated, this, &DdeSource::accept);
    acceptPause_.setInterval(AcceptPauseMs);
    acceptPause_.setOnTick([this] {
        acceptPause_.setEnabled(false);
        arrivals_->setEnabled(true);
    });
}

DdeSource::~DdeSource()
{
    for (auto &[conversation, link] : conversations_)
        conversation->terminate();
    delete arrivals_;
    ::close(listener_);
    const QByteArray path = QFile::encodeName(path_);
    struct stat status {};
    if (::lstat(path.constData(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_)
        ::unlink(path.constData());
}

void DdeSource::fail(const QString &reason) const
{
    runtime::raiseError(runtime::DdeMethodFailed,
                        QStringLiteral("Impossible d'offrir la conversation DDE %1|%2 : %3")
                            .arg(application_, topic_, reason));
}

void DdeSource::setItem(const QString &name, Item item) { items_[name.toCaseFolded()] = std::move(item); }

void DdeSource::removeItem(const QString &name)
{
    const QString key = name.toCaseFolded();
    items_.erase(key);
    for (auto &[conversation, link] : conversations_)
        link->advised.erase(key);
}

void DdeSource::itemChanged(const QString &name)
{
    const std::optional<Item> item = findItem(name);
    if (!item)
        return;
    const QString key = name.toCaseFolded();
    const QString text = item->text ? item->text() : QString();
    for (auto &[conversation, link] : conversations_) {
        if (link->advised.count(key))
            conversation->send({Operation::Data, name, text});
    }
}

std::optional<DdeSource::Item> DdeSource::findItem(const QString &name) const
{
    const auto found = items_.find(name.toCaseFolded());
    if (found != items_.end())
        return found->second;
    return itemFinder_ ? itemFinder_(name) : std::nullopt;
}

bool DdeSource::accepting() const { return arrivals_->isEnabled(); }

void DdeSource::accept()
{
    for (;;) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            take(connection);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            pauseAccepting(); // out of descriptors or memory: the waiting ones stay queued
        return;
    }
}

void DdeSource::pauseAccepting()
{
    arrivals_->setEnabled(false);
    acceptPause_.setEnabled(true);
}

void DdeSource::take(int connection)
{
    if (!peerIsSameUser(connection) || conversationCount() >= MaxConversations) {
        ::close(connection);
        return;
    }
    auto *socket = new QLocalSocket;
    if (!socket->setSocketDescriptor(connection)) {
        delete socket;
        ::close(connection);
        return;
    }
    auto *conversation = new Conversation(socket, this);
    conversation->onFrame = [this, conversation](const Frame &frame) { handle(conversation, frame); };
    conversation->onClosed = [this, conversation] { drop(conversation); };
    conversation->awaitFrame();
    conversations_.emplace(conversation, std::make_unique<Link>());
}

void DdeSource::handle(Conversation *conversation, const Frame &frame)
{
    const auto found = conversations_.find(conversation);
    if (found == conversations_.end())
        return;
    switch (frame.operation) {
    case Operation::Advise:
        if (const std::optional<Item> item = findItem(frame.item)) {
            found->second->advised.insert(frame.item.toCaseFolded());
            conversation->send({Operation::Data, frame.item, item->text ? item->text() : QString()});
        } else {
            conversation->send({Operation::Refuse, frame.item, {}});
        }
        break;
    case Operation::Poke:
        if (const std::optional<Item> item = findItem(frame.item); item && item->poke)
            item->poke(frame.text);
        break;
    case Operation::Execute:
        if (onExecute_)
            onExecute_(frame.text);
        break;
    default: // a client has no business sending data or refusals
        conversation->terminate();
        drop(conversation);
        break;
    }
}

void DdeSource::drop(Conversation *conversation)
{
    if (conversations_.erase(conversation))
        conversation->deleteLater();
}

} // namespace platform::dde
