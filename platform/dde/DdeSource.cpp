#include "DdeSource.h"

#include "DdeChannel.h"
#include "platform/runtime/Error.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <set>

namespace platform::dde {

struct DdeSource::Link {
    std::set<QString> advised; // case-folded item names with an automatic link
};

DdeSource::DdeSource(const QString &application, const QString &topic, QObject *parent)
    : QObject(parent), application_(application), topic_(topic), path_(sourcePath(application, topic)),
      server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path_);
    if (!server_->listen(path_))
        runtime::raiseError(runtime::DdeMethodFailed,
                            QStringLiteral("Impossible d'offrir la conversation DDE %1|%2 : %3")
                                .arg(application, topic, server_->errorString()));
    connect(server_, &QLocalServer::newConnection, this, &DdeSource::accept);
}

DdeSource::~DdeSource()
{
    for (auto &[conversation, link] : conversations_)
        conversation->terminate();
    server_->close();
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
    const Item *item = findItem(name);
    if (!item)
        return;
    const QString key = name.toCaseFolded();
    const QString text = item->text ? item->text() : QString();
    for (auto &[conversation, link] : conversations_) {
        if (link->advised.count(key))
            conversation->send({Operation::Data, name, text});
    }
}

const DdeSource::Item *DdeSource::findItem(const QString &name) const
{
    const auto found = items_.find(name.toCaseFolded());
    return found == items_.end() ? nullptr : &found->second;
}

void DdeSource::accept()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *conversation = new Conversation(socket, this);
        conversation->onFrame = [this, conversation](const Frame &frame) { handle(conversation, frame); };
        conversation->onClosed = [this, conversation] { drop(conversation); };
        conversations_.emplace(conversation, std::make_unique<Link>());
    }
}

void DdeSource::handle(Conversation *conversation, const Frame &frame)
{
    const auto found = conversations_.find(conversation);
    if (found == conversations_.end())
        return;
    switch (frame.operation) {
    case Operation::Advise:
        if (const Item *item = findItem(frame.item)) {
            found->second->advised.insert(frame.item.toCaseFolded());
            conversation->send({Operation::Data, frame.item, item->text ? item->text() : QString()});
        } else {
            conversation->send({Operation::Refuse, frame.item, {}});
        }
        break;
    case Operation::Poke:
        if (const Item *item = findItem(frame.item); item && item->poke)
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
