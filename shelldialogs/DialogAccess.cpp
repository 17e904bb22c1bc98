// CmnDialogEx: access to the shown item dialog, and work on the shell items and
// item arrays its events hand over.
#include "CmnDialogEx.h"

namespace shelldialogs {

namespace shell = platform::shell;
using shell::ComPtr;
using shell::DWORD;
using shell::HRESULT;
using shell::S_OK;

namespace {

// Puts a new reference into the caller's slot when the call that made it succeeded: -1, else 0.
int32_t handOver(HRESULT result, ComPtr<IUnknown> made, IUnknown **slot)
{
    if (result != S_OK || !made)
        return 0;
    if (*slot)
        (*slot)->Release();
    *slot = made.detach();
    return -1;
}

template <class Interface>
ComPtr<Interface> asInterface(IUnknown *object, const shell::GUID &iid)
{
    return ComPtr<Interface>(shell::queryInterface<Interface>(object, iid));
}

// The storage of an item, bound through its parent folder.
HRESULT storageOf(IShellItem *item, void **storage)
{
    const auto parentAndItem = asInterface<shell::IParentAndItem>(item, shell::IID_IParentAndItem);
    ComPtr<shell::IShellFolder> parent;
    shell::PIDLIST_ABSOLUTE child = 0;
    if (!parentAndItem || parentAndItem->GetParentAndItem(nullptr, parent.put(), &child) != S_OK || !parent || !child) {
        shell::ILFree(child);
        return shell::E_FAIL;
    }
    const HRESULT result = parent->BindToStorage(child, nullptr, shell::IID_IStorage, storage);
    shell::ILFree(child);
    return result;
}

} // namespace

ComPtr<shell::IFolderView2> CmnDialogEx::GetFolderView2()
{
    const auto provider = asInterface<shell::IServiceProvider>(itemDialog_.get(), shell::IID_IServiceProvider);
    ComPtr<shell::IFolderView2> view;
    shell::CallInterface(provider.get(), [&](shell::IServiceProvider &p) {
        return p.QueryService(shell::SID_SFolderView, shell::IID_IFolderView2, reinterpret_cast<void **>(view.put()));
    });
    return view;
}

ComPtr<shell::IFolderView2> CmnDialogEx::IFileDialog_IFolderView2()
{
    return DialogState & StateItemDialogShowing ? GetFolderView2() : ComPtr<shell::IFolderView2>();
}

int32_t CmnDialogEx::IFileDialog_GetViewMode(int32_t &IconSizePixels)
{
    const auto view = IFileDialog_IFolderView2();
    int32_t mode = 0;
    int32_t size = 0;
    if (!view || view->GetViewModeAndIconSize(&mode, &size) != S_OK)
        return 0;
    IconSizePixels = size;
    return mode;
}

bool CmnDialogEx::IFileDialog_SetViewMode(int32_t Mode, int32_t IconSizePixels)
{
    if (!(DialogState & StateItemDialogShowing) || Mode < -1 || Mode == 0 || IconSizePixels < -1)
        return false;
    if (Version() < 7 && Mode == shell::FVM_CONTENT)
        Mode = shell::FVM_DETAILS;
    // -1 asks the view to choose its mode itself.
    if (const auto view = GetFolderView2())
        view->SetViewModeAndIconSize(Mode == shell::FVM_AUTO ? Mode : Mode & 15, IconSizePixels);
    return true;
}

ComPtr<IShellItem> CmnDialogEx::IFileDialog_GetCurrentFolder()
{
    ComPtr<IShellItem> folder;
    shell::CallInterface(itemDialog_.get(), [&](shell::IFileDialog &f) { return f.GetFolder(folder.put()); });
    return folder;
}

ComPtr<IUnknown> CmnDialogEx::IFileDialog_GetCurrentSelection(bool WantArrayOfItems, int32_t &Count)
{
    if (!(DialogState & StateItemDialogShowing))
        return {};
    Count = 0;
    if (WantArrayOfItems) {
        if (const auto open = asInterface<shell::IFileOpenDialog>(itemDialog_.get(), shell::IID_IFileOpenDialog)) {
            ComPtr<IShellItemArray> selection;
            DWORD size = 0;
            if (open->GetSelectedItems(selection.put()) != S_OK || !selection || selection->GetCount(&size) != S_OK ||
                size == 0)
                return {};
            Count = int32_t(size);
            return ComPtr<IUnknown>(selection.detach());
        }
    }
    ComPtr<IShellItem> item;
    if (shell::CallInterface(itemDialog_.get(), [&](shell::IFileDialog &f) {
            return f.GetCurrentSelection(item.put());
        }) != S_OK ||
        !item)
        return {};
    Count = 1;
    if (!WantArrayOfItems)
        return ComPtr<IUnknown>(item.detach());
    // A save dialog's one item, as an array.
    ComPtr<IShellItemArray> one = arrayOfItems({item});
    if (!one)
        Count = 0;
    return ComPtr<IUnknown>(one.detach());
}

ComPtr<IShellItemArray> CmnDialogEx::selectionArray(int32_t &count)
{
    count = 0;
    const ComPtr<IUnknown> selection = IFileDialog_GetCurrentSelection(true, count);
    return asInterface<IShellItemArray>(selection.get(), shell::IID_IShellItemArray);
}

ComPtr<IShellItemArray> CmnDialogEx::arrayOfItems(const std::vector<ComPtr<IShellItem>> &items)
{
    std::vector<shell::PIDLIST_ABSOLUTE> lists;
    for (const auto &item : items) {
        shell::PIDLIST_ABSOLUTE list = 0;
        if (shell::SHGetIDListFromObject(item.get(), &list) == S_OK)
            lists.push_back(list);
    }
    ComPtr<IShellItemArray> array;
    if (lists.empty() ||
        shell::SHCreateShellItemArrayFromIDLists(uint32_t(lists.size()), lists.data(), array.put()) != S_OK)
        array.reset();
    for (const auto list : lists)
        shell::ILFree(list);
    return array;
}

std::vector<ComPtr<IShellItem>> CmnDialogEx::itemsOf(IShellItemArray *array, int32_t count)
{
    std::vector<ComPtr<IShellItem>> items;
    for (int32_t i = 0; array && i < count; ++i) {
        ComPtr<IShellItem> item;
        if (array->GetItemAt(DWORD(i), item.put()) == S_OK && item)
            items.push_back(item);
    }
    return items;
}

int32_t CmnDialogEx::IShellItem_Action(IUnknown *oShellItem, int32_t Action, IUnknown **pInterfaceVarPtr)
{
    if (!oShellItem || (Action != 0 && !pInterfaceVarPtr))
        return 0;
    const auto item = asInterface<IShellItem>(oShellItem, shell::IID_IShellItem);
    if (!item)
        return 0;
    void *made = nullptr;
    HRESULT result = shell::E_FAIL;
    switch (Action) {
    case 0: {
        shell::SFGAOF attributes = 0;
        if (!shell::SUCCEEDED(item->GetAttributes(0xFFFFFFFF, &attributes)))
            return 0;
        return int32_t(attributes);
    }
    case 1: {
        IShellItem *parent = nullptr;
        result = item->GetParent(&parent);
        made = parent;
        break;
    }
    case 2:
        result = item->BindToHandler(nullptr, shell::BHID_Stream, shell::IID_IStream, &made);
        break;
    case 3:
        result = storageOf(item.get(), &made);
        break;
    case 4:
        result = item->BindToHandler(nullptr, shell::BHID_DataObject, shell::IID_IDataObject, &made);
        break;
    default:
        return 0;
    }
    return handOver(result, ComPtr<IUnknown>(static_cast<IUnknown *>(made)), pInterfaceVarPtr);
}

QString CmnDialogEx::IShellItem_GetDisplayName(IUnknown *oShellItem, uint32_t DisplayFormat,
                                               bool FallBackToAbsoluteParsing, bool PreferSysPathOverAbsolute)
{
    const auto item = asInterface<IShellItem>(oShellItem, shell::IID_IShellItem);
    if (!item)
        return {};
    QString name;
    if (PreferSysPathOverAbsolute && DisplayFormat == shell::SIGDN_FILESYSPATH)
        name = GetItemPath(item.get(), shell::SIGDN_FILESYSPATH);
    else if (item->GetDisplayName(shell::SIGDN(DisplayFormat), &name) != S_OK)
        name.clear();
    if (name.isEmpty() && FallBackToAbsoluteParsing &&
        item->GetDisplayName(shell::SIGDN_DESKTOPABSOLUTEPARSING, &name) != S_OK)
        name.clear();
    return name;
}

int32_t CmnDialogEx::IShellItemArray_Action(IUnknown *oShellItemArray, int32_t Action, int32_t ArrayIndex,
                                            IUnknown **pInterfaceVarPtr)
{
    const auto array = asInterface<IShellItemArray>(oShellItemArray, shell::IID_IShellItemArray);
    DWORD count = 0;
    if (!array || (Action != 0 && Action != 1))
        return 0;
    if (Action == 0)
        return array->GetCount(&count) == S_OK ? int32_t(count) : 0;
    if (!pInterfaceVarPtr || ArrayIndex < 0 || array->GetCount(&count) != S_OK || DWORD(ArrayIndex) >= count)
        return 0;
    IShellItem *item = nullptr;
    const HRESULT result = array->GetItemAt(DWORD(ArrayIndex), &item);
    return handOver(result, ComPtr<IUnknown>(item), pInterfaceVarPtr);
}

} // namespace shelldialogs
