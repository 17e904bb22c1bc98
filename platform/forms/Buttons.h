// Command button, check box and option button.
//
// A command button raises Click when pressed, when Enter reaches a form whose
// default button it is (Default), when Esc does and it is the cancel button, and
// when the program calls click(). Check boxes hold 0 unchecked, 1 checked, 2 grey
// and raise Click whenever the value changes. Option buttons are exclusive among
// the option buttons of their container; setting one to true clears the others
// and raises its Click (setting it true again raises nothing).
#pragma once

#include "Control.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace platform::forms {

enum CheckBoxConstant { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CommandButton : public Control {
public:
    CommandButton();

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    bool isDefault() const { return default_; }
    void setDefault(bool on);
    bool cancel() const { return cancel_; }
    void setCancel(bool on) { cancel_ = on; }
    // Raises Click, as pressing the button does.
    void click();

protected:
    bool clickOnRelease() const override { return false; }

private:
    QPushButton *button_;
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
};

class CheckBox : public Control {
public:
    CheckBox();

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    int value() const { return value_; }
    void setValue(int value);

protected:
    bool clickOnRelease() const override { return false; }

private:
    QCheckBox *box_;
    QString caption_;
    int value_ = vbUnchecked;
};

class OptionButton : public Control {
public:
    OptionButton();

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    bool value() const { return value_; }
    void setValue(bool value);

protected:
    bool clickOnRelease() const override { return false; }

private:
    void show();

    QRadioButton *button_;
    QString caption_;
    bool value_ = false;
};

} // namespace platform::forms
