// The custom controls of an item dialog: IFileDialogCustomize as a part of the
// dialog object (its identity and references are the dialog's). The controls are
// defined before the dialog shows and kept as a model; while it shows they are
// Qt widgets named by their identifiers ("control<id>", a radio button
// "control<id>-<item>"); what the user does goes back into the model, so values
// stay readable after the window has closed until the dialog is released.
#pragma once

#include "ShellInterfaces.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace platform::shell {

class DialogCustomization final : public IFileDialogCustomize {
public:
    // `owner` answers for identity and references; `notify` hands a control event
    // to every advised sink that answers IFileDialogControlEvents.
    using Notify = std::function<void(const std::function<HRESULT(IFileDialogControlEvents &)> &)>;
    DialogCustomization(IUnknown &owner, Notify notify) : owner_(owner), notify_(std::move(notify)) {}

    HRESULT QueryInterface(const GUID &iid, void **object) override { return owner_.QueryInterface(iid, object); }
    int32_t AddRef() override { return owner_.AddRef(); }
    int32_t Release() override { return owner_.Release(); }

    HRESULT EnableOpenDropDown(DWORD id) override;
    HRESULT AddMenu(DWORD id, const QString &label) override { return add(id, Kind::Menu, label); }
    HRESULT AddPushButton(DWORD id, const QString &label) override { return add(id, Kind::PushButton, label); }
    HRESULT AddComboBox(DWORD id) override { return add(id, Kind::ComboBox, {}); }
    HRESULT AddRadioButtonList(DWORD id) override { return add(id, Kind::RadioList, {}); }
    HRESULT AddCheckButton(DWORD id, const QString &label, bool checked) override;
    HRESULT AddEditBox(DWORD id, const QString &text) override;
    HRESULT AddSeparator(DWORD id) override { return add(id, Kind::Separator, {}); }
    HRESULT AddText(DWORD id, const QString &text) override { return add(id, Kind::Text, text); }
    HRESULT SetControlLabel(DWORD id, const QString &label) override;
    HRESULT GetControlState(DWORD id, DWORD *state) override;
    HRESULT SetControlState(DWORD id, DWORD state) override;
    HRESULT GetEditBoxText(DWORD id, QString *text) override;
    HRESULT SetEditBoxText(DWORD id, const QString &text) override;
    HRESULT GetCheckButtonState(DWORD id, bool *checked) override;
    HRESULT SetCheckButtonState(DWORD id, bool checked) override;
    HRESULT AddControlItem(DWORD id, DWORD item, const QString &label) override;
    HRESULT RemoveControlItem(DWORD id, DWORD item) override;
    HRESULT RemoveAllControlItems(DWORD id) override;
    HRESULT GetControlItemState(DWORD id, DWORD item, DWORD *state) override;
    HRESULT SetControlItemState(DWORD id, DWORD item, DWORD state) override;
    HRESULT GetSelectedControlItem(DWORD id, DWORD *item) override;
    HRESULT SetSelectedControlItem(DWORD id, DWORD item) override;
    HRESULT StartVisualGroup(DWORD id, const QString &label) override;
    HRESULT EndVisualGroup() override;
    HRESULT MakeProminent(DWORD id) override;
    HRESULT SetControlItemText(DWORD id, DWORD item, const QString &label) override;

    // Makes the widgets: the controls into `panel`, the prominent one into
    // `buttons` before the OK button, the open drop-down onto `ok`, which
    // `confirm` then presses.
    void build(QWidget *parent, QBoxLayout *panel, QBoxLayout *buttons, QPushButton *ok, std::function<void()> confirm);
    // The window has gone: the model stays.
    void forgetWidgets();

private:
    enum class Kind { Menu, PushButton, ComboBox, RadioList, CheckButton, EditBox, Separator, Text, Group, OpenDropDown };
    struct Item {
        DWORD id;
        QString label;
        DWORD state = CDCS_ENABLEDVISIBLE;
    };
    struct Control {
        DWORD id;
        Kind kind;
        QString label;
        bool checked = false;
        std::vector<Item> items;
        std::optional<DWORD> selected;
        DWORD state = CDCS_ENABLEDVISIBLE;
        std::optional<DWORD> group;
        QWidget *widget = nullptr;
    };

    HRESULT add(DWORD id, Kind kind, const QString &label);
    Control *find(DWORD id);
    Item *findItem(Control &control, DWORD item);
    QWidget *makeWidget(Control &control, QWidget *parent);
    void showState(const Control &control);
    void showItems(Control &control);

    IUnknown &owner_;
    Notify notify_;
    std::vector<Control> controls_;
    std::optional<DWORD> openGroup_;
    std::optional<DWORD> prominent_;
    std::optional<DWORD> openDropDown_;
};

} // namespace platform::shell
