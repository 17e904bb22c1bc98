// CmnDialogEx: the custom controls of the item dialogs and their properties.
#include "CmnDialogEx.h"

#include <algorithm>

namespace shelldialogs {

namespace shell = platform::shell;
using shell::ComPtr;
using shell::DWORD;

namespace {

// Control types.
constexpr uint32_t TypeGroup = 0;
constexpr uint32_t TypeOkButton = 1;
constexpr uint32_t TypeComboBox = 2;
constexpr uint32_t TypeRadioList = 3;
constexpr uint32_t TypeCheckButton = 4;
constexpr uint32_t TypeText = 5;
constexpr uint32_t TypeSeparator = 6;
constexpr uint32_t TypeEditBox = 7;
constexpr uint32_t TypeMenu = 8;
constexpr uint32_t TypePushButton = 9;
constexpr uint32_t TypeCancelLabel = 10;
constexpr uint32_t TypeFileNameLabel = 11;


// Bits of ControlFlags.
constexpr uint32_t TypeMask = 0xF;
constexpr uint32_t Enabled = 0x10;
constexpr uint32_t Visible = 0x20;
constexpr uint32_t Prominent = 0x40;
constexpr uint32_t HasItemStates = 0x80;
constexpr uint32_t ValueMask = 0x7FFF00;
constexpr uint32_t DropDown = 0x3000000;
constexpr uint32_t ReadOnlyPreselected = 0x1000000;
constexpr uint32_t ReadOnlyDropDown = 0x2000000;
constexpr uint32_t NoSelection = 0x10000000;
constexpr uint32_t InGroup = 0x80000000;

constexpr int32_t MaxItems = 32767;
const QString IndexZeroKey = QStringLiteral("-2147483648");
const QString DefaultKey = QStringLiteral("def");
const QString CancelKey = QStringLiteral("cnx");
const QString ReadOnlyKey = QStringLiteral("ro");

// The read-only option's texts (the system's own strings are not at hand here).
const QString OpenReadOnlyText = QStringLiteral("Open as &read-only");
const QString OpenForWriteText = QStringLiteral("Open for &write");
const QString OpenText = QStringLiteral("Open");

uint32_t typeOf(uint32_t flags) { return flags & TypeMask; }
int32_t valueOf(uint32_t flags) { return int32_t((flags & ValueMask) >> 8); }
uint32_t withValue(uint32_t flags, int32_t value) { return (flags & ~ValueMask) | (uint32_t(value) << 8 & ValueMask); }
bool nonEmpty(const QString &text) { return !text.trimmed().isEmpty(); }
bool hasItems(uint32_t type) { return type == TypeComboBox || type == TypeRadioList || type == TypeMenu; }
bool isModeRecord(int32_t platformId) { return (uint32_t(platformId) & 0x70000000) == 0; }

std::optional<QString> textOf(const ControlValue &value)
{
    if (std::holds_alternative<std::monostate>(value))
        return QString();
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<int32_t>(&value))
        return QString::number(*number);
    if (const auto *flag = std::get_if<bool>(&value))
        return *flag ? QStringLiteral("True") : QStringLiteral("False");
    return std::nullopt;
}

bool boolOf(const ControlValue &value)
{
    if (const auto *flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto *number = std::get_if<int32_t>(&value))
        return *number != 0;
    if (const auto *text = std::get_if<QString>(&value))
        return text->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text->toInt() != 0;
    return false;
}

// As the language converts: True is -1.
std::optional<int32_t> longOf(const ControlValue &value)
{
    if (const auto *number = std::get_if<int32_t>(&value))
        return *number;
    if (const auto *flag = std::get_if<bool>(&value))
        return *flag ? -1 : 0;
    if (const auto *text = std::get_if<QString>(&value)) {
        bool ok = false;
        const int32_t number = text->trimmed().toInt(&ok);
        return ok ? std::optional<int32_t>(number) : std::nullopt;
    }
    return std::nullopt;
}

uint32_t setBit(uint32_t flags, uint32_t bit, bool on) { return on ? flags | bit : flags & ~bit; }

} // namespace

