// The text box, single-line or multi-line (with scroll bars 0 none, 1 horizontal,
// 2 vertical, 3 both). The text is kept exactly as set, CR LF included; a
// multi-line box shows CR LF as a line break and hands the user's line breaks
// back as CR LF. SelStart and SelLength count in that text.
//
// MaxLength (0: no limit) limits what the user types and cuts a longer text set by
// the program to its first MaxLength characters. Change is raised for every change
// of the text, by the user or by the program (not when the same text is set again).
//
// LinkTopic ("application|topic"), LinkItem, LinkProcess (the process id of the
// source instance the link reaches), LinkMode and LinkTimeout are stored as given; LinkMode changes and LinkPoke go through the LinkHandler (Link.h).
#pragma once

#include "Control.h"
#include "Link.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform::forms {

class TextBox : public Control {
public:
    TextBox();

    QString text() const { return text_; }
    void setText(const QString &text);
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on);
    int scrollBars() const { return scrollBars_; }
    void setScrollBars(int bars);
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    bool locked() const { return locked_; }
    void setLocked(bool on);
    QString passwordChar() const { return passwordChar_; }
    void setPasswordChar(const QString &character);
    int alignment() const { return alignment_; }
    void setAlignment(int alignment);

    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    void setSelText(const QString &text);

    QString linkTopic() const { return linkTopic_; }
    void setLinkTopic(const QString &topic);
    QString linkItem() const { return linkItem_; }
    void setLinkItem(const QString &item);
    qint64 linkProcess() const { return linkProcess_; }
    void setLinkProcess(qint64 process);
    int linkMode() const { return linkMode_; }
    void setLinkMode(int mode);
    // Tenths of a second a link operation may wait.
    int linkTimeout() const { return linkTimeout_; }
    void setLinkTimeout(int tenths) { linkTimeout_ = tenths; }
    void linkPoke();
    // Text that arrives over a link: stored and shown, then Change runs as for
    // an event of the event loop (an End or a failure in it is handled there).
    void receiveLinkText(const QString &text);

    std::function<void()> onChange;
    // For other layers: the text changed (after onChange's value is stored,
    // before onChange runs), and a link setting changed.
    Signal<> textChanged;
    Signal<> linkChanged;

private:
    void buildEditor();
    void showText();
    void userEdited();
    enum class Origin { Program, Editor, Link };
    void store(const QString &text, Origin origin);
    int toShown(int position) const;
    int toStored(int position) const;
    QString shownText() const;
    void select(int start, int length);

    QWidget *host_;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *lines_ = nullptr;
    QString text_;
    bool multiLine_ = false;
    int scrollBars_ = 0;
    int maxLength_ = 0;
    bool locked_ = false;
    QString passwordChar_;
    int alignment_ = 0;
    QString linkTopic_;
    QString linkItem_;
    qint64 linkProcess_ = 0;
    int linkMode_ = vbLinkNone;
    int linkTimeout_ = 50;
};

} // namespace platform::forms
