#include "Label.h"

#include <QLabel>

namespace platform::forms {

Label::Label() : Control(runtime::vbButtonFace, runtime::vbButtonText), label_(new QLabel)
{
    label_->setTextFormat(Qt::PlainText);
    setWidget(label_);
    move(0, 0, 1215, 255);
    setAlignment(vbLeftJustify);
}

void Label::setCaption(const QString &caption)
{
    caption_ = caption;
    // CR LF in a caption breaks the line, as it does on the original platform.
    QString shown = caption;
    label_->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Label::setAlignment(int alignment)
{
    alignment_ = alignment;
    const Qt::Alignment horizontal = alignment == vbRightJustify ? Qt::AlignRight
                                     : alignment == vbCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    label_->setAlignment(horizontal | Qt::AlignTop);
}

void Label::setWordWrap(bool on)
{
    wordWrap_ = on;
    label_->setWordWrap(on);
}

void Label::setBackStyle(int style)
{
    backStyle_ = style;
    applyColors();
}

void Label::setBorderStyle(int style)
{
    borderStyle_ = style;
    label_->setFrameStyle(style ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

void Label::applyColors()
{
    Window::applyColors();
    label_->setAutoFillBackground(backStyle_ == vbOpaque);
}

} // namespace platform::forms
