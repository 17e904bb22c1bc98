// The transport under every DDE conversation of the system: where sources listen,
// how a conversation's messages are framed, and who may talk.
//
// A source offering (application, topic) listens on a Unix domain socket named
// "<application>|<topic>|<process id>" (application and topic case-folded and
// percent-encoded): a client names the instance it links to, never just any source
// of that name. Each end checks with SO_PEERCRED that the other runs as the same
// user.
//
// The sockets live in a folder that only the user can reach, the first of these
// that is ours: $XDG_RUNTIME_DIR/discwriter-dde; discwriter-dde-<uid> in the
// temporary folder; discwriter-dde in the user's cache folder ($XDG_CACHE_HOME,
// else ~/.cache). "Ours" means made now with mode 0700, or found as a real folder
// (no link) of this user's that no one else can enter. A folder of ours open to
// others is closed when it lies in a folder only we can write to; in a shared
// folder (the temporary folder) anyone may have made or filled it first, so it is
// passed over, and so is another user's folder of that name: it cannot silence us.
//
// A message is a frame: a 32-bit big-endian length, then one operation byte and two
// UTF-8 texts (item, text), each with its own 32-bit length. A frame larger than
// MaxFrameSize or a malformed one ends the conversation, and so does a frame begun
// and not complete within FrameTimeoutMs on the runtime clock.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/runtime/Clock.h"

#include <functional>
#include <optional>
#include <vector>

class QLocalSocket;

namespace platform::dde {

enum class Operation : quint8 {
    Advise = 1,    // client -> source: automatic link on an item
    Data = 2,      // source -> client: the item's (new) text
    Poke = 3,      // client -> source: new text for the item
    Execute = 4,   // client -> source: a command string
    Terminate = 5, // either way: the conversation ends
    Refuse = 6,    // source -> client: the item of an advise is not offered
};

struct Frame {
    Operation operation = Operation::Terminate;
    QString item;
    QString text;
};

constexpr qsizetype MaxFrameSize = 1 << 20;
constexpr int FrameTimeoutMs = 3000;

QByteArray encodeFrame(const Frame &frame);
// Takes every complete frame off the front of buffer into frames. Returns false when
// the stream is malformed (the conversation must then end).
bool takeFrames(QByteArray &buffer, std::vector<Frame> &frames);

// The private directory of the user's conversations, created on first use. Raises
// the runtime's DDE error, naming the folders tried, when no safe directory can be had.
QString conversationDirectory();
// The socket path of the source that the process `process` offers.
QString sourcePath(const QString &application, const QString &topic, qint64 process);
// Removes the socket names of (application, topic) beside `path` that sources left
// when their processes were killed: the processes they name have ended.
void removeNamesOfEndedSources(const QString &path);

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsSameUser(qintptr socketDescriptor);

// One end of a conversation: frames out, and frames in as queued calls on the UI
// thread, one at a time, so a handler may close the conversation or its owner.
class Conversation : public QObject {
    Q_OBJECT
public:
    explicit Conversation(QLocalSocket *socket, QObject *parent = nullptr);
    ~Conversation() override;

    bool isOpen() const;
    // Returns false when the conversation is no longer open.
    bool send(const Frame &frame);
    // Waits up to the given real milliseconds for bytes, then queues their frames.
    bool waitForFrames(int milliseconds);
    // Sends Terminate (when still open) and disconnects.
    void terminate();
    // The other end must send a frame within FrameTimeoutMs from now, as a source
    // asks of a client that just connected.
    void awaitFrame();

    std::function<void(const Frame &)> onFrame;
    std::function<void()> onClosed;

private:
    void readFrames();
    void closed();
    void post(std::function<void()> step);
    void timedOut();

    QLocalSocket *socket_;
    QByteArray buffer_;
    runtime::IntervalTimer frameDeadline_; // runs while a frame is awaited
    bool closedReported_ = false; // the end of the conversation is known here
    bool terminated_ = false;     // this end closed it: frames still queued are dropped
};

} // namespace platform::dde
