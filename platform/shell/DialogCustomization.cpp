#include "DialogCustomization.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::shell {

namespace {

constexpr HRESULT E_UNEXPECTED = int32_t(0x8000FFFF);

QString nameOf(DWORD id) { return QStringLiteral("control%1").arg(int32_t(id)); }

} // namespace

DialogCustomization::Control *DialogCustomization::find(DWORD id)
{
    const auto found = std::find_if(controls_.begin(), controls_.end(), [id](const Control &c) { return c.id == id; });
    return found == controls_.end() ? nullptr : &*found;
}

DialogCustomization::Item *DialogCustomization::findItem(Control &control, DWORD item)
{
    const auto found =
        std::find_if(control.items.begin(), control.items.end(), [item](const Item &i) { return i.id == item; });
    return found == control.items.end() ? nullptr : &*found;
}

HRESULT DialogCustomization::add(DWORD id, Kind kind, const QString &label)
{
    if (find(id))
        return E_INVALIDARG;
    Control control{id, kind, label};
    if (kind != Kind::Group && kind != Kind::OpenDropDown)
        control.group = openGroup_;
    controls_.push_back(control);
    return S_OK;
}

HRESULT DialogCustomization::EnableOpenDropDown(DWORD id)
{
    if (openDropDown_)
        return E_UNEXPECTED;
    const HRESULT hr = add(id, Kind::OpenDropDown, {});
    if (hr == S_OK)
        openDropDown_ = id;
    return hr;
}

HRESULT DialogCustomization::AddCheckButton(DWORD id, const QString &label, bool checked)
{
    const HRESULT hr = add(id, Kind::CheckButton, label);
    if (hr == S_OK)
        find(id)->checked = checked;
    return hr;
}

HRESULT DialogCustomization::AddEditBox(DWORD id, const QString &text) { return add(id, Kind::EditBox, text); }

HRESULT DialogCustomization::SetControlLabel(DWORD id, const QString &label)
{
    Control *control = find(id);
    if (!control)
        return E_INVALIDARG;
    control->label = label;
    if (auto *box = qobject_cast<QGroupBox *>(control->widget))
        box->setTitle(label);
    else if (auto *button = qobject_cast<QAbstractButton *>(control->widget))
        button->setText(label);
    else if (auto *text = qobject_cast<QLabel *>(control->widget))
        text->setText(label);
    return S_OK;
}

HRESULT DialogCustomization::GetControlState(DWORD id, DWORD *state)
{
    Control *control = find(id);
    if (!control || !state)
        return E_INVALIDARG;
    *state = control->state;
    return S_OK;
}

HRESULT DialogCustomization::SetControlState(DWORD id, DWORD state)
{
    Control *control = find(id);
    if (!control)
        return E_INVALIDARG;
    control->state = state;
    showState(*control);
    return S_OK;
}

HRESULT DialogCustomization::GetEditBoxText(DWORD id, QString *text)
{
    Control *control = find(id);
    if (!control || control->kind != Kind::EditBox || !text)
        return E_INVALIDARG;
    *text = control->label;
    return S_OK;
}

HRESULT DialogCustomization::SetEditBoxText(DWORD id, const QString &text)
{
    Control *control = find(id);
    if (!control || control->kind != Kind::EditBox)
        return E_INVALIDARG;
    control->label = text;
    if (auto *edit = qobject_cast<QLineEdit *>(control->widget))
        edit->setText(text);
    return S_OK;
}

HRESULT DialogCustomization::GetCheckButtonState(DWORD id, bool *checked)
{
    Control *control = find(id);
    if (!control || control->kind != Kind::CheckButton || !checked)
        return E_INVALIDARG;
    *checked = control->checked;
    return S_OK;
}

HRESULT DialogCustomization::SetCheckButtonState(DWORD id, bool checked)
{
    Control *control = find(id);
    if (!control || control->kind != Kind::CheckButton)
        return E_INVALIDARG;
    control->checked = checked;
    if (auto *box = qobject_cast<QCheckBox *>(control->widget))
        box->setChecked(checked);
    return S_OK;
}

HRESULT DialogCustomization::AddControlItem(DWORD id, DWORD item, const QString &label)
{
    Control *control = find(id);
    if (!control || findItem(*control, item) ||
        (control->kind != Kind::ComboBox && control->kind != Kind::RadioList && control->kind != Kind::Menu &&
         control->kind != Kind::OpenDropDown))
        return E_INVALIDARG;
    control->items.push_back({item, label});
    showItems(*control);
    return S_OK;
}