int32_t CmnDialogEx::FindControlIndex(const QString &key, bool create)
{
    if (ControlKeys) {
        if (const auto found = ControlKeys->find(key); found != ControlKeys->end())
            return found->second;
        if (key == IndexZeroKey)
            return 0;
    }
    if (!create)
        return -1;
    int32_t index;
    if (!ControlKeys) {
        ControlKeys.emplace();
        ControlTable.assign(key == IndexZeroKey ? 1 : 2, ControlEntry{});
        index = key == IndexZeroKey ? 0 : 1;
    } else {
        ControlTable.emplace_back();
        index = int32_t(ControlTable.size()) - 1;
    }
    if (index != 0) {
        (*ControlKeys)[key] = index;
        lastControlKey_ = key;
    }
    return index;
}

bool CmnDialogEx::Controls_Add(int32_t ContainerID, int32_t ControlID, int32_t ControlType, const QString &CaptionText,
                               const std::vector<ControlValue> &SubItemCaptions)
{
    std::optional<QStringList> items;
    if (!SubItemCaptions.empty()) {
        items.emplace();
        for (const ControlValue &caption : SubItemCaptions) {
            if (items->size() == MaxItems)
                break;
            const auto text = textOf(caption);
            if (!text)
                return false;
            *items << *text;
        }
    }
    return addControl(ContainerID, ControlID, ControlType, CaptionText, items);
}

bool CmnDialogEx::Controls_Add(int32_t ContainerID, int32_t ControlID, int32_t ControlType, const QString &CaptionText,
                               const QStringList &SubItemCaptions)
{
    // An empty array holds no item, so the types that need items refuse it.
    return addControl(ContainerID, ControlID, ControlType, CaptionText,
                      SubItemCaptions.isEmpty() ? std::nullopt
                                                : std::optional<QStringList>(SubItemCaptions.mid(0, MaxItems)));
}

bool CmnDialogEx::addControl(int32_t ContainerID, int32_t ControlID, int32_t ControlType, const QString &CaptionText,
                             const std::optional<QStringList> &items)
{
    if ((ControlID < 1 && ContainerID < 1) || ControlID >= 0x10000000 || ContainerID >= 0x10000000 || Version() < 6 ||
        itemDialog_)
        return false;
    if (ControlID < 1) {
        if (ControlType != TypeGroup || FindControlIndex(QString::number(ContainerID), false) >= 0)
            return false;
        ControlEntry &group = ControlTable[size_t(FindControlIndex(QString::number(ContainerID), true))];
        group.PlatformId = -ContainerID;
        group.ControlFlags = Enabled | Visible;
        group.EntryCaption = CaptionText;
        return true;
    }
    int32_t container = -1;
    if (ContainerID > 0) {
        container = FindControlIndex(QString::number(ContainerID), false);
        if (container < 0 || typeOf(ControlTable[size_t(container)].ControlFlags) != TypeGroup)
            return false;
    }
    if (FindControlIndex(QString::number(ControlID), false) >= 0)
        return false;
    const bool withItems = items && !items->isEmpty();
    switch (uint32_t(ControlType)) {
    case TypeOkButton:
        if (FindControlIndex(DefaultKey, false) >= 0 || (!withItems && !nonEmpty(CaptionText)))
            return false;
        container = -1;
        break;
    case TypeComboBox:
    case TypeRadioList:
        if (!withItems)
            return false;
        break;
    case TypeCheckButton:
    case TypeText:
    case TypePushButton:
        if (!nonEmpty(CaptionText))
            return false;
        break;
    case TypeSeparator:
    case TypeEditBox:
        break;
    case TypeMenu:
        if (!withItems || !nonEmpty(CaptionText))
            return false;
        break;
    case TypeCancelLabel:
        if (Version() < 7 || !nonEmpty(CaptionText) || container >= 0 || FindControlIndex(CancelKey, false) >= 0)
            return false;
        break;
    case TypeFileNameLabel:
        if (!nonEmpty(CaptionText))
            return false;
        container = -1;
        break;
    default:
        return false;
    }
    const int32_t index = FindControlIndex(QString::number(ControlID), true);
    ControlEntry &entry = ControlTable[size_t(index)];
    if (withItems && (ControlType == TypeOkButton || hasItems(uint32_t(ControlType)))) {
        entry.SubItems = *items;
        if (ControlType == TypeOkButton)
            entry.ControlFlags |= ReadOnlyPreselected; // bit 24 alone: a drop-down of the caller's items
    }
    entry.PlatformId = -ControlID;
    entry.EntryCaption = CaptionText;
    entry.ControlFlags |= uint32_t(ControlType) | Enabled | Visible | (container >= 0 ? InGroup : 0u);
    if (container >= 0) {
        ControlEntry &group = ControlTable[size_t(container)];
        if (valueOf(group.ControlFlags) < MaxItems) {
            group.SubItems << QString::number(ControlID);
            group.ControlFlags = withValue(group.ControlFlags, valueOf(group.ControlFlags) + 1);
        }
    }
    if (ControlType == TypeOkButton)
        (*ControlKeys)[DefaultKey] = index;
    else if (ControlType == TypeCancelLabel)
        (*ControlKeys)[CancelKey] = index;
    return true;
}

