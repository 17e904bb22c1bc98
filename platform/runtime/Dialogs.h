// The one service through which the programs ask the user something: message
// boxes, file and folder choosers. The form layer, once loaded, shows the real
// dialogs (this layer has no windows of its own); when a responder is installed
// (tests), the question goes to it instead and its answer is returned.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform::runtime {

// Message-box styles: buttons (low nibble), icon, default button, modality.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbSystemModal = 4096,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MessageBoxRequest {
    QString prompt;
    int style = 0;
    QString title; // already resolved: the program's title when none was given
};

struct FileDialogRequest {
    enum class Kind { ChooseFolder, OpenFile, OpenFiles, SaveFile };
    Kind kind = Kind::OpenFile;
    QString title;
    QString initialPath; // folder, or file for a save
    QString filter;      // "Description|pattern;pattern|Description|pattern"
    int filterIndex = 1;
    bool confirmOverwrite = false;
};

class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual int messageBox(const MessageBoxRequest &request) = 0;
    // The chosen paths, or nothing when the user cancelled.
    virtual std::optional<QStringList> fileDialog(const FileDialogRequest &request) = 0;
};

// Installs a responder for the process (nullptr: real dialogs again).
void setDialogResponder(DialogResponder *responder);
// The installed responder, or nullptr.
DialogResponder *dialogResponder();

// What the window layer offers the process: the real dialogs, the bell, the
// screen's resolution and the mouse pointer. Without one (a program with no
// windows) a question is answered as if its box had been closed, a beep makes no
// sound, the screen counts 96 dpi and the pointer stays as it is.
class WindowLayer : public DialogResponder {
public:
    virtual void beep() = 0;
    // Logical dots per inch of the primary screen, 0 when there is none.
    virtual double dotsPerInch(bool horizontal) const = 0;
    virtual void showMousePointer(int pointer) = 0;
};
void setWindowLayer(WindowLayer *layer);
WindowLayer *windowLayer();

int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});
std::optional<QStringList> ShowFileDialog(const FileDialogRequest &request);

// The answer that closing a box of this style gives (Cancel, No or OK).
int escapeAnswer(int style);

// A responder for tests: answers questions from a script, in order, and keeps
// every question it saw. A question the script did not expect is answered with
// the box's escape answer (or a cancel) and listed in unexpected().
class ScriptedResponder final : public DialogResponder {
public:
    // The next message box is answered with `answer`; when `promptContains` is
    // not empty the prompt must contain it, else the question counts as unexpected.
    // `whileShown` runs while the box is up, as a user acting on another window would.
    void answerMessage(int answer, QString promptContains = {}, std::function<void()> whileShown = {});
    void answerFileDialog(std::optional<QStringList> paths);

    int messageBox(const MessageBoxRequest &request) override;
    std::optional<QStringList> fileDialog(const FileDialogRequest &request) override;

    const std::vector<MessageBoxRequest> &messages() const { return messages_; }
    const std::vector<FileDialogRequest> &fileDialogs() const { return fileDialogs_; }
    const QStringList &unexpected() const { return unexpected_; }
    // Script entries nobody asked for.
    size_t pendingAnswers() const { return messageScript_.size() + fileScript_.size(); }

private:
    struct ScriptedMessage {
        int answer;
        QString promptContains;
        std::function<void()> whileShown;
    };
    std::deque<ScriptedMessage> messageScript_;
    std::deque<std::optional<QStringList>> fileScript_;
    std::vector<MessageBoxRequest> messages_;
    std::vector<FileDialogRequest> fileDialogs_;
    QStringList unexpected_;
};

} // namespace platform::runtime
