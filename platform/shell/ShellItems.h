// The shell's namespace, our own: items over the file system and a few virtual
// folders, arrays of items, and identifier lists.
//
// An item is named by its parsing name: an absolute path for a file or folder of
// the file system, or "::{CLSID}" for a virtual folder. The namespace's root is
// the desktop, a virtual folder that holds the home folder and the computer; the
// computer holds the file system's root "/". A ".zip" archive is a file (a stream)
// that is also a folder. Going up, a path's parent is its
// folder, the root's is the computer, the computer's is the desktop.
//
// An identifier list is a handle of 256 or above that names one item (0 to 255
// stay free for folder numbers); a handle nobody made, or one already freed,
// names nothing. Each list belongs to whoever was handed it and is freed with ILFree.
#pragma once

#include "ShellInterfaces.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::shell {

using PIDLIST_ABSOLUTE = int32_t;

// Virtual folders.
extern const GUID CLSID_ShellDesktop;
extern const GUID CLSID_MyComputer;
extern const GUID CLSID_RecycleBin;

// The file-not-found result (HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)).
constexpr HRESULT HRESULT_FILE_NOT_FOUND = int32_t(0x80070002);

// An item of an existing path or a known virtual folder; a path's trailing "/" is dropped.
HRESULT SHCreateItemFromParsingName(const QString &name, IUnknown *bindContext, const GUID &iid, void **item);
HRESULT SHCreateItemFromIDList(PIDLIST_ABSOLUTE list, const GUID &iid, void **item);
// The identifier list of an item (of any object that answers IShellItem).
HRESULT SHGetIDListFromObject(IUnknown *object, PIDLIST_ABSOLUTE *list);
// The list of a parsing name, whether or not the item exists; 0 for an empty name.
PIDLIST_ABSOLUTE ILCreateFromParsingName(const QString &name);
// A list's parsing name; empty for a handle that names nothing.
QString ILParsingName(PIDLIST_ABSOLUTE list);
PIDLIST_ABSOLUTE ILCloneFull(PIDLIST_ABSOLUTE list);
bool ILIsEqual(PIDLIST_ABSOLUTE first, PIDLIST_ABSOLUTE second);
void ILFree(PIDLIST_ABSOLUTE list);
// How many lists are not freed (tests look for leaks).
size_t liveIdLists();

HRESULT SHCreateShellItemArrayFromIDLists(uint32_t count, const PIDLIST_ABSOLUTE *lists, IShellItemArray **array);

struct PROPERTYKEY {
    GUID fmtid;
    DWORD pid;
    bool operator==(const PROPERTYKEY &) const = default;
};
extern const PROPERTYKEY PKEY_ItemNameDisplay;
// Only the display name can be set; the item then shows it as its normal display name.
HRESULT SHSetTemporaryPropertyForItem(IShellItem *item, const PROPERTYKEY &key, const QString &value);

// Whether a parsing name is a path of the file system (an absolute path).
bool isFileSystemName(const QString &name);

// The parsing names of a folder's children, folders first, each group by name;
// files only when asked. A virtual folder's children are its own.
QStringList childParsingNames(const QString &folder, bool withFiles);
// The parsing name of an item's parent; empty for the desktop.
QString parentParsingName(const QString &name);

} // namespace platform::shell
