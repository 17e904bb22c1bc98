#include "Buttons.h"

#include "Form.h"

#include "platform/runtime/Error.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace platform::forms {

namespace {

// The whole control takes the click, not only its box and caption.
template <class Base>
class WholeAreaButton final : public Base {
protected:
    bool hitButton(const QPoint &pos) const override { return this->rect().contains(pos); }
};

} // namespace

// --- command button ----------------------------------------------------------

CommandButton::CommandButton() : Control(runtime::vbButtonFace, runtime::vbButtonText), button_(new QPushButton)
{
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] {
        if (onClick)
            raiseFromEventLoop(onClick);
    });
    setWidget(button_);
    move(0, 0, 1215, 495);
}

void CommandButton::setCaption(const QString &caption)
{
    caption_ = caption;
    button_->setText(caption);
}

void CommandButton::setDefault(bool on)
{
    default_ = on;
    button_->setDefault(on);
}

void CommandButton::click()
{
    if (onClick)
        onClick();
}

// --- check box -----------------------------------------------------------------

CheckBox::CheckBox() : Control(runtime::vbButtonFace, runtime::vbButtonText), box_(new WholeAreaButton<QCheckBox>)
{
    box_->setTristate(false);
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] {
        raiseFromEventLoop([this] { setValue(value_ == vbChecked ? vbUnchecked : vbChecked); });
    });
    setWidget(box_);
    move(0, 0, 1215, 255);
}

void CheckBox::setCaption(const QString &caption)
{
    caption_ = caption;
    box_->setText(caption);
}

void CheckBox::setValue(int value)
{
    if (value < vbUnchecked || value > vbGrayed)
        runtime::raiseError(runtime::InvalidPropertyValue);
    {
        const QSignalBlocker block(box_);
        box_->setCheckState(value == vbChecked   ? Qt::Checked
                            : value == vbGrayed ? Qt::PartiallyChecked
                                                : Qt::Unchecked);
    }
    if (value == value_)
        return;
    value_ = value;
    if (onClick)
        onClick();
}

// --- option button ---------------------------------------------------------------

OptionButton::OptionButton() : Control(runtime::vbButtonFace, runtime::vbButtonText), button_(new WholeAreaButton<QRadioButton>)
{
    button_->setAutoExclusive(false);
    QObject::connect(button_, &QRadioButton::clicked, button_, [this] {
        raiseFromEventLoop([this] {
            show(); // a click on the chosen option changes nothing
            setValue(true);
        });
    });
    setWidget(button_);
    move(0, 0, 1215, 255);
}

void OptionButton::setCaption(const QString &caption)
{
    caption_ = caption;
    button_->setText(caption);
}

void OptionButton::show()
{
    const QSignalBlocker block(button_);
    button_->setChecked(value_);
}

void OptionButton::setValue(bool value)
{
    if (value == value_) {
        show();
        return;
    }
    value_ = value;
    show();
    if (!value)
        return;
    for (Control *other : form().controls()) {
        auto *option = dynamic_cast<OptionButton *>(other);
        if (option && option != this && &option->container() == &container() && option->value_) {
            option->value_ = false;
            option->show();
        }
    }
    if (onClick)
        onClick();
}

} // namespace platform::forms
