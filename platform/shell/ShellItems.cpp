#include "ShellItems.h"

#include "KnownFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <map>

namespace platform::shell {

const GUID CLSID_ShellDesktop = guid("{00021400-0000-0000-C000-000000000046}");
const GUID CLSID_MyComputer = guid("{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
const GUID CLSID_RecycleBin = guid("{645FF040-5081-101B-9F08-00AA002F954E}");
const PROPERTYKEY PKEY_ItemNameDisplay{guid("{B725F130-47EF-101A-A5F1-02608C9EEBAC}"), 10};

namespace {

struct VirtualFolder {
    const GUID *clsid;
    const char *name;
};

const VirtualFolder virtualFolders[] = {
    {&CLSID_ShellDesktop, "Bureau"},
    {&CLSID_MyComputer, "Ordinateur"},
    {&CLSID_RecycleBin, "Corbeille"},
};

QString virtualName(const GUID &clsid) { return QStringLiteral("::") + clsid.toString(); }

const VirtualFolder *findVirtual(const QString &name)
{
    if (!name.startsWith(QLatin1String("::")))
        return nullptr;
    const auto clsid = GUID::parse(name.mid(2));
    if (!clsid)
        return nullptr;
    for (const auto &folder : virtualFolders)
        if (*folder.clsid == *clsid)
            return &folder;
    return nullptr;
}

// A path as items name it: absolute, clean, no trailing "/" but the root's.
QString itemPath(const QString &path) { return QDir::cleanPath(path); }

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

class ShellItem final : public ComObject<IShellItem> {
public:
    explicit ShellItem(QString name)
        : ComObject(IID_IShellItem), name_(std::move(name)), virtual_(findVirtual(name_))
    {
    }

    HRESULT BindToHandler(IUnknown *, const GUID &, const GUID &, void **object) override
    {
        if (object)
            *object = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetParent(IShellItem **parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        const QString above = parentParsingName(name_);
        if (above.isEmpty())
            return E_FAIL;
        *parent = new ShellItem(above);
        return S_OK;
    }
    HRESULT GetDisplayName(SIGDN form, QString *name) override
    {
        if (!name)
            return E_POINTER;
        *name = displayName(form);
        return name->isNull() ? E_INVALIDARG : S_OK;
    }
    HRESULT GetAttributes(SFGAOF mask, SFGAOF *attributes) override
    {
        if (!attributes)
            return E_POINTER;
        *attributes = allAttributes() & mask;
        return *attributes == mask ? S_OK : S_FALSE;
    }
    HRESULT Compare(IShellItem *other, DWORD, int *order) override
    {
        if (!other || !order)
            return E_POINTER;
        QString otherName;
        other->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &otherName);
        *order = QString::compare(name_, otherName);
        return *order == 0 ? S_OK : S_FALSE;
    }

    void setDisplayName(const QString &name) { shownName_ = name; }

private:
    QString ownName() const
    {
        if (virtual_)
            return QString::fromUtf8(virtual_->name);
        if (name_ == QLatin1String("/"))
            return name_;
        return name_.mid(name_.lastIndexOf(QLatin1Char('/')) + 1);
    }

    // A null text where the item has no name of that form.
    QString displayName(SIGDN form) const
    {
        switch (form) {
        case SIGDN_NORMALDISPLAY:
            return shownName_.isEmpty() ? ownName() : shownName_;
        case SIGDN_PARENTRELATIVEPARSING:
            return virtual_ ? name_ : ownName();
        case SIGDN_DESKTOPABSOLUTEPARSING:
            return name_;
        case SIGDN_PARENTRELATIVEEDITING:
        case SIGDN_PARENTRELATIVEFORADDRESSBAR:
        case SIGDN_PARENTRELATIVE:
            return ownName();
        case SIGDN_DESKTOPABSOLUTEEDITING:
            return virtual_ ? ownName() : name_;
        case SIGDN_FILESYSPATH:
            return virtual_ ? QString() : name_;
        case SIGDN_URL:
            return virtual_ ? QString() : QUrl::fromLocalFile(name_).toString();
        }
        return {};
    }

    SFGAOF allAttributes() const
    {
        if (virtual_)
            return virtual_->clsid == &CLSID_RecycleBin ? SFGAO_FOLDER : SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        const QFileInfo info(name_);
        if (info.isDir())
            return SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR;
        // An archive is a file that the shell also opens as a folder.
        if (info.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0)
            return SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_STREAM;
        return SFGAO_FILESYSTEM | SFGAO_STREAM;
    }

    QString name_;
    const VirtualFolder *virtual_;
    QString shownName_;
};

class ShellItemArray final : public ComObject<IShellItemArray> {
public:
    explicit ShellItemArray(std::vector<ComPtr<IShellItem>> items)
        : ComObject(IID_IShellItemArray), items_(std::move(items))
    {
    }

    HRESULT BindToHandler(IUnknown *, const GUID &, const GUID &, void **) override { return E_NOTIMPL; }
    HRESULT GetPropertyStore(DWORD, const GUID &, void **) override { return E_NOTIMPL; }
    HRESULT GetPropertyDescriptionList(const GUID &, const GUID &, void **) override { return E_NOTIMPL; }
    // The attributes all items have.
    HRESULT GetAttributes(DWORD, SFGAOF mask, SFGAOF *attributes) override
    {
        if (!attributes)
            return E_POINTER;
        SFGAOF common = mask;
        for (const auto &item : items_) {
            SFGAOF own = 0;
            item->GetAttributes(mask, &own);
            common &= own;
        }
        *attributes = common;
        return common == mask ? S_OK : S_FALSE;
    }
    HRESULT GetCount(DWORD *count) override
    {
        if (!count)
            return E_POINTER;
        *count = DWORD(items_.size());
        return S_OK;
    }
    HRESULT GetItemAt(DWORD index, IShellItem **item) override
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        if (index >= items_.size())
            return E_INVALIDARG;
        *item = ComPtr<IShellItem>(items_[index]).detach();
        return S_OK;
    }
    HRESULT EnumItems(IUnknown **enumerator) override
    {
        if (enumerator)
            *enumerator = nullptr;
        return E_NOTIMPL;
    }

private:
    std::vector<ComPtr<IShellItem>> items_;
};

std::map<PIDLIST_ABSOLUTE, QString> &idLists()
{
    static std::map<PIDLIST_ABSOLUTE, QString> lists;
    return lists;
}

PIDLIST_ABSOLUTE lastList = 0x1000;

HRESULT makeItem(const QString &name, const GUID &iid, void **item)
{
    ShellItem *made = new ShellItem(name);
    const HRESULT hr = made->QueryInterface(iid, item);
    made->Release();
    return hr;
}

} // namespace

HRESULT SHCreateItemFromParsingName(const QString &name, IUnknown *, const GUID &iid, void **item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    if (findVirtual(name))
        return makeItem(GUID::parse(name.mid(2))->toString().prepend(QLatin1String("::")), iid, item);
    if (!isFileSystemName(name) || !exists(name))
        return HRESULT_FILE_NOT_FOUND;
    return makeItem(itemPath(name), iid, item);
}

HRESULT SHCreateItemFromIDList(PIDLIST_ABSOLUTE list, const GUID &iid, void **item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    const QString name = ILParsingName(list);
    if (name.isEmpty())
        return E_INVALIDARG;
    return makeItem(name, iid, item);
}

HRESULT SHGetIDListFromObject(IUnknown *object, PIDLIST_ABSOLUTE *list)
{
    if (!list)
        return E_POINTER;
    *list = 0;
    ComPtr<IShellItem> item(queryInterface<IShellItem>(object, IID_IShellItem));
    if (!item)
        return E_NOINTERFACE;
    QString name;
    item->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &name);
    *list = ILCreateFromParsingName(name);
    return *list ? S_OK : E_FAIL;
}