HRESULT DialogCustomization::RemoveControlItem(DWORD id, DWORD item)
{
    Control *control = find(id);
    if (!control || !findItem(*control, item))
        return E_INVALIDARG;
    std::erase_if(control->items, [item](const Item &i) { return i.id == item; });
    if (control->selected == item)
        control->selected.reset();
    showItems(*control);
    return S_OK;
}

HRESULT DialogCustomization::RemoveAllControlItems(DWORD id)
{
    Control *control = find(id);
    if (!control)
        return E_INVALIDARG;
    control->items.clear();
    control->selected.reset();
    showItems(*control);
    return S_OK;
}

HRESULT DialogCustomization::GetControlItemState(DWORD id, DWORD item, DWORD *state)
{
    Control *control = find(id);
    Item *found = control ? findItem(*control, item) : nullptr;
    if (!found || !state)
        return E_INVALIDARG;
    *state = found->state;
    return S_OK;
}

HRESULT DialogCustomization::SetControlItemState(DWORD id, DWORD item, DWORD state)
{
    Control *control = find(id);
    Item *found = control ? findItem(*control, item) : nullptr;
    if (!found)
        return E_INVALIDARG;
    found->state = state;
    showItems(*control);
    return S_OK;
}

HRESULT DialogCustomization::GetSelectedControlItem(DWORD id, DWORD *item)
{
    Control *control = find(id);
    if (!control || !item || !control->selected)
        return E_FAIL;
    *item = *control->selected;
    return S_OK;
}

HRESULT DialogCustomization::SetSelectedControlItem(DWORD id, DWORD item)
{
    Control *control = find(id);
    if (!control || !findItem(*control, item))
        return E_INVALIDARG;
    control->selected = item;
    showItems(*control);
    return S_OK;
}

HRESULT DialogCustomization::StartVisualGroup(DWORD id, const QString &label)
{
    if (openGroup_)
        return E_UNEXPECTED;
    const HRESULT hr = add(id, Kind::Group, label);
    if (hr == S_OK)
        openGroup_ = id;
    return hr;
}

HRESULT DialogCustomization::EndVisualGroup()
{
    if (!openGroup_)
        return E_UNEXPECTED;
    openGroup_.reset();
    return S_OK;
}

HRESULT DialogCustomization::MakeProminent(DWORD id)
{
    if (!find(id))
        return E_INVALIDARG;
    prominent_ = id;
    return S_OK;
}

HRESULT DialogCustomization::SetControlItemText(DWORD id, DWORD item, const QString &label)
{
    Control *control = find(id);
    Item *found = control ? findItem(*control, item) : nullptr;
    if (!found)
        return E_INVALIDARG;
    found->label = label;
    showItems(*control);
    return S_OK;
}

void DialogCustomization::build(QWidget *parent, QBoxLayout *panel, QBoxLayout *buttons, QPushButton *ok,
                                std::function<void()> confirm)
{
    for (Control &control : controls_) {
        if (control.group || control.kind == Kind::OpenDropDown)
            continue;
        QWidget *widget = makeWidget(control, parent);
        if (control.kind == Kind::Group) {
            auto *inside = new QVBoxLayout(widget);
            for (Control &member : controls_)
                if (member.group == control.id)
                    inside->addWidget(makeWidget(member, widget));
        }
        if (prominent_ == control.id)
            buttons->insertWidget(buttons->indexOf(ok), widget);
        else
            panel->addWidget(widget);
    }
    if (Control *dropDown = openDropDown_ ? find(*openDropDown_) : nullptr) {
        auto *menu = new QMenu(ok);
        menu->setObjectName(nameOf(dropDown->id));
        dropDown->widget = menu;
        ok->setMenu(menu);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, id = dropDown->id] {
            notify_([&](IFileDialogControlEvents &s) { return s.OnControlActivating(this, id); });
        });
        QObject::connect(menu, &QMenu::triggered, menu, [this, id = dropDown->id, confirm](QAction *action) {
            const DWORD item = action->data().toUInt();
            find(id)->selected = item;
            notify_([&](IFileDialogControlEvents &s) { return s.OnItemSelected(this, id, item); });
            confirm();
        });
        showItems(*dropDown);
    }
    for (Control &control : controls_)
        showState(control);
}

