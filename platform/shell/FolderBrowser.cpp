#include "FolderBrowser.h"

#include "SystemImageList.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform::shell {

const GUID CLSID_FolderBrowser = guid("{6B3A1E52-8F0C-4D7A-9E21-5C4B7D0A9F13}");
const GUID IID_IFolderBrowser = guid("{0E7C2B94-3D51-4A86-B0F2-7A19C64E8D25}");

namespace {

constexpr int NameRole = Qt::UserRole;
constexpr int FilledRole = Qt::UserRole + 1;

QString textAt(LPARAM lParam) { return lParam ? *reinterpret_cast<const QString *>(lParam) : QString(); }

QString displayNameOf(const QString &parsingName, SIGDN form)
{
    ComPtr<IShellItem> item;
    QString name;
    if (SHCreateItemFromParsingName(parsingName, nullptr, IID_IShellItem, reinterpret_cast<void **>(item.put())) ==
        S_OK)
        item->GetDisplayName(form, &name);
    return name;
}

bool isFileSystemFolder(const QString &name) { return isFileSystemName(name) && QFileInfo(name).isDir(); }

class FolderBrowserDialog final : public QDialog {
public:
    explicit FolderBrowserDialog(BROWSEINFO &info) : info_(info)
    {
        setObjectName(QStringLiteral("folderBrowser"));
        setWindowTitle(QStringLiteral("Rechercher un dossier"));
        resize(420, 460);
        window_ = CreateWindowHandle(QStringLiteral("#32770"), 0, 0,
                                     [this](HWND w, uint32_t m, WPARAM wp, LPARAM lp) { return windowProc(w, m, wp, lp); });
        CreateWindowHandle(QStringLiteral("Button"), window_, BrowserOk);
        CreateWindowHandle(QStringLiteral("Button"), window_, BrowserCancel);
        CreateWindowHandle(QStringLiteral("Edit"), window_, BrowserEdit);
        CreateWindowHandle(QStringLiteral("Button"), window_, BrowserNewFolder);
        build();
    }
    ~FolderBrowserDialog() override { DestroyWindow(window_); }