PIDLIST_ABSOLUTE ILCreateFromParsingName(const QString &name)
{
    if (name.isEmpty())
        return 0;
    const PIDLIST_ABSOLUTE list = ++lastList;
    idLists()[list] = findVirtual(name) ? name : itemPath(name);
    return list;
}

QString ILParsingName(PIDLIST_ABSOLUTE list)
{
    const auto found = idLists().find(list);
    return found == idLists().end() ? QString() : found->second;
}

PIDLIST_ABSOLUTE ILCloneFull(PIDLIST_ABSOLUTE list) { return ILCreateFromParsingName(ILParsingName(list)); }

bool ILIsEqual(PIDLIST_ABSOLUTE first, PIDLIST_ABSOLUTE second)
{
    const QString name = ILParsingName(first);
    return !name.isEmpty() && name == ILParsingName(second);
}

void ILFree(PIDLIST_ABSOLUTE list) { idLists().erase(list); }

size_t liveIdLists() { return idLists().size(); }

HRESULT SHCreateShellItemArrayFromIDLists(uint32_t count, const PIDLIST_ABSOLUTE *lists, IShellItemArray **array)
{
    if (!array)
        return E_POINTER;
    *array = nullptr;
    std::vector<ComPtr<IShellItem>> items;
    for (uint32_t i = 0; i < count; ++i) {
        ComPtr<IShellItem> item;
        const HRESULT hr = SHCreateItemFromIDList(lists[i], IID_IShellItem, reinterpret_cast<void **>(item.put()));
        if (hr != S_OK)
            return hr;
        items.push_back(std::move(item));
    }
    *array = new ShellItemArray(std::move(items));
    return S_OK;
}

HRESULT SHSetTemporaryPropertyForItem(IShellItem *item, const PROPERTYKEY &key, const QString &value)
{
    if (!item)
        return E_POINTER;
    if (!(key == PKEY_ItemNameDisplay))
        return E_INVALIDARG;
    // Our items are the only ones there are.
    static_cast<ShellItem *>(item)->setDisplayName(value);
    return S_OK;
}

bool isFileSystemName(const QString &name) { return name.startsWith(QLatin1Char('/')); }

QStringList childParsingNames(const QString &folder, bool withFiles)
{
    if (folder == virtualName(CLSID_ShellDesktop))
        return {homeFolder(), virtualName(CLSID_MyComputer)};
    if (folder == virtualName(CLSID_MyComputer))
        return {QStringLiteral("/")};
    if (findVirtual(folder))
        return {};
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (withFiles)
        filters |= QDir::Files;
    QStringList names;
    const QString base = folder == QLatin1String("/") ? QString() : folder;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(filters, QDir::DirsFirst | QDir::Name))
        names << base + QLatin1Char('/') + entry.fileName();
    return names;
}

QString parentParsingName(const QString &name)
{
    if (name == virtualName(CLSID_ShellDesktop) || name.isEmpty())
        return {};
    if (findVirtual(name))
        return virtualName(CLSID_ShellDesktop);
    if (name == QLatin1String("/"))
        return virtualName(CLSID_MyComputer);
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : name.left(slash);
}

} // namespace platform::shell
