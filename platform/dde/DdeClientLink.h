// The client end of DDE, as a text box holds it: LinkTopic "application|topic",
// LinkItem, LinkProcess (the process id of the source instance: a link reaches that
// instance and no other of the same name), LinkMode 0 (none) or 1 (automatic: every
// new text of the source item arrives through the data callback), LinkPoke and
// LinkExecute.
//
// Opening a link (LinkMode = 1) waits up to LinkTimeout (tenths of a second, 50 at
// first) on the runtime clock for the source to appear, since a program started a
// moment before may not listen yet; it gives up at once when that process has ended. Each round lets the window messages run (DoEvents) and then waits up to
// PollMilliseconds of real time for the socket, so a source in another process can
// answer even while a virtual clock stands in for time. On arrival the source's
// current text comes through the data callback. Failure raises the runtime's DDE
// error; so does a poke or execute without an open conversation. Pokes and commands
// are not acknowledged: the conversation keeps their order.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace platform::dde {

class Conversation;
struct Frame;

class DdeClientLink : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMilliseconds = 10;
    enum LinkModes { vbLinkNone = 0, vbLinkAutomatic = 1 };

    explicit DdeClientLink(QObject *parent = nullptr);
    ~DdeClientLink() override;

    // Topic and item take effect when the link next opens.
    const QString &linkTopic() const { return linkTopic_; }
    void setLinkTopic(const QString &topic) { linkTopic_ = topic; }
    const QString &linkItem() const { return linkItem_; }
    void setLinkItem(const QString &item) { linkItem_ = item; }
    qint64 linkProcess() const { return linkProcess_; }
    void setLinkProcess(qint64 process) { linkProcess_ = process; }
    // Tenths of a second that opening a link waits for its source.
    int linkTimeout() const { return linkTimeout_; }
    void setLinkTimeout(int tenths) { linkTimeout_ = tenths; }
    int linkMode() const { return linkMode_; }
    // 0 ends the conversation; 1 (re)opens it. Raises on failure, the mode then being 0.
    void setLinkMode(int mode);
    // Whether the conversation is still open (the source may have ended it).
    bool isConnected() const;

    void linkPoke(const QString &text);
    void linkExecute(const QString &command);
    // Waits up to the given real milliseconds for the source, then lets what came run.
    void pollLink(int milliseconds);

    void setOnData(std::function<void(const QString &)> onData) { onData_ = std::move(onData); }
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

private:
    enum class State { Closed, Waiting, Open, Refused };

    void open();
    void tryConnect(const QString &path);
    void handle(const Frame &frame);
    void conversationEnded();
    void close();
    void send(const Frame &frame, const char *what);

    QString linkTopic_, linkItem_;
    qint64 linkProcess_ = 0;
    int linkMode_ = vbLinkNone;
    int linkTimeout_ = 50;
    State state_ = State::Closed;
    Conversation *conversation_ = nullptr;
    std::function<void(const QString &)> onData_;
    std::function<void()> onClose_;
};

} // namespace platform::dde
