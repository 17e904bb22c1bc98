// The source end of DDE: a window that offers its topic to other programs. Clients
// open automatic links on its items, poke new texts into them and send commands.
//
// Names of application, topic and items compare without regard to letter case. The
// source's name carries its process's id, so a client reaches the instance it means
// and no other. Within one process a newer source of the same (application, topic)
// takes the name over from an older one; links already open stay with the source
// that accepted them, and the older source ending leaves the name alone. A new
// source removes the names that killed sources of its kind left behind. Every
// message is handled on the UI thread, one at a time, as a window message would be.
//
// Floods are bounded: at most MaxConversations are open at once (a connection beyond
// them is closed at once), a client must send its first frame, and finish every
// frame it begins, within FrameTimeoutMs, and when connections cannot be taken (no
// file descriptor left) the source stops listening for AcceptPauseMs on the runtime
// clock instead of trying again at once.
#pragma once

#include <QObject>
#include <QString>

#include "platform/runtime/Clock.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace platform::dde {

class Conversation;
struct Frame;

class DdeSource : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxConversations = 16;
    static constexpr int AcceptPauseMs = 250;

    struct Item {
        std::function<QString()> text;             // the item's current text
        std::function<void(const QString &)> poke; // a client pokes a new text
    };

    // Starts listening; raises the runtime's DDE error when it cannot.
    DdeSource(const QString &application, const QString &topic, QObject *parent = nullptr);
    ~DdeSource() override; // every open link ends

    const QString &application() const { return application_; }
    const QString &topic() const { return topic_; }

    void setItem(const QString &name, Item item);
    void removeItem(const QString &name);
    // Asked for a name that no setItem offered (a window offering its controls by
    // name, controls that come and go); nullopt when there is no such item.
    void setItemFinder(std::function<std::optional<Item>(const QString &name)> finder)
    {
        itemFinder_ = std::move(finder);
    }
    // The item's text changed: every automatic link on it receives the new text.
    void itemChanged(const QString &name);
    void setOnExecute(std::function<void(const QString &)> onExecute) { onExecute_ = std::move(onExecute); }

    int conversationCount() const { return int(conversations_.size()); }
    // Whether the source takes connections now (false during a pause).
    bool accepting() const;

private:
    struct Link;

    [[noreturn]] void fail(const QString &reason) const;
    void accept();
    void pauseAccepting();
    void take(int connection);
    void handle(Conversation *conversation, const Frame &frame);
    void drop(Conversation *conversation);
    std::optional<Item> findItem(const QString &name) const;

    QString application_, topic_, path_;
    int listener_ = -1;
    dev_t device_ = 0; // the socket file this source made, to leave a newer one's alone
    ino_t inode_ = 0;
    QSocketNotifier *arrivals_ = nullptr;
    runtime::IntervalTimer acceptPause_;
    std::map<QString, Item> items_; // by case-folded name
    std::map<Conversation *, std::unique_ptr<Link>> conversations_;
    std::function<void(const QString &)> onExecute_;
    std::function<std::optional<Item>(const QString &)> itemFinder_;
};

} // namespace platform::dde