bool CmnDialogEx::Controls_AddReadOnlyOption(int32_t ControlID, bool AsCheckBox, bool isChecked,
                                             const QString &Caption1, const QString &Caption2)
{
    if (Version() < 6 || itemDialog_ || ControlID < 1 || ControlID > 0x0FFFFFFF ||
        (ControlKeys && ControlKeys->contains(ReadOnlyKey)) || FindControlIndex(QString::number(ControlID), false) >= 0 ||
        (!AsCheckBox && FindControlIndex(DefaultKey, false) >= 0))
        return false;
    const int32_t index = FindControlIndex(QString::number(ControlID), true);
    (*ControlKeys)[ReadOnlyKey] = ControlID;
    ControlEntry &entry = ControlTable[size_t(index)];
    entry.PlatformId = -ControlID;
    const uint32_t c = isChecked ? 1 : 0;
    if (AsCheckBox) {
        entry.ControlFlags = TypeCheckButton | Enabled | Visible | Prominent | c << 8;
        entry.EntryCaption = nonEmpty(Caption1) ? Caption1.trimmed() : OpenReadOnlyText;
    } else {
        (*ControlKeys)[DefaultKey] = index;
        entry.ControlFlags = TypeOkButton | Enabled | Visible | ReadOnlyDropDown | c << 8 | c << 24;
        entry.SubItems = {nonEmpty(Caption1) ? Caption1.trimmed() : OpenText,
                          nonEmpty(Caption2) ? Caption2.trimmed() : isChecked ? OpenForWriteText : OpenReadOnlyText};
    }
    return true;
}

int32_t CmnDialogEx::Controls_TypeOf(int32_t ControlID, int32_t &SubItemCount)
{
    SubItemCount = 0;
    if (Version() < 6 || ControlID <= 0) // the basket (0) comes with the custom modes
        return -1;
    const int32_t index = FindControlIndex(QString::number(ControlID), false);
    if (index < 0)
        return -1;
    const ControlEntry &entry = ControlTable[size_t(index)];
    const uint32_t type = typeOf(entry.ControlFlags);
    if (type == TypeGroup)
        SubItemCount = valueOf(entry.ControlFlags);
    else if (hasItems(type) || (type == TypeOkButton && entry.ControlFlags & DropDown))
        SubItemCount = int32_t(entry.SubItems.size());
    return int32_t(type);
}

bool CmnDialogEx::BuildCustomControls(bool building, bool showingFailed)
{
    if (!ControlKeys)
        return true;
    if (!building) {
        if (!customizeInterface_ || showingFailed)
            return true;
        const auto readOnly = ControlKeys->find(ReadOnlyKey);
        const int32_t readOnlyId = readOnly == ControlKeys->end() ? -1 : readOnly->second;
        bool readOnlyFound = false;
        for (size_t i = 1; i < ControlTable.size(); ++i) {
            if (typeOf(ControlTable[i].ControlFlags) == TypeGroup)
                continue;
            Controls_PropertyGet(-ControlTable[i].PlatformId, -1, -1);
            if (!readOnlyFound && ControlTable[i].PlatformId == -readOnlyId) {
                flagsDialog_ = int32_t(setBit(uint32_t(flagsDialog_), 1, ControlTable[i].ControlFlags & 0x100));
                readOnlyFound = true;
            }
        }
        return true;
    }
    customizeInterface_ = ComPtr<shell::IFileDialogCustomize>(
        shell::queryInterface<shell::IFileDialogCustomize>(itemDialog_.get(), shell::IID_IFileDialogCustomize));
    if (!customizeInterface_) {
        ControlKeys.reset();
        ControlTable.clear();
        DialogState &= ~uint32_t(StateEventsMask);
        return false;
    }
    bool prominentMade = false;
    for (size_t i = 0; i < ControlTable.size(); ++i) {
        ControlEntry &entry = ControlTable[i];
        if (isModeRecord(entry.PlatformId) && customMode() == 0)
            continue;
        if (typeOf(entry.ControlFlags) != TypeGroup) {
            if (!(entry.ControlFlags & InGroup))
                makeControl(entry, prominentMade, nullptr);
            continue;
        }
        if (valueOf(entry.ControlFlags) == 0)
            continue;
        const DWORD group = DWORD(entry.PlatformId);
        const QString label =
            isModeRecord(entry.PlatformId) ? QString(entry.EntryCaption).replace(QStringLiteral("%s"), QStringLiteral("0000"))
                                           : entry.EntryCaption;
        customizeInterface_->StartVisualGroup(group, label);
        for (const QString &member : QStringList(entry.SubItems)) {
            const int32_t index = FindControlIndex(member, false);
            if (index >= 0)
                makeControl(ControlTable[size_t(index)], prominentMade, &ControlTable[i]);
        }
        customizeInterface_->EndVisualGroup();
        if ((entry.ControlFlags & (Enabled | Visible)) != (Enabled | Visible))
            customizeInterface_->SetControlState(group, (entry.ControlFlags >> 4) & 3);
    }
    return true;
}

