// CmnDialogEx: the custom modes of the open dialog, its pickers and its basket.
#include "CmnDialogEx.h"

#include <algorithm>

namespace shelldialogs {

namespace shell = platform::shell;
using shell::ComPtr;
using shell::DWORD;
using shell::S_OK;

namespace {

// The mode records' platform identifiers.
constexpr int32_t FinishButtonId = int32_t(0x80000000);
constexpr int32_t CounterId = int32_t(0x80000001);
constexpr int32_t OkLabelId = int32_t(0x80000002);
constexpr int32_t FileNameLabelId = int32_t(0x80000003);

// Their types and flags: enabled, visible, a group of one member, in a group.
constexpr uint32_t OkLabelFlags = 0x31;
constexpr uint32_t FinishButtonFlags = 0x39;
constexpr uint32_t FileNameLabelFlags = 0x3B;
constexpr uint32_t CounterFlags = 0x130;
constexpr uint32_t InGroup = 0x80000000;
// The counter keeps the basket's count in bits 12-26 of its flags.
constexpr uint32_t CountShift = 12;
constexpr uint32_t CountMask = 0x7FFF;

const QString IndexZeroKey = QString::number(FinishButtonId);
const QString DefaultKey = QStringLiteral("def");
const QString CounterKey = QString::number(CounterId);
const QString FileNameLabelKey = QString::number(FileNameLabelId);

const QString Shell32 = QStringLiteral("shell32.dll");
const QString ComDlg32 = QStringLiteral("comdlg32.dll");
const QString User32 = QStringLiteral("user32.dll");
const QString ExplorerFrame = QStringLiteral("ExplorerFrame.dll");
constexpr int32_t MaxLabel = 100;
constexpr int32_t MaxFileNameLabel = 260;

bool isBasketMode(uint32_t mode) { return mode == 0x1000 || mode == 0x2000 || mode == 0x3000 || mode == 0x4000; }
bool isPickerMode(uint32_t mode) { return mode == 0x8000 || mode == 0x9000 || mode == 0xA000; }
bool nonEmpty(const QString &text) { return !text.trimmed().isEmpty(); }

shell::SFGAOF attributesOf(IShellItem *item)
{
    shell::SFGAOF attributes = 0;
    if (!item || !shell::SUCCEEDED(item->GetAttributes(0xFFFFFFFF, &attributes)))
        return 0;
    return attributes;
}

} // namespace

QString CmnDialogEx::LoadSystemString(shell::HMODULE &library, const QString &fileName, uint32_t id, int32_t maximum)
{
    if (!library)
        library = shell::LoadLibraryEx(fileName, shell::LOAD_LIBRARY_AS_DATAFILE);
    if (!library || maximum < 1)
        return {};
    std::vector<QChar> buffer(size_t(maximum), QChar(0));
    if (shell::LoadString(library, id, buffer.data(), maximum) <= 0)
        return {};
    return QString(buffer.data(), std::find(buffer.begin(), buffer.end(), QChar(0)) - buffer.begin());
}

bool CmnDialogEx::Controls_SetCustomMode(int32_t Mode, const QString &ButtonCaption, const QString &OkCaption,
                                         bool IncludeSelCount, const QString &SelCountCaptionFormat)
{
    const uint32_t mode = uint32_t(Mode);
    if (itemDialog_ || customMode() || Version() < 6 || FindControlIndex(DefaultKey, false) >= 0 ||
        (!isBasketMode(mode) && !isPickerMode(mode)))
        return false;

    std::map<QString, shell::HMODULE> libraries;
    const auto systemText = [&](const QString &library, uint32_t id, int32_t maximum, const char *fallback) {
        const QString text = LoadSystemString(libraries[library], library, id, maximum);
        return text.isEmpty() ? QString::fromUtf8(fallback) : text;
    };
    const bool basket = isBasketMode(mode);
    const bool counter = basket && IncludeSelCount;
    QString finishLabel, okLabel, counterFormat;
    if (basket) {
        finishLabel = nonEmpty(OkCaption) ? OkCaption.trimmed() : systemText(User32, 800, MaxLabel, "OK");
        okLabel = nonEmpty(ButtonCaption) ? ButtonCaption.trimmed() : systemText(Shell32, 38313, MaxLabel, "&Add...");
        if (counter) {
            counterFormat = nonEmpty(SelCountCaptionFormat) &&
                                    SelCountCaptionFormat.contains(QLatin1String("%s"), Qt::CaseInsensitive)
                                ? SelCountCaptionFormat
                                : systemText(Shell32, 38194, MaxLabel, "%s items selected");
            counterFormat.replace(QLatin1String("%S"), QLatin1String("%s"), Qt::CaseSensitive);
        }
    } else if (mode == 0x9000 || nonEmpty(ButtonCaption)) {
        okLabel = ButtonCaption.trimmed();
    } else {
        okLabel = mode == 0x8000 ? systemText(ComDlg32, 439, MaxLabel, "Select Folder")
                                 : systemText(ExplorerFrame, 49927, MaxLabel, "Select");
    }

    FindControlIndex(IndexZeroKey, true);
    const size_t first = ControlTable.size();
    int32_t okIndex = 0;
    if (basket) {
        ControlTable.resize(first + (counter ? 2 : 1));
        okIndex = int32_t(ControlTable.size()) - 1;
        ControlTable[0] = {FinishButtonId, finishLabel, {}, {}, FinishButtonFlags | (counter ? InGroup : 0u), {}};
        if (counter) {
            ControlTable[first] = {CounterId, counterFormat, {IndexZeroKey}, {}, CounterFlags, {}};
            (*ControlKeys)[CounterKey] = int32_t(first);
        }
    }
    ControlTable[size_t(okIndex)] = {OkLabelId, okLabel, {}, {}, OkLabelFlags, {}};
    (*ControlKeys)[DefaultKey] = okIndex;

    if (mode == 0x2000 || mode == 0x8000) {
        ControlTable.push_back(
            {FileNameLabelId, systemText(ComDlg32, 438, MaxFileNameLabel, "Folder: "), {}, {}, FileNameLabelFlags, {}});
        (*ControlKeys)[FileNameLabelKey] = int32_t(ControlTable.size()) - 1;
    }
    for (const auto &library : libraries)
        if (library.second)
            shell::FreeLibrary(library.second);

    if (basket)
        Basket.emplace();
    DialogState = (DialogState & ~uint32_t(StateCustomModeMask)) | mode;
    return true;
}

bool CmnDialogEx::fileOkAllowed()
{
    if (!eventsOn() || !DialogOnFileOk)
        return true;
    bool Cancel = false;
    DialogOnFileOk(Cancel);
    return !Cancel;
}

void CmnDialogEx::addToBasket(int32_t count)
{
    bool Reject = false;
    if (DialogAddBasketItem)
        DialogAddBasketItem(BasketResult.get(), Reject);
    if (!Reject) {
        ComPtr<IShellItemArray> unused;
        MergeBasketItems(count, unused);
    }
    BasketResult.reset();
}

int32_t CmnDialogEx::HandleBasketOk()
{
    const uint32_t mode = customMode();
    DWORD options = 0;
    shell::CallInterface(itemDialog_.get(), [&](shell::IFileDialog &f) { return f.GetOptions(&options); });
    BasketResult.reset();
    int32_t count = 0;
    if (options & shell::FOS_ALLOWMULTISELECT) {
        if (const auto view = GetFolderView2()) {
            DWORD selected = 0;
            // An empty selection of the view is none: the dialog's own may hold a typed name.
            if (view->GetSelection(false, BasketResult.put()) != S_OK || !BasketResult ||
                BasketResult->GetCount(&selected) != S_OK || selected == 0)
                BasketResult.reset();
            count = BasketResult ? int32_t(selected) : 0;
        }
    }
    if (!BasketResult)
        BasketResult = selectionArray(count);
    if (!BasketResult)
        return 0;

    switch (mode) {
    case 0x3000:
    case 0x8000:
        filterFolders(mode, options, count);
        if (count < 1) {
            BasketResult.reset();
            return 0;
        }
        if (mode == 0x3000) {
            addToBasket(count);
            return 0;
        }
        break;
    case 0x4000:
        addToBasket(count);
        return 0;
    case 0x9000: {
        // A folder that is no archive file cannot be chosen here.
        const auto items = itemsOf(BasketResult.get(), count);
        const bool folderChosen = std::any_of(items.begin(), items.end(), [](const ComPtr<IShellItem> &item) {
            const shell::SFGAOF attributes = attributesOf(item.get());
            const shell::SFGAOF archive = shell::SFGAO_FILESYSTEM | shell::SFGAO_STREAM;
            return (attributes & shell::SFGAO_FOLDER) && (attributes & archive) != archive;
        });
        if (folderChosen) {
            BasketResult.reset();
            return 0;
        }
        break;
    }
    case 0xA000:
        break;
    default:
        BasketResult.reset();
        return 0;
    }
    if (!fileOkAllowed()) {
        BasketResult.reset();
        return 0;
    }
    return -1;
}

void CmnDialogEx::filterFolders(uint32_t mode, DWORD options, int32_t &count)
{
    const bool anyFolder = options & shell::FOS_ALLNONSTORAGEITEMS;
    const auto accepted = [anyFolder](IShellItem *item) {
        const shell::SFGAOF attributes = attributesOf(item);
        return (attributes & shell::SFGAO_FOLDER) &&
               (anyFolder || ((attributes & shell::SFGAO_FILESYSTEM) && !(attributes & shell::SFGAO_STREAM)));
    };
    const auto items = itemsOf(BasketResult.get(), count);
    std::vector<ComPtr<IShellItem>> folders;
    std::copy_if(items.begin(), items.end(), std::back_inserter(folders),
                 [&](const ComPtr<IShellItem> &item) { return accepted(item.get()); });
    if (folders.size() != size_t(count)) {
        count = count == 1 ? 0 : int32_t(folders.size());
        BasketResult = count ? arrayOfItems(folders) : ComPtr<IShellItemArray>();
    }
    if (mode == 0x8000 && count == 0) {
        ComPtr<IShellItem> current = IFileDialog_GetCurrentFolder();
        if (current) {
            BasketResult = arrayOfItems({current});
            count = BasketResult ? 1 : 0;
        }
    }
}

void CmnDialogEx::collectBasket(shell::HRESULT &result)
{
    if (!Basket)
        return;
    if (Basket->empty()) {
        result = shell::HRESULT_ERROR_CANCELLED;
    } else if (result == 0) {
        int32_t all = -1;
        MergeBasketItems(all, BasketResult);
    }
    if (const int32_t counter = FindControlIndex(CounterKey, false); counter >= 0)
        ControlTable[size_t(counter)].ControlFlags &= ~(CountMask << CountShift);
}

void CmnDialogEx::MergeBasketItems(int32_t &count, ComPtr<IShellItemArray> &merged)
{
    if (count >= 0) {
        if (count > 0 && BasketResult && Basket)
            Basket->push_back(BasketResult);
        BasketResult.reset();
        const int32_t index = FindControlIndex(CounterKey, false);
        if (index < 0)
            return;
        ControlEntry &counter = ControlTable[size_t(index)];
        const int32_t total = int32_t(((counter.ControlFlags >> CountShift & CountMask) + uint32_t(count)) & CountMask);
        counter.ControlFlags = (counter.ControlFlags & ~(CountMask << CountShift)) | uint32_t(total) << CountShift;
        count = total;
        if (customizeInterface_)
            customizeInterface_->SetControlLabel(
                DWORD(CounterId), QString(counter.EntryCaption).replace(QLatin1String("%s"), QString::number(total)));
        return;
    }

    // The same item added twice is kept once, where it came first.
    std::vector<shell::PIDLIST_ABSOLUTE> kept;
    for (const auto &addition : Basket.value_or(std::vector<ComPtr<IShellItemArray>>{})) {
        ComPtr<IShellItemArray> array(shell::queryInterface<IShellItemArray>(addition.get(), shell::IID_IShellItemArray));
        DWORD size = 0;
        if (!array || array->GetCount(&size) != S_OK)
            continue;
        for (DWORD i = 0; i < size; ++i) {
            ComPtr<IShellItem> item;
            shell::PIDLIST_ABSOLUTE list = 0;
            if (array->GetItemAt(i, item.put()) != S_OK || shell::SHGetIDListFromObject(item.get(), &list) != S_OK)
                continue;
            if (std::any_of(kept.rbegin(), kept.rend(), [list](auto other) { return shell::ILIsEqual(other, list); }))
                shell::ILFree(list);
            else
                kept.push_back(list);
        }
    }
    merged.reset();
    if (!kept.empty() &&
        shell::SHCreateShellItemArrayFromIDLists(uint32_t(kept.size()), kept.data(), merged.put()) != S_OK)
        merged.reset();
    for (const auto list : kept)
        shell::ILFree(list);
}

} // namespace shelldialogs
