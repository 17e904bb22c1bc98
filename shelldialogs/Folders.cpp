// CmnDialogEx: the root folder, the navigation places, known folders, and the
// shell items made from the values its callers give.
#include "CmnDialogEx.h"
#include "ValueRules.h"

#include "platform/runtime/Conversions.h"
#include "platform/shell/KnownFolders.h"

#include <cmath>
#include <limits>

namespace shelldialogs {

namespace shell = platform::shell;
using shell::ComPtr;

namespace {

// A number as a 32-bit integer, or nothing when it does not fit.
std::optional<int32_t> longOf(double number)
{
    const double rounded = platform::runtime::vbRound(number);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
        rounded > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(rounded);
}

// The path of a folder number; empty when it has none.
QString folderNumberPath(int32_t csidl)
{
    QString path;
    shell::SHGetFolderPath(csidl | shell::CSIDL_FLAG_NO_ALIAS, &path);
    return path;
}

// The path of a known folder's braced identifier; empty when it has none.
QString knownFolderPath(const QString &id)
{
    const auto parsed = shell::GUID::parse(id);
    QString path;
    if (!parsed || shell::SHGetKnownFolderPath(*parsed, 0, &path) != shell::S_OK)
        return {};
    return path;
}

bool isBracedClassId(const QString &text)
{
    return text.size() == 38 && text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'));
}

} // namespace

ComPtr<IShellItem> CmnDialogEx::ShellItemFromValue(const FolderValue &value, IShellItem **callerSlot)
{
    ComPtr<IShellItem> item;
    switch (value.kind()) {
    case FolderValue::Kind::Object:
        item = ComPtr<IShellItem>(shell::queryInterface<IShellItem>(value.object(), shell::IID_IShellItem));
        break;
    case FolderValue::Kind::Text: {
        if (value.text().isEmpty())
            break;
        const QString name = isBracedClassId(value.text()) ? QStringLiteral("::") + value.text() : value.text();
        shell::SHCreateItemFromParsingName(name, nullptr, shell::IID_IShellItem,
                                           reinterpret_cast<void **>(item.put()));
        break;
    }
    case FolderValue::Kind::Number: {
        const auto list = longOf(value.number());
        if (!list)
            break;
        if (callerSlot) {
            shell::SHCreateItemFromIDList(*list, shell::IID_IShellItem, reinterpret_cast<void **>(callerSlot));
            break;
        }
        shell::SHCreateItemFromIDList(*list, shell::IID_IShellItem, reinterpret_cast<void **>(item.put()));
        break;
    }
    case FolderValue::Kind::Missing:
        break;
    }
    return item;
}

bool CmnDialogEx::SetRootFolder(const FolderValue &RootFolder)
{
    if (DialogState & 0x8F000000)
        return false;
    GetRootFolderPidl(false, true);
    switch (RootFolder.kind()) {
    case FolderValue::Kind::Object:
        if (RootFolder.object()) {
            RootFolder.object()->AddRef();
            rootFolder_.object = ComPtr<IUnknown>(RootFolder.object());
        }
        break;
    case FolderValue::Kind::Number:
    case FolderValue::Kind::Text: {
        std::optional<int32_t> number;
        qlonglong whole = 0;
        if (RootFolder.kind() == FolderValue::Kind::Number)
            number = longOf(RootFolder.number());
        else if (readsAsNumber(RootFolder.text(), whole))
            number = whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()
                         ? std::optional<int32_t>(int32_t(whole))
                         : std::nullopt;
        else {
            const QString &text = RootFolder.text();
            if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')))
                rootFolder_.name = text;
            else if (text.contains(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'))) {
                if (text.startsWith(QLatin1String("::{")) && text.size() == 40)
                    rootFolder_.name = text;
                else if (text.size() == 38) {
                    const QString path = Version() >= 6 ? knownFolderPath(text) : QString();
                    rootFolder_.name = path.isEmpty() ? QStringLiteral("::") + text : path;
                }
            }
            break;
        }
        if (!number)
            break;
        if (*number >= 0 && *number <= 255)
            rootFolder_.name = folderNumberPath(*number);
        else
            rootFolder_.list = shell::ILCloneFull(*number);
        break;
    }
    case FolderValue::Kind::Missing:
        break;
    }
    return rootFolder_.holds();
}

void CmnDialogEx::GetRootFolderPidl(bool convert, bool empty)
{
    if (convert) {
        ComPtr<IShellItem> item;
        if (rootFolder_.object)
            item = ComPtr<IShellItem>(shell::queryInterface<IShellItem>(rootFolder_.object.get(), shell::IID_IShellItem));
        else if (!rootFolder_.name.isEmpty())
            item = ShellItemFromValue(rootFolder_.name);
        shell::PIDLIST_ABSOLUTE list = 0;
        if (item && shell::SHGetIDListFromObject(item.get(), &list) == shell::S_OK && list) {
            rootFolder_ = RootFolderSetting{};
            rootFolder_.list = list;
        }
        return;
    }
    if (rootFolder_.list) {
        shell::ILFree(rootFolder_.list);
        rootFolder_ = RootFolderSetting{};
    } else if (empty) {
        rootFolder_ = RootFolderSetting{};
    }
}

ComPtr<IShellItem> CmnDialogEx::navPlaceFromValue(const FolderValue &value)
{
    switch (value.kind()) {
    case FolderValue::Kind::Object:
        return ShellItemFromValue(value);
    case FolderValue::Kind::Text: {
        const QString &text = value.text();
        if (text.startsWith(QLatin1String("::{")))
            return ShellItemFromValue(text);
        if (!text.startsWith(QLatin1Char('{')) || !shell::GUID::parse(text))
            return {};
        const QString path = knownFolderPath(text);
        return ShellItemFromValue(path.isEmpty() ? QStringLiteral("::") + text : path);
    }
    case FolderValue::Kind::Number: {
        const auto number = longOf(value.number());
        if (!number)
            return {};
        if (*number >= 0 && *number <= 255) {
            const QString path = folderNumberPath(*number);
            return path.isEmpty() ? ComPtr<IShellItem>() : ShellItemFromValue(path);
        }
        return ShellItemFromValue(*number);
    }
    case FolderValue::Kind::Missing:
        break;
    }
    return {};
}

bool CmnDialogEx::SetNavFolders(bool AtPanelTop, const std::vector<FolderValue> &Folders)
{
    if (DialogState & StateItemDialogShowing || Folders.empty())
        return false;
    if (Version() == 5)
        return navPlaces_.has_value();
    navPlaces_.emplace();
    for (const FolderValue &value : Folders) {
        const ComPtr<IShellItem> item = navPlaceFromValue(value);
        shell::SFGAOF attributes = 0;
        if (item && item->GetAttributes(shell::SFGAO_FOLDER, &attributes) >= 0 && attributes & shell::SFGAO_FOLDER)
            navPlaces_->push_back(item);
    }
    if (navPlaces_->empty())
        navPlaces_.reset();
    else
        DialogState = AtPanelTop ? DialogState | StatePlacesAtTop : DialogState & ~uint32_t(StatePlacesAtTop);
    return navPlaces_.has_value();
}

bool CmnDialogEx::SetNavFoldersEx(bool AtPanelTop, const std::vector<FolderValue> &FoldersAndAliases)
{
    if (DialogState & StateItemDialogShowing || FoldersAndAliases.empty())
        return false;
    if (Version() == 5)
        return navPlaces_.has_value();
    std::vector<ComPtr<IShellItem>> places;
    for (size_t i = 0; i < FoldersAndAliases.size(); i += 2) {
        if (FoldersAndAliases[i].kind() == FolderValue::Kind::Missing ||
            !SetNavFolders(AtPanelTop, {FoldersAndAliases[i]}))
            continue;
        const ComPtr<IShellItem> item = navPlaces_->front();
        if (i + 1 < FoldersAndAliases.size()) {
            const FolderValue &alias = FoldersAndAliases[i + 1];
            if (alias.kind() == FolderValue::Kind::Text)
                shell::SHSetTemporaryPropertyForItem(item.get(), shell::PKEY_ItemNameDisplay, alias.text());
            else if (alias.kind() == FolderValue::Kind::Number)
                shell::SHSetTemporaryPropertyForItem(item.get(), shell::PKEY_ItemNameDisplay,
                                                     QString::number(alias.number()));
        }
        places.push_back(item);
    }
    if (places.empty())
        navPlaces_.reset();
    else
        navPlaces_ = std::move(places);
    return navPlaces_.has_value();
}

QString CmnDialogEx::GetItemPath(IShellItem *item, shell::SIGDN form, uint32_t &attributes)
{
    attributes = 0;
    if (!item)
        return {};
    item->GetAttributes(0xFFFFFFFF, &attributes);
    // No item of the namespace carries a data object that could name a path
    // instead: an item without the form asked for gives its parsing name.
    QString name;
    if (item->GetDisplayName(form, &name) != shell::S_OK || name.isEmpty())
        item->GetDisplayName(shell::SIGDN_DESKTOPABSOLUTEPARSING, &name);
    return name;
}

QString CmnDialogEx::GetItemPath(IShellItem *item, shell::SIGDN form)
{
    uint32_t attributes = 0;
    return GetItemPath(item, form, attributes);
}

} // namespace shelldialogs
