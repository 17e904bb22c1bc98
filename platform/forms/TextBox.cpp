#include "TextBox.h"

#include "platform/runtime/Error.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

namespace platform::forms {

namespace {

LinkHandler *currentLinkHandler = nullptr;

const QString crlf = QStringLiteral("\r\n");

} // namespace

void setLinkHandler(LinkHandler *handler) { currentLinkHandler = handler; }
LinkHandler *linkHandler() { return currentLinkHandler; }

TextBox::TextBox() : Control(runtime::vbWindowBackground, runtime::vbWindowText), host_(new QWidget)
{
    auto *layout = new QVBoxLayout(host_);
    layout->setContentsMargins(0, 0, 0, 0);
    setWidget(host_);
    buildEditor();
    move(0, 0, 1215, 285);
}

// The editor widget: one line or several; rebuilt when MultiLine changes.
void TextBox::buildEditor()
{
    delete line_;
    delete lines_;
    line_ = nullptr;
    lines_ = nullptr;
    QWidget *editor;
    if (multiLine_) {
        lines_ = new QPlainTextEdit;
        lines_->setLineWrapMode(scrollBars_ & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        lines_->setHorizontalScrollBarPolicy(scrollBars_ & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        lines_->setVerticalScrollBarPolicy(scrollBars_ & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        lines_->setReadOnly(locked_);
        QObject::connect(lines_, &QPlainTextEdit::textChanged, lines_, [this] { userEdited(); });
        editor = lines_;
    } else {
        line_ = new QLineEdit;
        line_->setFrame(true);
        line_->setReadOnly(locked_);
        line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
        line_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        line_->setAlignment(alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        QObject::connect(line_, &QLineEdit::textEdited, line_, [this] { userEdited(); });
        editor = line_;
    }
    host_->layout()->addWidget(editor);
    host_->setFocusProxy(editor);
    host_->setFocusPolicy(Qt::StrongFocus);
    watch(editor);
    applyColors();
    showText();
}

QString TextBox::shownText() const
{
    if (!multiLine_)
        return text_;
    QString shown = text_;
    return shown.replace(crlf, QStringLiteral("\n"));
}

void TextBox::showText()
{
    if (line_) {
        const QSignalBlocker block(line_);
        line_->setText(text_);
    } else {
        const QSignalBlocker block(lines_);
        lines_->setPlainText(shownText());
    }
}

void TextBox::setText(const QString &text) { store(maxLength_ > 0 ? text.left(maxLength_) : text, Origin::Program); }

void TextBox::receiveLinkText(const QString &text) { store(text, Origin::Link); }

void TextBox::store(const QString &text, Origin origin)
{
    if (text == text_)
        return;
    text_ = text;
    if (origin != Origin::Editor)
        showText();
    textChanged();
    if (!onChange)
        return;
    if (origin == Origin::Program)
        onChange();
    else
        raiseFromEventLoop(onChange);
}

void TextBox::userEdited()
{
    QString typed;
    if (line_) {
        typed = line_->text();
    } else {
        typed = lines_->toPlainText();
        if (maxLength_ > 0 && typed.size() > maxLength_) {
            // Typing beyond the limit is refused: what does not fit is dropped.
            const QSignalBlocker block(lines_);
            const int caret = std::min(int(lines_->textCursor().position()), maxLength_);
            typed = typed.left(maxLength_);
            lines_->setPlainText(typed);
            QTextCursor cursor = lines_->textCursor();
            cursor.setPosition(caret);
            lines_->setTextCursor(cursor);
        }
        typed.replace(QStringLiteral("\n"), crlf);
    }
    store(typed, Origin::Editor);
}

void TextBox::setMultiLine(bool on)
{
    if (on == multiLine_)
        return;
    multiLine_ = on;
    buildEditor();
}

void TextBox::setScrollBars(int bars)
{
    scrollBars_ = bars;
    if (multiLine_)
        buildEditor();
}

void TextBox::setMaxLength(int length)
{
    maxLength_ = length < 0 ? 0 : length;
    if (line_)
        line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TextBox::setLocked(bool on)
{
    locked_ = on;
    if (line_)
        line_->setReadOnly(on);
    else
        lines_->setReadOnly(on);
}

void TextBox::setPasswordChar(const QString &character)
{
    passwordChar_ = character.left(1);
    if (line_)
        line_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::setAlignment(int alignment)
{
    alignment_ = alignment;
    if (line_)
        line_->setAlignment(alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
}

// --- selection -------------------------------------------------------------

// Positions in the shown text differ from those in the stored one by the CR of
// every CR LF before them.
int TextBox::toShown(int position) const
{
    if (!multiLine_)
        return position;
    return position - int(text_.left(position).count(crlf));
}

int TextBox::toStored(int position) const
{
    if (!multiLine_)
        return position;
    int shown = 0, stored = 0;
    while (shown < position && stored < text_.size()) {
        stored += text_.mid(stored, 2) == crlf ? 2 : 1;
        ++shown;
    }
    return stored;
}

int TextBox::selStart() const
{
    if (line_)
        return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return toStored(lines_->textCursor().selectionStart());
}

int TextBox::selLength() const
{
    if (line_)
        return int(line_->selectedText().size());
    const QTextCursor cursor = lines_->textCursor();
    return toStored(cursor.selectionEnd()) - toStored(cursor.selectionStart());
}

QString TextBox::selText() const { return text_.mid(selStart(), selLength()); }

void TextBox::select(int start, int length)
{
    start = std::clamp(start, 0, int(text_.size()));
    length = std::clamp(length, 0, int(text_.size()) - start);
    if (line_) {
        line_->setSelection(start, length);
        if (length == 0)
            line_->setCursorPosition(start);
        return;
    }
    QTextCursor cursor = lines_->textCursor();
    cursor.setPosition(toShown(start));
    cursor.setPosition(toShown(start + length), QTextCursor::KeepAnchor);
    lines_->setTextCursor(cursor);
    lines_->ensureCursorVisible();
}

void TextBox::setSelStart(int start)
{
    if (start < 0)
        runtime::raiseError(runtime::InvalidPropertyValue);
    select(start, 0);
}

void TextBox::setSelLength(int length)
{
    if (length < 0)
        runtime::raiseError(runtime::InvalidPropertyValue);
    select(selStart(), length);
}

void TextBox::setSelText(const QString &text)
{
    const int start = selStart();
    const QString replaced = text_.left(start) + text + text_.mid(start + selLength());
    setText(replaced);
    select(start + int(text.size()), 0);
}

// --- DDE settings ------------------------------------------------------------

void TextBox::setLinkTopic(const QString &topic)
{
    if (topic == linkTopic_)
        return;
    linkTopic_ = topic;
    linkChanged();
}

void TextBox::setLinkItem(const QString &item)
{
    if (item == linkItem_)
        return;
    linkItem_ = item;
    linkChanged();
}

void TextBox::setLinkProcess(qint64 process)
{
    if (process == linkProcess_)
        return;
    linkProcess_ = process;
    linkChanged();
}

void TextBox::setLinkMode(int mode)
{
    if (mode < vbLinkNone || mode > vbLinkNotify)
        runtime::raiseError(runtime::InvalidPropertyValue);
    if (mode == linkMode_)
        return;
    if (currentLinkHandler)
        currentLinkHandler->linkModeChanging(*this, mode);
    linkMode_ = mode;
    linkChanged();
}

void TextBox::linkPoke()
{
    if (!currentLinkHandler)
        runtime::raiseError(runtime::DdeMethodFailed);
    currentLinkHandler->linkPoke(*this);
}

} // namespace platform::forms
