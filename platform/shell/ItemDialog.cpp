#include "ItemDialog.h"

#include "DialogCustomization.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QDebug>

#include <functional>
#include <map>

namespace platform::shell {

namespace {

constexpr HRESULT E_UNEXPECTED = int32_t(0x8000FFFF);

QString pathOf(IShellItem *item)
{
    QString name;
    if (item && item->GetDisplayName(SIGDN_FILESYSPATH, &name) != S_OK)
        name.clear();
    return name;
}

ComPtr<IShellItem> itemOf(const QString &path)
{
    ComPtr<IShellItem> item;
    SHCreateItemFromParsingName(path, nullptr, IID_IShellItem, reinterpret_cast<void **>(item.put()));
    return item;
}

// The folders and sizes kept per client GUID.
QSettings clientStore()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QSettings(folder + QStringLiteral("/discwriter/itemdialogs.ini"), QSettings::IniFormat);
}

class ItemDialog;

// Qt's file dialog, whose own acceptance becomes the OK command of the dialog window.
class FileWidget final : public QFileDialog {
public:
    FileWidget(QWidget *parent, std::function<void()> okCommand) : QFileDialog(parent), okCommand_(std::move(okCommand))
    {
    }
    void accept() override { okCommand_(); }

private:
    std::function<void()> okCommand_;
};

class ItemDialog final : public IFileOpenDialog,
                         public IFileSaveDialog,
                         public IFileDialog2,
                         public IOleWindow,
                         public IServiceProvider {
public:
    explicit ItemDialog(bool save)
        : save_(save), options_(save ? FOS_OVERWRITEPROMPT | FOS_NOREADONLYRETURN | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR
                                     : FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR),
          customization_(*primary(), [this](const auto &call) { tellControlSinks(call); })
    {
    }

    HRESULT QueryInterface(const GUID &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IModalWindow || iid == IID_IFileDialog)
            *object = primary();
        else if (iid == IID_IFileOpenDialog && !save_)
            *object = static_cast<IFileOpenDialog *>(this);
        else if (iid == IID_IFileSaveDialog && save_)
            *object = static_cast<IFileSaveDialog *>(this);
        else if (iid == IID_IFileDialog2)
            *object = static_cast<IFileDialog2 *>(this);
        else if (iid == IID_IFileDialogCustomize)
            *object = static_cast<IFileDialogCustomize *>(&customization_);
        else if (iid == IID_IOleWindow)
            *object = static_cast<IOleWindow *>(this);
        else if (iid == IID_IServiceProvider)
            *object = static_cast<IServiceProvider *>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override
    {
        const int32_t left = --count_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Show(HWND) override;

    HRESULT SetFileTypes(DWORD count, const COMDLG_FILTERSPEC *types) override
    {
        if (!types || !types_.empty())
            return E_UNEXPECTED;
        types_.assign(types, types + count);
        return S_OK;
    }
    HRESULT SetFileTypeIndex(DWORD index) override
    {
        typeIndex_ = index < 1 ? 1 : index;
        if (files_ && typeIndex_ <= types_.size())
            files_->selectNameFilter(filterText(types_[typeIndex_ - 1]));
        return S_OK;
    }
    HRESULT GetFileTypeIndex(DWORD *index) override
    {
        if (!index)
            return E_POINTER;
        *index = typeIndex_;
        return S_OK;
    }
    HRESULT Advise(IFileDialogEvents *events, DWORD *cookie) override
    {
        if (!events || !cookie)
            return E_INVALIDARG;
        events->AddRef();
        sinks_[++lastCookie_] = events;
        *cookie = lastCookie_;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override
    {
        const auto found = sinks_.find(cookie);
        if (found == sinks_.end())
            return E_INVALIDARG;
        found->second->Release();
        sinks_.erase(found);
        return S_OK;
    }
    HRESULT SetOptions(DWORD options) override
    {
        options_ = options;
        return S_OK;
    }
    HRESULT GetOptions(DWORD *options) override
    {
        if (!options)
            return E_POINTER;
        *options = options_;
        return S_OK;
    }
    HRESULT SetDefaultFolder(IShellItem *folder) override
    {
        defaultFolder_ = pathOf(folder);
        return S_OK;
    }
    HRESULT SetFolder(IShellItem *folder) override
    {
        folder_ = pathOf(folder);
        if (files_ && !folder_.isEmpty())
            files_->setDirectory(folder_);
        return S_OK;
    }
    HRESULT GetFolder(IShellItem **folder) override
    {
        return hand(files_ ? files_->directory().absolutePath() : folder_, folder);
    }
    HRESULT GetCurrentSelection(IShellItem **item) override
    {
        return hand(files_ ? files_->selectedFiles().value(0) : QString(), item);
    }
    HRESULT SetFileName(const QString &name) override
    {
        fileName_ = name;
        if (auto *edit = nameEdit())
            edit->setText(name);
        return S_OK;
    }
    HRESULT GetFileName(QString *name) override
    {
        if (!name)
            return E_POINTER;
        *name = nameEdit() ? nameEdit()->text() : fileName_;
        return S_OK;
    }
    HRESULT SetTitle(const QString &title) override
    {
        title_ = title;
        if (frame_)
            frame_->setWindowTitle(title);
        return S_OK;
    }
    HRESULT SetOkButtonLabel(const QString &label) override
    {
        okLabel_ = label;
        return S_OK;
    }
    HRESULT SetFileNameLabel(const QString &label) override
    {
        fileNameLabel_ = label;
        return S_OK;
    }
    HRESULT GetResult(IShellItem **item) override { return hand(results_.value(0), item); }
    HRESULT AddPlace(IShellItem *item, FDAP where) override
    {
        const QString path = pathOf(item);
        if (path.isEmpty())
            return E_INVALIDARG;
        where == FDAP_TOP ? places_.prepend(path) : places_.append(path);
        return S_OK;
    }
    HRESULT SetDefaultExtension(const QString &extension) override
    {
        defaultExtension_ = extension;
        return S_OK;
    }
    HRESULT Close(HRESULT code) override
    {
        if (!frame_)
            return E_UNEXPECTED;
        closeCode_ = code;
        closedFromCode_ = true;
        // Closed as confirmed, the dialog's result is what is selected now.
        results_ = code == S_OK ? chosenPaths() : QStringList();
        QTimer::singleShot(0, frame_, [frame = frame_] { frame->done(QDialog::Rejected); });
        return S_OK;
    }
    HRESULT SetClientGuid(const GUID &client) override
    {
        client_ = client.toString();
        return S_OK;
    }
    HRESULT ClearClientData() override
    {
        QSettings store = clientStore();
        store.remove(clientGroup());
        return S_OK;
    }
    HRESULT SetFilter(IUnknown *) override { return E_NOTIMPL; }
    HRESULT GetResults(IShellItemArray **items) override
    {
        if (!items)
            return E_POINTER;
        if (results_.isEmpty()) {
            *items = nullptr;
            return E_UNEXPECTED;
        }
        return arrayOf(results_, items);
    }
    HRESULT GetSelectedItems(IShellItemArray **items) override
    {
        if (!items)
            return E_POINTER;
        return arrayOf(files_ ? files_->selectedFiles() : QStringList(), items);
    }
    HRESULT SetSaveAsItem(IShellItem *item) override
    {
        const QString path = pathOf(item);
        folder_ = QFileInfo(path).absolutePath();
        fileName_ = QFileInfo(path).fileName();
        return S_OK;
    }
    HRESULT SetProperties(IUnknown *) override { return E_NOTIMPL; }
    HRESULT SetCollectedProperties(IUnknown *, bool) override { return E_NOTIMPL; }
    HRESULT GetProperties(IUnknown **) override { return E_NOTIMPL; }
    HRESULT ApplyProperties(IShellItem *, IUnknown *, HWND, IUnknown *) override { return E_NOTIMPL; }
    HRESULT SetCancelButtonLabel(const QString &label) override
    {
        cancelLabel_ = label;
        return S_OK;
    }
    HRESULT SetNavigationRoot(IShellItem *item) override
    {
        root_ = pathOf(item);
        return S_OK;
    }
    HRESULT GetWindow(HWND *window) override
    {
        if (!window)
            return E_POINTER;
        *window = window_;
        return window_ ? S_OK : E_FAIL;
    }
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }
    // The folder view, while the dialog shows.
    HRESULT QueryService(const GUID &service, const GUID &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (service != SID_SFolderView || !files_)
            return E_NOINTERFACE;
        return folderView_.QueryInterface(iid, object);
    }

private:
    // The view of the dialog's files: its selection, and its view mode by the
    // platform's numbers. Qt's file dialog shows the details for FVM_DETAILS (and
    // FVM_AUTO), a list for the others, with their icon size.
    class FolderView final : public IFolderView2 {
    public:
        explicit FolderView(ItemDialog &owner) : owner_(owner) {}

        HRESULT QueryInterface(const GUID &iid, void **object) override
        {
            if (!object)
                return E_POINTER;
            *object = nullptr;
            if (iid != IID_IUnknown && iid != IID_IFolderView && iid != IID_IFolderView2)
                return E_NOINTERFACE;
            AddRef();
            *object = static_cast<IFolderView2 *>(this);
            return S_OK;
        }
        int32_t AddRef() override { return owner_.AddRef(); }
        int32_t Release() override { return owner_.Release(); }

        HRESULT GetSelection(bool noneImpliesFolder, IShellItemArray **items) override
        {
            if (!items)
                return E_POINTER;
            *items = nullptr;
            if (!owner_.files_)
                return E_UNEXPECTED;
            QStringList paths = owner_.files_->selectedFiles();
            paths.removeAll(owner_.files_->directory().absolutePath());
            if (paths.isEmpty() && noneImpliesFolder)
                paths << owner_.files_->directory().absolutePath();
            if (paths.isEmpty())
                return E_FAIL;
            return owner_.arrayOf(paths, items);
        }
        HRESULT SetViewModeAndIconSize(int32_t mode, int32_t iconSize) override
        {
            if ((mode < FVM_ICON && mode != FVM_AUTO) || mode > FVM_CONTENT || iconSize < -1)
                return E_INVALIDARG;
            mode_ = mode == FVM_AUTO ? FVM_DETAILS : mode;
            if (iconSize > 0)
                iconSize_ = iconSize;
            apply();
            return S_OK;
        }
        HRESULT GetViewModeAndIconSize(int32_t *mode, int32_t *iconSize) override
        {
            if (!mode || !iconSize)
                return E_POINTER;
            *mode = mode_;
            *iconSize = iconSize_;
            return S_OK;
        }

        void apply()
        {
            FileWidget *files = owner_.files_;
            if (!files)
                return;
            files->setViewMode(mode_ == FVM_DETAILS ? QFileDialog::Detail : QFileDialog::List);
            for (QAbstractItemView *view : files->findChildren<QAbstractItemView *>())
                if (qobject_cast<QListView *>(view) || qobject_cast<QTreeView *>(view))
                    view->setIconSize(QSize(iconSize_, iconSize_));
        }

    private:
        ItemDialog &owner_;
        int32_t mode_ = FVM_DETAILS;
        int32_t iconSize_ = 16;
    };

    HRESULT arrayOf(const QStringList &paths, IShellItemArray **items) const
    {
        std::vector<PIDLIST_ABSOLUTE> lists;
        for (const QString &path : paths)
            lists.push_back(ILCreateFromParsingName(path));
        const HRESULT hr = SHCreateShellItemArrayFromIDLists(uint32_t(lists.size()), lists.data(), items);
        for (const auto list : lists)
            ILFree(list);
        return hr;
    }

    ~ItemDialog()
    {
        for (const auto &sink : sinks_)
            sink.second->Release();
    }

    IFileDialog *primary()
    {
        return save_ ? static_cast<IFileDialog *>(static_cast<IFileSaveDialog *>(this))
                     : static_cast<IFileDialog *>(static_cast<IFileOpenDialog *>(this));
    }
    static QString filterText(const COMDLG_FILTERSPEC &type)
    {
        return type.name + QStringLiteral(" (") + QString(type.spec).replace(QLatin1Char(';'), QLatin1Char(' ')) +
               QLatin1Char(')');
    }
    static HRESULT hand(const QString &path, IShellItem **item)
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        if (path.isEmpty())
            return E_FAIL;
        // The name a save chose need not exist yet.
        const PIDLIST_ABSOLUTE list = ILCreateFromParsingName(path);
        const HRESULT hr = SHCreateItemFromIDList(list, IID_IShellItem, reinterpret_cast<void **>(item));
        ILFree(list);
        return hr;
    }
    QString clientGroup() const { return client_.isEmpty() ? runtime::App::exeName() : client_; }
    QLineEdit *nameEdit() const { return files_ ? files_->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr; }

    // Asks every sink; the first answer other than S_OK is the answer.
    template <class Call>
    HRESULT tellSinks(Call &&call)
    {
        const auto sinks = sinks_;
        for (const auto &sink : sinks)
            if (const HRESULT hr = call(*sink.second); hr != S_OK)
                return hr;
        return S_OK;
    }

    // Hands a control event to every sink that hears them.
    void tellControlSinks(const std::function<HRESULT(IFileDialogControlEvents &)> &call)
    {
        for (const auto &sink : std::map<DWORD, IFileDialogEvents *>(sinks_))
            if (ComPtr<IFileDialogControlEvents> controls{
                    queryInterface<IFileDialogControlEvents>(sink.second, IID_IFileDialogControlEvents)})
                call(*controls.get());
    }

    void build();
    void folderEntered(const QString &folder);
    LRESULT windowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
    void confirm();
    QStringList chosenPaths() const;

    bool save_;
    DWORD options_;
    std::vector<COMDLG_FILTERSPEC> types_;
    DWORD typeIndex_ = 1;
    std::map<DWORD, IFileDialogEvents *> sinks_;
    DWORD lastCookie_ = 0;
    QString folder_, defaultFolder_, fileName_, title_, okLabel_, fileNameLabel_, cancelLabel_, defaultExtension_;
    QString client_, root_;
    QStringList places_;
    QStringList results_;
    HRESULT closeCode_ = S_OK;
    bool closedFromCode_ = false;
    int32_t count_ = 1;

    // While Show runs.
    QDialog *frame_ = nullptr;
    FileWidget *files_ = nullptr;
    HWND window_ = 0;
    QString currentFolder_;
    bool undoingFolder_ = false;
    DialogCustomization customization_;
    FolderView folderView_{*this};
};

HRESULT ItemDialog::Show(HWND)
{
    if (frame_)
        return E_UNEXPECTED;
    results_.clear();
    closeCode_ = S_OK;
    closedFromCode_ = false;
    QDialog frame;
    frame_ = &frame;
    build();
    QTimer::singleShot(0, &frame, [this] { tellSinks([this](IFileDialogEvents &s) { return s.OnTypeChange(primary()); }); });
    const bool accepted = frame.exec() == QDialog::Accepted;

    QSettings store = clientStore();
    store.setValue(clientGroup() + QStringLiteral("/folder"), files_->directory().absolutePath());
    store.setValue(clientGroup() + QStringLiteral("/size"), frame.size());
    DestroyWindow(std::exchange(window_, 0));
    customization_.forgetWidgets();
    files_ = nullptr;
    frame_ = nullptr;
    if (closedFromCode_)
        return closeCode_;
    if (!accepted)
        results_.clear();
    return accepted ? S_OK : HRESULT_ERROR_CANCELLED;
}

void ItemDialog::build()
{
    frame_->setObjectName(QString::fromLatin1(ItemDialogName));
    frame_->setWindowTitle(!title_.isEmpty() ? title_ : save_ ? QStringLiteral("Enregistrer sous") : QStringLiteral("Ouvrir"));
    window_ = CreateWindowHandle(QStringLiteral("#32770"), 0, 0,
                                 [this](HWND w, uint32_t m, WPARAM wp, LPARAM lp) { return windowProc(w, m, wp, lp); });
    CreateWindowHandle(QStringLiteral("Button"), window_, IDOK);
    CreateWindowHandle(QStringLiteral("Button"), window_, IDCANCEL);

    auto *layout = new QVBoxLayout(frame_);
    files_ = new FileWidget(frame_, [this] { SendMessage(window_, WM_COMMAND, IDOK); });
    files_->setObjectName(QStringLiteral("files"));
    files_->setOption(QFileDialog::DontUseNativeDialog);
    files_->setOption(QFileDialog::DontConfirmOverwrite);
    files_->setWindowFlags(Qt::Widget);
    if (options_ & FOS_PICKFOLDERS) {
        files_->setFileMode(QFileDialog::Directory);
        files_->setOption(QFileDialog::ShowDirsOnly);
    } else if (save_) {
        files_->setAcceptMode(QFileDialog::AcceptSave);
        files_->setFileMode(QFileDialog::AnyFile);
    } else {
        files_->setFileMode(options_ & FOS_ALLOWMULTISELECT ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    QStringList filters;
    for (const auto &type : types_)
        filters << filterText(type);
    if (!filters.isEmpty()) {
        files_->setNameFilters(filters);
        files_->selectNameFilter(filters.value(int(typeIndex_) - 1, filters.first()));
    }
    QList<QUrl> sidebar;
    for (const QString &place : places_)
        sidebar << QUrl::fromLocalFile(place);
    if (!sidebar.isEmpty())
        files_->setSidebarUrls(sidebar);
    QSettings store = clientStore();
    const QString remembered = store.value(clientGroup() + QStringLiteral("/folder")).toString();
    const QString start = !folder_.isEmpty()      ? folder_
                          : !remembered.isEmpty() ? remembered
                          : !defaultFolder_.isEmpty() ? defaultFolder_
                                                      : QDir::currentPath();
    const bool belowRoot = root_.isEmpty() || start == root_ || start.startsWith(root_ + QLatin1Char('/'));
    files_->setDirectory(belowRoot ? start : root_);
    currentFolder_ = files_->directory().absolutePath();
    folderView_.apply();
    if (!fileName_.isEmpty())
        files_->selectFile(fileName_);
    if (!okLabel_.isEmpty())
        files_->setLabelText(QFileDialog::Accept, okLabel_);
    if (!fileNameLabel_.isEmpty())
        files_->setLabelText(QFileDialog::FileName, fileNameLabel_);
    if (auto *box = files_->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
        box->hide();
    layout->addWidget(files_, 1);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(!okLabel_.isEmpty() ? okLabel_ : save_ ? QStringLiteral("Enregistrer") : QStringLiteral("Ouvrir"), frame_);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(!cancelLabel_.isEmpty() ? cancelLabel_ : QStringLiteral("Annuler"), frame_);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *custom = new QVBoxLayout;
    layout->addLayout(custom);
    layout->addLayout(buttons);
    customization_.build(frame_, custom, buttons, ok, [this] { SendMessage(window_, WM_COMMAND, IDOK); });
    QObject::connect(ok, &QPushButton::clicked, frame_, [this] { SendMessage(window_, WM_COMMAND, IDOK); });
    QObject::connect(cancel, &QPushButton::clicked, frame_, [this] { SendMessage(window_, WM_COMMAND, IDCANCEL); });
    QObject::connect(files_, &QFileDialog::rejected, frame_, [this] { SendMessage(window_, WM_COMMAND, IDCANCEL); });
    QObject::connect(files_, &QFileDialog::directoryEntered, frame_, [this](const QString &folder) { folderEntered(folder); });
    QObject::connect(files_, &QFileDialog::currentChanged, frame_, [this] {
        tellSinks([this](IFileDialogEvents &s) { return s.OnSelectionChange(primary()); });
    });
    QObject::connect(files_, &QFileDialog::filterSelected, frame_, [this](const QString &filter) {
        typeIndex_ = DWORD(std::max<qsizetype>(files_->nameFilters().indexOf(filter), 0) + 1);
        tellSinks([this](IFileDialogEvents &s) { return s.OnTypeChange(primary()); });
    });
    const QSize size = store.value(clientGroup() + QStringLiteral("/size")).toSize();
    frame_->resize(size.isValid() ? size : QSize(720, 480));
}

void ItemDialog::folderEntered(const QString &folder)
{
    if (undoingFolder_ || folder == currentFolder_)
        return;
    const ComPtr<IShellItem> item = itemOf(folder);
    const bool belowRoot = root_.isEmpty() || folder == root_ || folder.startsWith(root_ + QLatin1Char('/'));
    if (!belowRoot ||
        tellSinks([&](IFileDialogEvents &s) { return s.OnFolderChanging(primary(), item.get()); }) != S_OK) {
        undoingFolder_ = true;
        files_->setDirectory(currentFolder_);
        undoingFolder_ = false;
        return;
    }
    currentFolder_ = folder;
    tellSinks([this](IFileDialogEvents &s) { return s.OnFolderChange(primary()); });
}

LRESULT ItemDialog::windowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && wParam == IDOK) {
        confirm();
        return 0;
    }
    if ((message == WM_COMMAND && wParam == IDCANCEL) || message == WM_CLOSE) {
        frame_->reject();
        return 0;
    }
    if (message == WM_SETTEXT)
        frame_->setWindowTitle(*reinterpret_cast<const QString *>(lParam));
    return DefWindowProc(window, message, wParam, lParam);
}

// What the OK command takes: the names typed (several in quotes), each in the
// current folder unless it is a path, else the entries selected in the view,
// else, picking folders, the current folder.
QStringList ItemDialog::chosenPaths() const
{
    const QString folder = files_->directory().absolutePath();
    const QString typed = nameEdit() ? nameEdit()->text().trimmed() : QString();
    QStringList names;
    if (typed.contains(QLatin1Char('"'))) {
        const QStringList parts = typed.split(QLatin1Char('"'));
        for (qsizetype i = 1; i < parts.size(); i += 2)
            names << parts[i];
    } else if (!typed.isEmpty()) {
        names << typed;
    }
    QStringList paths;
    for (const QString &name : names)
        paths << QDir::cleanPath(name.startsWith(QLatin1Char('/')) ? name : folder + QLatin1Char('/') + name);
    if (paths.isEmpty())
        paths = files_->selectedFiles();
    if (paths.isEmpty() && options_ & FOS_PICKFOLDERS)
        paths << folder;
    for (QString &path : paths)
        if (save_ && !defaultExtension_.isEmpty() && QFileInfo(path).suffix().isEmpty() && !QFileInfo(path).isDir())
            path += QLatin1Char('.') + defaultExtension_;
    return paths;
}

// The OK command: the overwrite question of a save, then the file-OK that may keep the dialog open.
void ItemDialog::confirm()
{
    const QStringList paths = chosenPaths();
    if (paths.isEmpty() || paths.first().isEmpty())
        return;
    // A folder named where a file is wanted is a folder to go into.
    if (!(options_ & FOS_PICKFOLDERS) && paths.size() == 1 && QFileInfo(paths.first()).isDir()) {
        const QString folder = QDir::cleanPath(paths.first());
        files_->setDirectory(folder);
        if (auto *edit = nameEdit())
            edit->clear();
        folderEntered(folder);
        return;
    }
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const bool folderWanted = options_ & FOS_PICKFOLDERS;
        if ((!save_ && options_ & FOS_FILEMUSTEXIST && !folderWanted && !info.isFile()) ||
            (options_ & FOS_PATHMUSTEXIST && !QFileInfo(info.absolutePath()).isDir()) || (folderWanted && !info.isDir()))
            return;
    }
    if (save_ && options_ & FOS_OVERWRITEPROMPT && QFileInfo::exists(paths.first())) {
        const ComPtr<IShellItem> item = itemOf(paths.first());
        int32_t response = FDERESPONSE_DEFAULT;
        for (const auto &sink : std::map<DWORD, IFileDialogEvents *>(sinks_))
            sink.second->OnOverwrite(primary(), item.get(), &response);
        if (response == FDERESPONSE_REFUSE)
            return;
        if (response == FDERESPONSE_DEFAULT &&
            runtime::MsgBox(QStringLiteral("%1 existe déjà.\nVoulez-vous le remplacer ?").arg(QFileInfo(paths.first()).fileName()),
                            runtime::vbYesNo | runtime::vbExclamation, frame_->windowTitle()) != runtime::vbYes)
            return;
    }
    results_ = paths;
    if (tellSinks([this](IFileDialogEvents &s) { return s.OnFileOk(primary()); }) != S_OK) {
        results_.clear();
        return;
    }
    frame_->accept();
}

} // namespace

IUnknown *createItemDialog(const GUID &clsid)
{
    if (clsid == CLSID_FileOpenDialog)
        return static_cast<IFileOpenDialog *>(new ItemDialog(false));
    if (clsid == CLSID_FileSaveDialog)
        return static_cast<IFileSaveDialog *>(new ItemDialog(true));
    return nullptr;
}

} // namespace platform::shell