void CmnDialogEx::makeControl(ControlEntry &entry, bool &prominentMade, const ControlEntry *group)
{
    shell::IFileDialogCustomize &c = *customizeInterface_.get();
    const DWORD id = DWORD(entry.PlatformId);
    const uint32_t type = typeOf(entry.ControlFlags);
    auto addItems = [&] {
        for (qsizetype i = 0; i < entry.SubItems.size(); ++i)
            c.AddControlItem(id, DWORD(i), entry.SubItems[i]);
    };
    switch (type) {
    case TypeOkButton:
        if (entry.ControlFlags & ReadOnlyDropDown) {
            const DWORD readOnly = entry.ControlFlags & ReadOnlyPreselected ? 1 : 0;
            c.EnableOpenDropDown(id);
            c.AddControlItem(id, 1 - readOnly, entry.SubItems.value(0));
            c.AddControlItem(id, readOnly, entry.SubItems.value(1));
            // The dialog opens with the preselected choice: read-only when it is checked.
            flagsDialog_ = int32_t(setBit(uint32_t(flagsDialog_), 1, readOnly));
        } else if (entry.ControlFlags & DropDown) {
            c.EnableOpenDropDown(id);
            addItems();
        } else if (nonEmpty(entry.EntryCaption)) {
            itemDialog_->SetOkButtonLabel(entry.EntryCaption);
        }
        break;
    case TypeComboBox:
    case TypeRadioList:
        type == TypeComboBox ? c.AddComboBox(id) : c.AddRadioButtonList(id);
        addItems();
        if (!(entry.ControlFlags & NoSelection))
            c.SetSelectedControlItem(id, DWORD(valueOf(entry.ControlFlags)));
        break;
    case TypeCheckButton:
        c.AddCheckButton(id, entry.EntryCaption, valueOf(entry.ControlFlags) & 0xF);
        break;
    case TypeText:
        c.AddText(id, entry.EntryCaption);
        break;
    case TypeSeparator:
        c.AddSeparator(id);
        break;
    case TypeEditBox:
        c.AddEditBox(id, entry.EntryCaption);
        break;
    case TypeMenu:
        c.AddMenu(id, entry.EntryCaption);
        addItems();
        break;
    case TypePushButton:
        c.AddPushButton(id, entry.EntryCaption);
        break;
    case TypeCancelLabel:
        if (itemDialog2_)
            itemDialog2_->SetCancelButtonLabel(entry.EntryCaption);
        break;
    case TypeFileNameLabel:
        itemDialog_->SetFileNameLabel(entry.EntryCaption);
        break;
    default:
        return;
    }
    applyControlState(entry);
    const bool mayStandOut = type == TypeComboBox || type == TypeCheckButton || type == TypeMenu || type == TypePushButton;
    if (prominentMade || !mayStandOut || !(entry.ControlFlags & Prominent))
        return;
    if (!group) {
        c.MakeProminent(id);
        prominentMade = true;
    } else if (valueOf(group->ControlFlags) == 1) {
        c.MakeProminent(DWORD(group->PlatformId));
        prominentMade = true;
    }
}

void CmnDialogEx::applyControlState(const ControlEntry &entry)
{
    const DWORD id = DWORD(entry.PlatformId);
    if ((entry.ControlFlags & (Enabled | Visible)) != (Enabled | Visible))
        customizeInterface_->SetControlState(id, (entry.ControlFlags >> 4) & 3);
    if (entry.ControlFlags & HasItemStates)
        for (size_t item = 0; item < entry.ItemStates.size(); ++item)
            if (entry.ItemStates[item] < 3)
                customizeInterface_->SetControlItemState(id, DWORD(item), entry.ItemStates[item]);
}

