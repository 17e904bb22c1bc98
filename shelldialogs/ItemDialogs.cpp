// CmnDialogEx: the open and save dialogs in the shell's item form.
#include "CmnDialogEx.h"

#include <algorithm>

namespace shelldialogs {

namespace shell = platform::shell;
using shell::ComPtr;
using shell::HRESULT;

namespace {

using shell::FOS_ALLNONSTORAGEITEMS;
using shell::FOS_ALLOWMULTISELECT;
using shell::FOS_FORCEFILESYSTEM;
using shell::FOS_OVERWRITEPROMPT;
using shell::FOS_PICKFOLDERS;

// Two options only the classic dialogs know.
constexpr uint32_t ClassicOnlyOptions = 0x880000;

// The label of the one file type a dialog without a filter offers.
const QString AllFilesLabel = QStringLiteral("All Files (*.*)");

template <class Call>
void callDialog(shell::IFileDialog *dialog, Call &&call)
{
    shell::CallInterface(dialog, std::forward<Call>(call));
}

// The client GUID as a dialog is given it: braced, or none.
QString bracedClientGuid(const QString &given)
{
    if (given.size() == 36)
        return QLatin1Char('{') + given + QLatin1Char('}');
    if (given.size() == 38 && given.startsWith(QLatin1Char('{')) && given.endsWith(QLatin1Char('}')))
        return given;
    return {};
}

} // namespace

bool CmnDialogEx::ShowOpen(HWND ownerHwnd, int32_t WantEvents, IUnknown **pRtnIUnknownVarPtr,
                           const QString &ClientDataGUID)
{
    return showFileDialog(true, ownerHwnd, WantEvents, pRtnIUnknownVarPtr, ClientDataGUID);
}

bool CmnDialogEx::ShowSave(HWND ownerHwnd, int32_t WantEvents, IUnknown **pRtnIUnknownVarPtr,
                           const QString &ClientDataGUID)
{
    return showFileDialog(false, ownerHwnd, WantEvents, pRtnIUnknownVarPtr, ClientDataGUID);
}

bool CmnDialogEx::showFileDialog(bool open, HWND ownerHwnd, int32_t WantEvents, IUnknown **pRtnIUnknownVarPtr,
                                 const QString &ClientDataGUID)
{
    if (Version() == 0) {
        int16_t noDialog = KindNone;
        RaiseDialogError(DialogNotCreated, noDialog);
    }
    const bool ready = PrepareDialog(ownerHwnd, open, WantEvents, ClientDataGUID);
    HRESULT errorCode = 0;
    if (ready && Version() == 5) {
        errorCode = showClassicDialog(open);
    } else if (ready) {
        HRESULT result = shell::CallInterface(itemDialog_.get(), [&](shell::IFileDialog &dialog) {
                             return dialog.Show(ownerHwnd);
                         }).value_or(0);
        if (open)
            SubclassOkButton(false);
        CollectDialogResults(result, pRtnIUnknownVarPtr, open);
        errorCode = result;
    }
    DialogState &= StateKeptAfterShowing;
    if (errorCode)
        return failShowing(errorCode, open ? KindOpen : KindSave);
    return ready;
}

bool CmnDialogEx::PrepareDialog(HWND ownerHwnd, bool open, int32_t WantEvents, const QString &ClientDataGUID)
{
    if (sink_.browserCallback)
        ReleaseEventSink();
    DialogState = (DialogState & ~0xF0000u) | uint32_t(WantEvents & 3) << 16;
    clientDataGUID_.clear();

    if (Version() == 5) {
        prepareClassicDialog(ownerHwnd, open);
        return true;
    }

    if (!open) {
        DialogState &= ~uint32_t(StateCustomModeMask);
        Basket.reset();
    }
    ComPtr<shell::IFileDialog> dialog;
    if (shell::CoCreateInstance(open ? shell::CLSID_FileOpenDialog : shell::CLSID_FileSaveDialog,
                                open ? shell::IID_IFileOpenDialog : shell::IID_IFileSaveDialog,
                                reinterpret_cast<void **>(dialog.put())) != shell::S_OK ||
        !dialog)
        return false;
    itemDialog_ = dialog;
    shell::IFileDialog *d = itemDialog_.get();

    clientDataGUID_ = bracedClientGuid(ClientDataGUID);
    if (const auto client = shell::GUID::parse(clientDataGUID_))
        callDialog(d, [&](shell::IFileDialog &f) { return f.SetClientGuid(*client); });

    shell::DWORD options = 0;
    if (flagsDialog_ != 0) {
        options = uint32_t(flagsDialog_);
        options &= open ? ~FOS_OVERWRITEPROMPT : ~(FOS_ALLOWMULTISELECT | FOS_PICKFOLDERS);
        if (options & FOS_ALLNONSTORAGEITEMS)
            options &= ~FOS_FORCEFILESYSTEM;
        options &= ~ClassicOnlyOptions;
    } else {
        callDialog(d, [&](shell::IFileDialog &f) { return f.GetOptions(&options); });
    }
    options |= uint32_t(flagsDialogEx_);

    int32_t request = int32_t(DialogState & StateEventsMask);
    if (const uint32_t mode = customMode()) {
        options &= ~FOS_PICKFOLDERS;
        if (mode == 0x9000)
            options = (options & ~FOS_FORCEFILESYSTEM) | FOS_ALLNONSTORAGEITEMS;
        else if (mode == 0x2000)
            options |= FOS_PICKFOLDERS;
        // A basket hears its finish button through the control events.
        request = Basket ? int32_t(StateEventsMask) : request | 1;
    }
    callDialog(d, [&](shell::IFileDialog &f) { return f.SetOptions(options); });

    addFileTypes(open);

    for (const auto &place : navPlaces_.value_or(std::vector<ComPtr<IShellItem>>{}))
        callDialog(d, [&](shell::IFileDialog &f) {
            return f.AddPlace(place.get(), DialogState & StatePlacesAtTop ? shell::FDAP_TOP : shell::FDAP_BOTTOM);
        });

    ComPtr<IShellItem> folder;
    const qsizetype slash = fileName_.lastIndexOf(QLatin1Char('/'));
    if (!fileName_.isEmpty() && slash >= 0)
        folder = ShellItemFromValue(fileName_.left(slash + 1));
    const QString name = folder ? fileName_.mid(slash + 1) : fileName_;
    if (!fileName_.isEmpty())
        callDialog(d, [&](shell::IFileDialog &f) { return f.SetFileName(name); });
    if (!folder && !initDir_.isEmpty())
        folder = ShellItemFromValue(initDir_);
    if (folder)
        callDialog(d, [&](shell::IFileDialog &f) { return f.SetFolder(folder.get()); });

    if (!dialogTitle_.isEmpty()) {
        callDialog(d, [&](shell::IFileDialog &f) { return f.SetTitle(dialogTitle_); });
    } else if (customMode() == 0x8000 || customMode() == 0x2000) {
        shell::HMODULE library = 0;
        const QString title = LoadSystemString(library, QStringLiteral("comdlg32.dll"), 439, 100);
        if (library)
            shell::FreeLibrary(library);
        if (!title.isEmpty())
            callDialog(d, [&](shell::IFileDialog &f) { return f.SetTitle(title); });
    }
    if (!defaultExt_.isEmpty())
        callDialog(d, [&](shell::IFileDialog &f) { return f.SetDefaultExtension(defaultExt_); });

    ComPtr<IShellItem> root;
    if (rootFolder_.holds()) {
        root = rootFolder_.object ? ShellItemFromValue(rootFolder_.object.get())
                                  : ShellItemFromValue(rootFolder_.list ? FolderValue(rootFolder_.list)
                                                                        : FolderValue(rootFolder_.name));
        GetRootFolderPidl(false, true);
    }
    if ((root || FindControlIndex(QStringLiteral("cnx"), false) >= 0) && Version() > 6) {
        itemDialog2_ = ComPtr<shell::IFileDialog2>(
            shell::queryInterface<shell::IFileDialog2>(itemDialog_.get(), shell::IID_IFileDialog2));
        if (itemDialog2_ && root) {
            shell::CallInterface(itemDialog2_.get(), [&](shell::IFileDialog2 &f) { return f.SetNavigationRoot(root.get()); });
            rootFolder_.object = ComPtr<IUnknown>(root.detach());
        }
    }

    if (!BuildCustomControls(true, false)) {
        // A preparation that gives up lets the dialog go, so later definitions are accepted.
        Basket.reset();
        releaseItemDialog();
        return false;
    }

    if (request != 0) {
        BuildEventSink(request);
        if (!sink_.entries.empty())
            callDialog(d, [&](shell::IFileDialog &f) {
                return f.Advise(static_cast<shell::IFileDialogEvents *>(sink_.entries.front().object),
                                &adviseCookie_);
            });
    } else {
        DialogState |= StateItemDialogShowing;
    }
    return true;
}

void CmnDialogEx::addFileTypes(bool open)
{
    const QString oneNul(QChar(0));
    if (filter_ == oneNul && open)
        return;
    QStringList entries;
    if (filter_.isEmpty() || filter_ == oneNul)
        entries = {AllFilesLabel, QStringLiteral("*.*")};
    else
        entries = filter_.chopped(1).split(QChar(0));
    if (entries.size() < 2)
        return;
    // Descriptions and patterns in pairs; a description without its pattern is left out.
    std::vector<shell::COMDLG_FILTERSPEC> types;
    for (qsizetype i = 0; i + 1 < entries.size(); i += 2)
        types.push_back({entries[i], entries[i + 1]});
    callDialog(itemDialog_.get(),
               [&](shell::IFileDialog &f) { return f.SetFileTypes(shell::DWORD(types.size()), types.data()); });
    callDialog(itemDialog_.get(), [&](shell::IFileDialog &f) { return f.SetFileTypeIndex(shell::DWORD(filterIndex_)); });
}

void CmnDialogEx::CollectDialogResults(HRESULT &result, IUnknown **pRtnIUnknownVarPtr, bool open)
{
    shell::IFileDialog *d = itemDialog_.get();
    if (adviseCookie_) {
        callDialog(d, [&](shell::IFileDialog &f) { return f.Unadvise(adviseCookie_); });
        adviseCookie_ = 0;
    }
    if (open)
        collectBasket(result);
    ComPtr<shell::IShellItemArray> results = std::move(BasketResult);
    if (result != 0) {
        fileName_.clear();
        fileNameOffset_ = 0;
        closeCustomControls(true);
        return;
    }
    shell::DWORD index = 0;
    if (shell::CallInterface(d, [&](shell::IFileDialog &f) { return f.GetFileTypeIndex(&index); }) == shell::S_OK)
        filterIndex_ = int32_t(index);
    fileNameOffset_ = 0;

    ComPtr<IShellItem> single;
    if (open && (results || flagsDialog_ & FOS_ALLOWMULTISELECT)) {
        ComPtr<shell::IFileOpenDialog> openDialog(
            shell::queryInterface<shell::IFileOpenDialog>(d, shell::IID_IFileOpenDialog));
        if (!results && (!openDialog || openDialog->GetResults(results.put()) != shell::S_OK || !results)) {
            fileName_.clear();
            closeCustomControls(false);
            return;
        }
        shell::DWORD count = 0;
        if (results->GetCount(&count) != shell::S_OK)
            count = 0;
        if (count == 1) {
            results->GetItemAt(0, single.put());
        } else {
            if (pRtnIUnknownVarPtr)
                results->QueryInterface(shell::IID_IShellItemArray, reinterpret_cast<void **>(pRtnIUnknownVarPtr));
            QStringList paths;
            for (shell::DWORD i = 0; i < count; ++i) {
                ComPtr<IShellItem> item;
                if (results->GetItemAt(i, item.put()) == shell::S_OK && item)
                    paths << GetItemPath(item.get(), shell::SIGDN_FILESYSPATH);
            }
            fileName_ = paths.join(QChar(0));
            if (!paths.isEmpty())
                setFileNameOffset();
            closeCustomControls(false);
            return;
        }
    } else {
        callDialog(d, [&](shell::IFileDialog &f) { return f.GetResult(single.put()); });
    }
    // A dialog that confirms without a result leaves no name from before behind.
    fileName_.clear();
    if (single) {
        fileName_ = GetItemPath(single.get(), shell::SIGDN_FILESYSPATH);
        setFileNameOffset();
        if (pRtnIUnknownVarPtr)
            single->QueryInterface(shell::IID_IShellItem, reinterpret_cast<void **>(pRtnIUnknownVarPtr));
    }
    closeCustomControls(false);
}

void CmnDialogEx::closeCustomControls(bool showingFailed)
{
    BuildCustomControls(false, showingFailed);
    releaseItemDialog();
}

void CmnDialogEx::setFileNameOffset()
{
    const QString first = fileName_.section(QChar(0), 0, 0);
    const qsizetype slash = first.lastIndexOf(QLatin1Char('/'));
    fileNameOffset_ = int16_t(slash < 0 ? 1 : std::min<qsizetype>(slash + 1, 32767));
}

void CmnDialogEx::releaseItemDialog()
{
    itemDialog2_.reset();
    customizeInterface_.reset();
    itemDialog_.reset();
}

void CmnDialogEx::ResetClientData(const QString &ClientDataGUID)
{
    if (Version() <= 5)
        return;
    ComPtr<shell::IFileDialog> dialog;
    if (shell::CoCreateInstance(shell::CLSID_FileOpenDialog, shell::IID_IFileOpenDialog,
                                reinterpret_cast<void **>(dialog.put())) != shell::S_OK)
        return;
    if (ClientDataGUID.isEmpty()) {
        dialog->ClearClientData();
    } else if (const auto client = shell::GUID::parse(ClientDataGUID)) {
        dialog->SetClientGuid(*client);
        dialog->ClearClientData();
    }
}

} // namespace shelldialogs