QWidget *DialogCustomization::makeWidget(Control &control, QWidget *parent)
{
    const DWORD id = control.id;
    QWidget *widget = nullptr;
    switch (control.kind) {
    case Kind::Group:
        widget = new QGroupBox(control.label, parent);
        break;
    case Kind::PushButton: {
        auto *button = new QPushButton(control.label, parent);
        QObject::connect(button, &QPushButton::clicked, button, [this, id] {
            notify_([&](IFileDialogControlEvents &s) { return s.OnButtonClicked(this, id); });
        });
        widget = button;
        break;
    }
    case Kind::Menu: {
        auto *button = new QPushButton(control.label, parent);
        auto *menu = new QMenu(button);
        button->setMenu(menu);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, id] {
            notify_([&](IFileDialogControlEvents &s) { return s.OnControlActivating(this, id); });
        });
        QObject::connect(menu, &QMenu::triggered, menu, [this, id](QAction *action) {
            const DWORD item = action->data().toUInt();
            notify_([&](IFileDialogControlEvents &s) { return s.OnItemSelected(this, id, item); });
        });
        widget = button;
        break;
    }
    case Kind::ComboBox: {
        auto *combo = new QComboBox(parent);
        QObject::connect(combo, &QComboBox::activated, combo, [this, id, combo](int index) {
            const DWORD item = combo->itemData(index).toUInt();
            find(id)->selected = item;
            notify_([&](IFileDialogControlEvents &s) { return s.OnItemSelected(this, id, item); });
        });
        widget = combo;
        break;
    }
    case Kind::RadioList:
        widget = new QWidget(parent);
        new QVBoxLayout(widget);
        break;
    case Kind::CheckButton: {
        auto *box = new QCheckBox(control.label, parent);
        box->setChecked(control.checked);
        QObject::connect(box, &QCheckBox::toggled, box, [this, id](bool checked) {
            find(id)->checked = checked;
            notify_([&](IFileDialogControlEvents &s) { return s.OnCheckButtonToggled(this, id, checked); });
        });
        widget = box;
        break;
    }
    case Kind::EditBox: {
        auto *edit = new QLineEdit(control.label, parent);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id](const QString &text) { find(id)->label = text; });
        widget = edit;
        break;
    }
    case Kind::Separator: {
        auto *line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        widget = line;
        break;
    }
    case Kind::Text:
        widget = new QLabel(control.label, parent);
        break;
    case Kind::OpenDropDown:
        break;
    }
    widget->setObjectName(nameOf(id));
    control.widget = widget;
    showItems(control);
    return widget;
}

void DialogCustomization::showState(const Control &control)
{
    if (!control.widget || control.kind == Kind::OpenDropDown)
        return;
    control.widget->setEnabled(control.state & CDCS_ENABLED);
    control.widget->setVisible(control.state & CDCS_VISIBLE);
}

// Shows a control's items, each as its state says, the selected one selected.
void DialogCustomization::showItems(Control &control)
{
    if (!control.widget)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(control.widget)) {
        combo->clear();
        for (const Item &item : control.items)
            if (item.state & CDCS_VISIBLE) {
                combo->addItem(item.label, item.id);
                if (!(item.state & CDCS_ENABLED))
                    combo->setItemData(combo->count() - 1, 0, Qt::UserRole - 1); // not selectable
            }
        combo->setCurrentIndex(control.selected ? combo->findData(*control.selected) : -1);
        return;
    }
    QMenu *menu = qobject_cast<QMenu *>(control.widget);
    if (auto *button = qobject_cast<QPushButton *>(control.widget))
        menu = button->menu();
    if (menu) {
        menu->clear();
        for (const Item &item : control.items) {
            QAction *action = menu->addAction(item.label);
            action->setData(item.id);
            action->setEnabled(item.state & CDCS_ENABLED);
            action->setVisible(item.state & CDCS_VISIBLE);
        }
        return;
    }
    if (control.kind != Kind::RadioList)
        return;
    auto *layout = control.widget->layout();
    while (QLayoutItem *child = layout->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    auto *buttons = new QButtonGroup(control.widget);
    for (const Item &item : control.items) {
        auto *radio = new QRadioButton(item.label, control.widget);
        radio->setObjectName(nameOf(control.id) + QLatin1Char('-') + QString::number(item.id));
        radio->setChecked(control.selected == item.id);
        radio->setEnabled(item.state & CDCS_ENABLED);
        radio->setVisible(item.state & CDCS_VISIBLE);
        buttons->addButton(radio);
        layout->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, radio, [this, id = control.id, itemId = item.id] {
            find(id)->selected = itemId;
            notify_([&](IFileDialogControlEvents &s) { return s.OnItemSelected(this, id, itemId); });
        });
    }
}

void DialogCustomization::forgetWidgets()
{
    for (Control &control : controls_)
        control.widget = nullptr;
}

} // namespace platform::shell
