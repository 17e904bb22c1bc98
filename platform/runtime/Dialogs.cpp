#include "Dialogs.h"

#include "App.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::runtime {

namespace {

DialogResponder *installedResponder = nullptr;

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
};

ButtonSet buttonsOf(int style)
{
    switch (style & 0xF) {
    case vbOKCancel: return {{{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}};
    case vbAbortRetryIgnore:
        return {{{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}}};
    case vbYesNoCancel:
        return {{{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}};
    case vbYesNo: return {{{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}};
    case vbRetryCancel: return {{{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}};
    default: return {{{QMessageBox::Ok, vbOK}}};
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int showQtMessageBox(const MessageBoxRequest &request)
{
    QMessageBox box(iconOf(request.style), request.title, request.prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const ButtonSet set = buttonsOf(request.style);
    const size_t defaultIndex = (request.style & 0x300) >> 8;
    for (size_t i = 0; i < set.buttons.size(); ++i) {
        QPushButton *button = box.addButton(set.buttons[i].first);
        if (i == defaultIndex)
            box.setDefaultButton(button);
    }
    if (request.style & vbSystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &[button, answer] : set.buttons)
        if (button == clicked)
            return answer;
    return escapeAnswer(request.style);
}

// "Images Iso (*.iso)|*.iso" becomes Qt's "Images Iso (*.iso) (*.iso)" list.
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                       + QLatin1Char(')');
    return entries.join(QStringLiteral(";;"));
}

std::optional<QStringList> showQtFileDialog(const FileDialogRequest &request)
{
    QWidget *parent = QApplication::activeWindow();
    const QString filter = qtFilter(request.filter);
    QStringList chosen;
    switch (request.kind) {
    case FileDialogRequest::Kind::ChooseFolder: {
        const QString folder = QFileDialog::getExistingDirectory(parent, request.title, request.initialPath);
        if (!folder.isEmpty())
            chosen << folder;
        break;
    }
    case FileDialogRequest::Kind::OpenFile: {
        const QString file = QFileDialog::getOpenFileName(parent, request.title, request.initialPath, filter);
        if (!file.isEmpty())
            chosen << file;
        break;
    }
    case FileDialogRequest::Kind::OpenFiles:
        chosen = QFileDialog::getOpenFileNames(parent, request.title, request.initialPath, filter);
        break;
    case FileDialogRequest::Kind::SaveFile: {
        const auto options = request.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
        const QString file =
            QFileDialog::getSaveFileName(parent, request.title, request.initialPath, filter, nullptr, options);
        if (!file.isEmpty())
            chosen << file;
        break;
    }
    }
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace

void setDialogResponder(DialogResponder *responder) { installedResponder = responder; }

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
    return installedResponder ? installedResponder->messageBox(request) : showQtMessageBox(request);
}

std::optional<QStringList> ShowFileDialog(const FileDialogRequest &request)
{
    return installedResponder ? installedResponder->fileDialog(request) : showQtFileDialog(request);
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
