#include "Dialogs.h"

#include "App.h"

#include <QtGlobal>

namespace platform::runtime {

namespace {

DialogResponder *installedResponder = nullptr;
WindowLayer *installedLayer = nullptr;

// Who answers: the test's responder, else the real dialogs of the form layer.
DialogResponder *answerer()
{
    if (installedResponder)
        return installedResponder;
    if (!installedLayer)
        qWarning("A question was asked with no window layer to show it: it is answered as if closed.");
    return installedLayer;
}

} // namespace

void setDialogResponder(DialogResponder *responder) { installedResponder = responder; }
void setWindowLayer(WindowLayer *layer) { installedLayer = layer; }
WindowLayer *windowLayer() { return installedLayer; }

DialogResponder *dialogResponder() { return installedResponder; }

int escapeAnswer(int style)
{
    switch (style & 0xF) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
    }
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    const MessageBoxRequest request{prompt, style, title.isEmpty() ? App::title() : title};
    DialogResponder *responder = answerer();
    return responder ? responder->messageBox(request) : escapeAnswer(style);
}

std::optional<QStringList> ShowFileDialog(const FileDialogRequest &request)
{
    DialogResponder *responder = answerer();
    return responder ? responder->fileDialog(request) : std::nullopt;
}

// --- scripted responder --------------------------------------------------

void ScriptedResponder::answerMessage(int answer, QString promptContains, std::function<void()> whileShown)
{
    messageScript_.push_back({answer, std::move(promptContains), std::move(whileShown)});
}

void ScriptedResponder::answerFileDialog(std::optional<QStringList> paths)
{
    fileScript_.push_back(std::move(paths));
}

int ScriptedResponder::messageBox(const MessageBoxRequest &request)
{
    messages_.push_back(request);
    if (messageScript_.empty()) {
        unexpected_ << QStringLiteral("message box: ") + request.prompt;
        return escapeAnswer(request.style);
    }
    const ScriptedMessage next = messageScript_.front();
    messageScript_.pop_front();
    if (!next.promptContains.isEmpty() && !request.prompt.contains(next.promptContains)) {
        unexpected_ << QStringLiteral("message box \"%1\" where \"%2\" was expected")
                           .arg(request.prompt, next.promptContains);
        return escapeAnswer(request.style);
    }
    if (next.whileShown)
        next.whileShown();
    return next.answer;
}

std::optional<QStringList> ScriptedResponder::fileDialog(const FileDialogRequest &request)
{
    fileDialogs_.push_back(request);
    if (fileScript_.empty()) {
        unexpected_ << QStringLiteral("file dialog: ") + request.title;
        return std::nullopt;
    }
    const bool cancelled = !fileScript_.front();
    QStringList paths = cancelled ? QStringList() : std::move(*fileScript_.front());
    fileScript_.pop_front();
    if (cancelled)
        return std::nullopt;
    return paths;
}

} // namespace platform::runtime
