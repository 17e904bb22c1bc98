#include "ComboBox.h"

#include "platform/runtime/Error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform::forms {

namespace {

constexpr int32_t propertyReadOnly = 383;

} // namespace

ComboBox::ComboBox() : Control(runtime::vbWindowBackground, runtime::vbWindowText), box_(new QComboBox)
{
    box_->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box_, &QComboBox::activated, box_, [this](int index) { userChose(index); });
    setWidget(box_);
    setStyle(vbComboDropdown);
    move(0, 0, 1215, 315);
}

void ComboBox::setStyle(int style)
{
    style_ = style == vbComboDropdownList ? vbComboDropdownList : vbComboDropdown;
    box_->setEditable(style_ == vbComboDropdown);
    if (QLineEdit *edit = box_->lineEdit()) {
        watch(edit);
        QObject::connect(edit, &QLineEdit::textEdited, box_, [this](const QString &typed) {
            editText_ = typed;
            listIndex_ = int(items_.indexOf(typed));
            if (onChange)
                raiseFromEventLoop(onChange);
        });
    }
}

void ComboBox::checkRow(int index) const
{
    if (index < 0 || index >= listCount())
        runtime::raiseError(runtime::InvalidProcedureCall);
}

void ComboBox::addItem(const QString &item, int index)
{
    if (index > listCount() || index < -1)
        runtime::raiseError(runtime::InvalidProcedureCall);
    const int at = index < 0 ? listCount() : index;
    items_.insert(at, item);
    data_.insert(data_.begin() + at, 0);
    const QSignalBlocker block(box_);
    box_->insertItem(at, item);
    if (listIndex_ >= at)
        ++listIndex_;
    box_->setCurrentIndex(listIndex_);
}

void ComboBox::removeItem(int index)
{
    checkRow(index);
    items_.removeAt(index);
    data_.erase(data_.begin() + index);
    const QSignalBlocker block(box_);
    box_->removeItem(index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    box_->setCurrentIndex(listIndex_);
}

void ComboBox::clear()
{
    items_.clear();
    data_.clear();
    listIndex_ = -1;
    editText_.clear();
    const QSignalBlocker block(box_);
    box_->clear();
}

QString ComboBox::list(int index) const { return index >= 0 && index < listCount() ? items_[index] : QString(); }

void ComboBox::setList(int index, const QString &text)
{
    checkRow(index);
    items_[index] = text;
    box_->setItemText(index, text);
}

int32_t ComboBox::itemData(int index) const
{
    checkRow(index);
    return data_[index];
}

void ComboBox::setItemData(int index, int32_t data)
{
    checkRow(index);
    data_[index] = data;
}

void ComboBox::choose(int index)
{
    listIndex_ = index;
    if (index >= 0)
        editText_ = items_[index];
    const QSignalBlocker block(box_);
    box_->setCurrentIndex(index);
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= listCount())
        runtime::raiseError(runtime::InvalidPropertyValue);
    choose(index);
    if (index >= 0 && onClick)
        onClick();
}

void ComboBox::userChose(int index)
{
    if (index < 0 || index >= listCount())
        return;
    choose(index);
    if (onClick)
        raiseFromEventLoop(onClick);
}

QString ComboBox::text() const
{
    if (style_ == vbComboDropdownList)
        return list(listIndex_);
    return editText_;
}

void ComboBox::setText(const QString &text)
{
    if (style_ == vbComboDropdownList) {
        const int row = int(items_.indexOf(text));
        if (row < 0)
            runtime::raiseError(propertyReadOnly, QStringLiteral("'Text' property is read-only"));
        setListIndex(row);
        return;
    }
    editText_ = text;
    listIndex_ = int(items_.indexOf(text));
    {
        const QSignalBlocker block(box_);
        box_->setCurrentIndex(listIndex_);
        box_->setEditText(text);
    }
    if (onChange)
        onChange();
}

} // namespace platform::forms