void CmnDialogEx::SnapshotControlStates()
{
    if (!customizeInterface_)
        return;
    for (size_t i = 1; i < ControlTable.size(); ++i)
        if (typeOf(ControlTable[i].ControlFlags) == TypeEditBox)
            Controls_PropertyGet(-ControlTable[i].PlatformId, 3, -1);
}

void CmnDialogEx::Controls_PropertySet(int32_t ControlID, int32_t propType, const ControlValue &Value,
                                       int32_t SubItemlIndex)
{
    const int32_t index = Version() < 6 ? -1 : FindControlIndex(QString::number(ControlID), false);
    if (index < 0)
        return;
    ControlEntry &entry = ControlTable[size_t(index)];
    const uint32_t type = typeOf(entry.ControlFlags);
    const DWORD id = DWORD(entry.PlatformId);
    shell::IFileDialogCustomize *live = customizeInterface_.get();
    if (type == TypeGroup && SubItemlIndex >= 0) {
        if (propType != 6 && SubItemlIndex < entry.SubItems.size())
            Controls_PropertySet(entry.SubItems[SubItemlIndex].toInt(), propType, Value, -1);
        return;
    }
    switch (propType) {
    case 0:
        if (!(DialogState & StateItemDialogShowing) &&
            (type == TypeComboBox || type == TypeCheckButton || type == TypeMenu || type == TypePushButton))
            entry.ControlFlags = setBit(entry.ControlFlags, Prominent, boolOf(Value));
        break;
    case 1:
    case 2:
        if (SubItemlIndex < 0) {
            if (type == TypeOkButton || type == TypeFileNameLabel)
                break;
            entry.ControlFlags = setBit(entry.ControlFlags, propType == 1 ? Enabled : Visible, boolOf(Value));
            if (live)
                live->SetControlState(id, (entry.ControlFlags >> 4) & 3);
        } else if ((type == TypeOkButton && entry.ControlFlags & DropDown) || hasItems(type)) {
            if (SubItemlIndex >= entry.SubItems.size())
                break;
            if (!(entry.ControlFlags & HasItemStates)) {
                entry.ItemStates.assign(size_t(entry.SubItems.size()), 3);
                entry.ControlFlags |= HasItemStates;
            }
            uint8_t &state = entry.ItemStates[size_t(SubItemlIndex)];
            state = uint8_t(setBit(state, propType == 1 ? 1 : 2, boolOf(Value)));
            if (live)
                live->SetControlItemState(id, DWORD(SubItemlIndex), state);
        }
        break;
    case 3: {
        const QString text = textOf(Value).value_or(QString());
        switch (type) {
        case TypeGroup:
        case TypeText:
        case TypePushButton:
            if (type != TypeGroup && !nonEmpty(text))
                break;
            entry.EntryCaption = text;
            if (live)
                live->SetControlLabel(id, text);
            break;
        case TypeOkButton:
            if (entry.ControlFlags & DropDown || !nonEmpty(text))
                break;
            entry.EntryCaption = text;
            if (live)
                itemDialog_->SetOkButtonLabel(text);
            break;
        case TypeEditBox:
            entry.EntryCaption = text;
            if (live)
                live->SetEditBoxText(id, text);
            break;
        case TypeCancelLabel:
            if (!nonEmpty(text))
                break;
            entry.EntryCaption = text;
            if (itemDialog2_)
                itemDialog2_->SetCancelButtonLabel(text);
            break;
        case TypeFileNameLabel:
            if (!nonEmpty(text))
                break;
            entry.EntryCaption = text;
            if (live)
                itemDialog_->SetFileNameLabel(text);
            break;
        default:
            break;
        }
        break;
    }
    case 4: {
        const auto number = longOf(Value);
        if (type == TypeComboBox || type == TypeRadioList) {
            if (number == -1) {
                if (!(DialogState & StateItemDialogShowing))
                    entry.ControlFlags |= NoSelection;
            } else if (number && *number >= 0 && *number < entry.SubItems.size()) {
                entry.ControlFlags = withValue(entry.ControlFlags, *number) & ~NoSelection;
                if (live)
                    live->SetSelectedControlItem(id, DWORD(*number));
            }
        } else if (type == TypeCheckButton) {
            const bool checked = boolOf(Value);
            entry.ControlFlags = withValue(entry.ControlFlags, checked ? 1 : 0);
            if (live)
                live->SetCheckButtonState(id, checked);
        }
        break;
    }
    case 5:
        entry.UserValue = Value;
        break;
    default:
        break;
    }
}

