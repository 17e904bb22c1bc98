// The window layer behind the runtime: the real message boxes and file and folder
// choosers on Qt Widgets, the bell, the screen's resolution and the mouse pointer.
// Nothing to call: the form layer installs it for the process when it is loaded.
#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace platform::forms {

namespace {

using namespace platform::runtime;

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

int showMessageBox(const MessageBoxRequest &request)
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

std::optional<QStringList> showFileDialog(const FileDialogRequest &request)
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

class QtWindowLayer final : public WindowLayer {
public:
    int messageBox(const MessageBoxRequest &request) override { return showMessageBox(request); }
    std::optional<QStringList> fileDialog(const FileDialogRequest &request) override { return showFileDialog(request); }
    void beep() override { QApplication::beep(); }

    double dotsPerInch(bool horizontal) const override
    {
        const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                    ? QGuiApplication::primaryScreen()
                                    : nullptr;
        return screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 0;
    }

    void showMousePointer(int pointer) override
    {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        if (overriding_)
            QGuiApplication::restoreOverrideCursor();
        overriding_ = pointer != Screen::Default;
        if (overriding_)
            QGuiApplication::setOverrideCursor(pointer == Screen::Hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
    }

private:
    bool overriding_ = false;
};

// Loading the form layer is what gives a process its windows.
const bool layerInstalled = [] {
    static QtWindowLayer layer;
    setWindowLayer(&layer);
    return true;
}();

} // namespace

} // namespace platform::forms
