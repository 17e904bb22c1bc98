// The combo box: style 0 drop-down combo (a text field with a list), 2 drop-down
// list (choice only). Rows are indexed from 0; ListIndex -1 means no row.
//
// Assigning a row to ListIndex from code raises Click, every time, also for the
// row already chosen; assigning -1 clears the choice without Click. The user's
// choice raises Click too. Text is the chosen row's text in a drop-down list.
#pragma once

#include "Control.h"

#include <QStringList>

#include <vector>

class QComboBox;

namespace platform::forms {

enum ComboBoxStyleConstant { vbComboDropdown = 0, vbComboDropdownList = 2 };

class ComboBox : public Control {
public:
    ComboBox();

    int style() const { return style_; }
    void setStyle(int style);

    // Inserts before `index` (-1: at the end); raises 5 for an index past the end.
    void addItem(const QString &item, int index = -1);
    // Raises 5 for a row that does not exist.
    void removeItem(int index);
    void clear();
    int listCount() const { return int(items_.size()); }
    // "" for a row that does not exist.
    QString list(int index) const;
    void setList(int index, const QString &text);
    int32_t itemData(int index) const;
    void setItemData(int index, int32_t data);

    int listIndex() const { return listIndex_; }
    // Raises 380 for an index outside -1 .. ListCount - 1.
    void setListIndex(int index);
    QString text() const;
    // A drop-down combo takes any text; a drop-down list chooses the row of that
    // text, or raises 383 when none has it.
    void setText(const QString &text);

    // Change: the text of a drop-down combo was edited.
    std::function<void()> onChange;

protected:
    bool clickOnRelease() const override { return false; }

private:
    void choose(int index);
    void checkRow(int index) const;
    void userChose(int index);

    QComboBox *box_;
    int style_ = vbComboDropdown;
    QStringList items_;
    std::vector<int32_t> data_;
    int listIndex_ = -1;
    QString editText_;
};

} // namespace platform::forms