ControlValue CmnDialogEx::Controls_PropertyGet(int32_t ControlID, int32_t propType, int32_t SubItemlIndex)
{
    const int32_t index = Version() < 6 ? -1 : FindControlIndex(QString::number(ControlID), false);
    if (index < 0)
        return {};
    ControlEntry &entry = ControlTable[size_t(index)];
    const uint32_t type = typeOf(entry.ControlFlags);
    if (type == TypeGroup && SubItemlIndex >= 0) {
        if (SubItemlIndex >= entry.SubItems.size())
            return int32_t(0);
        const int32_t member = entry.SubItems[SubItemlIndex].toInt();
        return propType == 6 ? ControlValue(member) : Controls_PropertyGet(member, propType, -1);
    }
    ControlValue result;
    const DWORD id = DWORD(entry.PlatformId);
    shell::IFileDialogCustomize *live = DialogState & StateItemDialogShowing ? customizeInterface_.get() : nullptr;
    if (live && SubItemlIndex < 0 && (propType == 4 || propType == 3 || propType == -1)) {
        if (propType != 3) {
            const bool dropDown = type == TypeOkButton && entry.ControlFlags & DropDown;
            DWORD item = 0;
            bool checked = false;
            if (dropDown || hasItems(type)) {
                // A failed read leaves the value as it was.
                if (live->GetSelectedControlItem(id, &item) == shell::S_OK) {
                    const int32_t selected = entry.ControlFlags & ReadOnlyDropDown ? int32_t(item) - 1 : int32_t(item);
                    entry.ControlFlags = withValue(entry.ControlFlags, selected) & (dropDown ? ~0u : ~NoSelection);
                    result = selected;
                } else {
                    result = dropDown ? valueOf(entry.ControlFlags) : -1;
                }
            } else if (type == TypeCheckButton) {
                if (live->GetCheckButtonState(id, &checked) == shell::S_OK)
                    entry.ControlFlags = withValue(entry.ControlFlags, checked ? 1 : 0);
                result = valueOf(entry.ControlFlags);
            } else {
                result = true;
            }
        }
        if (propType != 4) {
            QString text;
            if (type == TypeEditBox && live->GetEditBoxText(id, &text) == shell::S_OK)
                entry.EntryCaption = text;
            if (propType == 3) {
                if (type == TypeComboBox || type == TypeRadioList || type == TypeSeparator)
                    result = QString();
                else if (type == TypeOkButton && entry.ControlFlags & DropDown)
                    result = entry.SubItems.value(0);
                else
                    result = entry.EntryCaption;
            }
        }
    } else {
        switch (propType) {
        case 0:
            result = bool(entry.ControlFlags & Prominent);
            break;
        case 1:
        case 2:
            if (SubItemlIndex < 0)
                result = bool(entry.ControlFlags & (propType == 1 ? Enabled : Visible));
            else if (entry.ControlFlags & HasItemStates && SubItemlIndex < int32_t(entry.ItemStates.size()))
                result = bool(entry.ItemStates[size_t(SubItemlIndex)] & (propType == 1 ? 1 : 2));
            else
                result = true;
            break;
        case 3:
            if (SubItemlIndex >= 0) {
                const bool listed = (type == TypeOkButton && entry.ControlFlags & DropDown) || type == TypeComboBox ||
                                    type == TypeMenu;
                result = listed ? entry.SubItems.value(SubItemlIndex) : QString();
            } else {
                result = type == TypeOkButton && entry.ControlFlags & DropDown ? entry.SubItems.value(0)
                                                                               : entry.EntryCaption;
            }
            break;
        case 4:
            if ((type == TypeOkButton && entry.ControlFlags & DropDown) || type == TypeCheckButton)
                result = valueOf(entry.ControlFlags);
            else if (type == TypeComboBox || type == TypeRadioList)
                result = entry.ControlFlags & NoSelection ? -1 : valueOf(entry.ControlFlags);
            break;
        case 5:
            result = entry.UserValue;
            break;
        default:
            break;
        }
    }
    if (std::holds_alternative<std::monostate>(result))
        result = int32_t(0);
    return result;
}

} // namespace shelldialogs