    PIDLIST_ABSOLUTE run()
    {
        notify(BFFM_INITIALIZED, 0);
        live_ = true;
        notifySelection();
        if (exec() != QDialog::Accepted || chosen_.isEmpty())
            return 0;
        info_.displayName = displayNameOf(chosen_, SIGDN_NORMALDISPLAY);
        const auto icon = fileIconInfo(chosen_, IconSize::Small, false);
        info_.image = icon ? icon->index : 0;
        return ILCreateFromParsingName(chosen_);
    }

private:
    void build()
    {
        const uint32_t flags = info_.flags;
        auto *layout = new QVBoxLayout(this);
        hint_ = new QLabel(info_.title, this);
        hint_->setObjectName(QStringLiteral("hint"));
        hint_->setWordWrap(true);
        hint_->setVisible(!info_.title.isEmpty());
        layout->addWidget(hint_);
        status_ = new QLabel(this);
        status_->setObjectName(QStringLiteral("status"));
        status_->setVisible(flags & BIF_STATUSTEXT && !(flags & BIF_NEWDIALOGSTYLE));
        layout->addWidget(status_);

        tree_ = new QTreeWidget(this);
        tree_->setObjectName(QStringLiteral("tree"));
        tree_->setHeaderHidden(true);
        layout->addWidget(tree_, 1);
        const QString rootName = ILParsingName(info_.root);
        auto *root = makeItem(rootName.isEmpty() ? QStringLiteral("::") + CLSID_ShellDesktop.toString() : rootName);
        tree_->addTopLevelItem(root);
        root->setExpanded(true);
        fill(root);
        tree_->setCurrentItem(root);
        connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { fill(item); });
        connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });

        edit_ = new QLineEdit(this);
        edit_->setObjectName(QStringLiteral("edit"));
        const bool editBox = flags & BIF_EDITBOX;
        edit_->setVisible(editBox);
        auto *folderLabel = new QLabel(QStringLiteral("Dossier :"), this);
        folderLabel->setVisible(editBox);
        auto *editRow = new QHBoxLayout;
        editRow->addWidget(folderLabel);
        editRow->addWidget(edit_, 1);
        layout->addLayout(editRow);
        usageHint_ = new QLabel(QStringLiteral("Cliquez sur un dossier de l'arborescence, puis sur OK."), this);
        usageHint_->setObjectName(QStringLiteral("usageHint"));
        usageHint_->setVisible(flags & BIF_UAHINT && !editBox);
        layout->addWidget(usageHint_);

        auto *buttons = new QHBoxLayout;
        newFolder_ = new QPushButton(QStringLiteral("Créer un dossier"), this);
        newFolder_->setObjectName(QStringLiteral("newFolder"));
        newFolder_->setVisible(flags & BIF_NEWDIALOGSTYLE && !(flags & BIF_NONEWFOLDERBUTTON));
        ok_ = new QPushButton(QStringLiteral("OK"), this);
        ok_->setObjectName(QStringLiteral("ok"));
        ok_->setDefault(true);
        cancel_ = new QPushButton(QStringLiteral("Annuler"), this);
        cancel_->setObjectName(QStringLiteral("cancel"));
        buttons->addWidget(newFolder_);
        buttons->addStretch(1);
        buttons->addWidget(ok_);
        buttons->addWidget(cancel_);
        layout->addLayout(buttons);
        connect(ok_, &QPushButton::clicked, this, [this] { SendMessage(window_, WM_COMMAND, IDOK); });
        connect(cancel_, &QPushButton::clicked, this, [this] { SendMessage(window_, WM_COMMAND, IDCANCEL); });
        connect(newFolder_, &QPushButton::clicked, this, [this] { makeNewFolder(); });
        updateForSelection();
    }

    QTreeWidgetItem *makeItem(const QString &name)
    {
        auto *item = new QTreeWidgetItem;
        item->setText(0, displayNameOf(name, SIGDN_NORMALDISPLAY));
        item->setData(0, NameRole, name);
        const bool folder = !isFileSystemName(name) || QFileInfo(name).isDir();
        item->setIcon(0, style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        if (folder)
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return item;
    }

    // Lists a folder's children the first time it opens.
    void fill(QTreeWidgetItem *item)
    {
        if (item->data(0, FilledRole).toBool())
            return;
        item->setData(0, FilledRole, true);
        const QStringList children =
            childParsingNames(item->data(0, NameRole).toString(), info_.flags & BIF_BROWSEINCLUDEFILES);
        for (const QString &child : children)
            item->addChild(makeItem(child));
        if (children.isEmpty())
            item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }

    QString selected() const
    {
        const auto *item = tree_->currentItem();
        return item ? item->data(0, NameRole).toString() : QString();
    }

    // The item of a parsing name below the root, its ancestors opened; null when it is not below the root.
    QTreeWidgetItem *reveal(const QString &name)
    {
        QStringList chain;
        auto *root = tree_->topLevelItem(0);
        const QString rootName = root->data(0, NameRole).toString();
        for (QString at = name; at != rootName; at = parentParsingName(at)) {
            if (at.isEmpty())
                return nullptr;
            chain.prepend(at);
        }
        QTreeWidgetItem *item = root;
        for (const QString &step : chain) {
            fill(item);
            item->setExpanded(true);
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; i < item->childCount() && !next; ++i)
                if (item->child(i)->data(0, NameRole).toString() == step)
                    next = item->child(i);
            if (!next)
                return nullptr;
            item = next;
        }
        return item;
    }

    LRESULT windowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_SETTEXT:
            setWindowTitle(textAt(lParam));
            break;
        case BFFM_SETSELECTIONW:
        case BFFM_SETEXPANDED: {
            const QString name =
                wParam ? QDir::cleanPath(textAt(lParam)) : ILParsingName(PIDLIST_ABSOLUTE(lParam));
            auto *item = reveal(name);
            if (!item)
                return 0;
            tree_->setCurrentItem(item);
            if (message == BFFM_SETEXPANDED) {
                fill(item);
                item->setExpanded(true);
            }
            return 1;
        }
        case BFFM_ENABLEOK:
            ok_->setEnabled(lParam != 0);
            return 0;
        case BFFM_SETSTATUSTEXTW:
            status_->setText(textAt(lParam));
            return 0;
        case BFFM_SETOKTEXT:
            ok_->setText(textAt(lParam));
            return 0;
        case WM_COMMAND:
            if (wParam == IDOK)
                confirm();
            else if (wParam == IDCANCEL)
                reject();
            return 0;
        case WM_CLOSE:
            reject();
            return 0;
        default:
            break;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    int32_t notify(uint32_t message, LPARAM lParam)
    {
        return info_.callback ? info_.callback(window_, message, lParam, info_.appValue) : 0;
    }

    void notifySelection()
    {
        const PIDLIST_ABSOLUTE list = ILCreateFromParsingName(selected());
        notify(BFFM_SELCHANGED, list);
        ILFree(list);
    }

    void selectionChanged()
    {
        updateForSelection();
        if (live_)
            notifySelection();
    }

    void updateForSelection()
    {
        const QString name = selected();
        edit_->setText(displayNameOf(name, SIGDN_NORMALDISPLAY));
        ok_->setEnabled(!(info_.flags & BIF_RETURNONLYFSDIRS) || isFileSystemName(name));
        newFolder_->setEnabled(isFileSystemFolder(name));
    }

    // OK: the selected folder, or the name typed in the edit box.
    void confirm()
    {
        const QString name = selected();
        const QString typed = edit_->text().trimmed();
        if (!edit_->isHidden() && typed != displayNameOf(name, SIGDN_NORMALDISPLAY)) {
            const QString path = QDir::cleanPath(isFileSystemName(typed) ? typed : name + QLatin1Char('/') + typed);
            const QFileInfo target(path);
            if (!typed.isEmpty() && target.exists() && (target.isDir() || info_.flags & BIF_BROWSEINCLUDEFILES)) {
                chosen_ = path;
                accept();
                return;
            }
            if (info_.flags & BIF_VALIDATE) {
                QString invalid = edit_->text();
                if (notify(BFFM_VALIDATEFAILEDW, reinterpret_cast<LPARAM>(&invalid)) == 0)
                    reject();
                return;
            }
        }
        if (name.isEmpty())
            return;
        chosen_ = name;
        accept();
    }

    void makeNewFolder()
    {
        const QString parent = selected();
        if (!isFileSystemFolder(parent))
            return;
        const QString base = parent == QLatin1String("/") ? QString() : parent;
        QString path = base + QStringLiteral("/Nouveau dossier");
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = base + QStringLiteral("/Nouveau dossier (%1)").arg(n);
        if (!QDir().mkdir(path))
            return;
        auto *item = tree_->currentItem();
        item->setData(0, FilledRole, false);
        qDeleteAll(item->takeChildren());
        fill(item);
        if (auto *made = reveal(path))
            tree_->setCurrentItem(made);
    }

    BROWSEINFO &info_;
    HWND window_ = 0;
    bool live_ = false;
    QString chosen_;
    QLabel *hint_ = nullptr;
    QLabel *status_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    QLineEdit *edit_ = nullptr;
    QLabel *usageHint_ = nullptr;
    QPushButton *newFolder_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace

PIDLIST_ABSOLUTE showFolderBrowser(BROWSEINFO &info)
{
    FolderBrowserDialog dialog(info);
    return dialog.run();
}

PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO &info)
{
    info.image = 0;
    ComPtr<IFolderBrowser> browser;
    if (CoCreateInstance(CLSID_FolderBrowser, IID_IFolderBrowser, reinterpret_cast<void **>(browser.put())) == S_OK)
        return browser->Browse(info);
    return showFolderBrowser(info);
}

} // namespace platform::shell
