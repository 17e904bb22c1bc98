#include "ListView.h"

#include "platform/runtime/Error.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

namespace platform::forms {

namespace {

bool sameKey(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An icon key must name an image of the list the view uses for it.
void checkIcon(const ImageList *list, const QString &key)
{
    if (key.isEmpty())
        return;
    if (!list)
        raiseCommonControlsError(ccImageListNotInitialized);
    if (!list->listImages().find(key))
        raiseCommonControlsError(ccElementNotFound);
}

} // namespace

// --- columns ---------------------------------------------------------------------

void ColumnHeader::setText(const QString &text)
{
    text_ = text;
    view_->tree()->headerItem()->setText(index_ - 1, text);
}

void ColumnHeader::setWidth(double twips)
{
    width_ = twips < 0 ? 0 : twips;
    view_->tree()->header()->resizeSection(index_ - 1, toPixelsX(width_));
}

ColumnHeader &ColumnHeaders::add(int index, const QString &key, const QString &text, double width)
{
    if (index == 0 || index > count() + 1 || index < -1)
        raiseCommonControlsError(ccIndexOutOfBounds);
    for (const auto &column : columns_)
        if (!key.isEmpty() && sameKey(column->key_, key))
            raiseCommonControlsError(ccKeyNotUnique);
    auto column = std::make_unique<ColumnHeader>();
    column->view_ = &view_;
    column->key_ = key;
    column->text_ = text;
    if (width >= 0)
        column->width_ = width;
    ColumnHeader &added = *column;
    columns_.insert(index < 0 ? columns_.end() : columns_.begin() + (index - 1), std::move(column));
    show();
    return added;
}

ColumnHeader &ColumnHeaders::item(int index) const
{
    if (index < 1 || index > count())
        raiseCommonControlsError(ccIndexOutOfBounds);
    return *columns_[index - 1];
}

ColumnHeader &ColumnHeaders::item(const QString &key) const
{
    for (const auto &column : columns_)
        if (sameKey(column->key_, key))
            return *column;
    raiseCommonControlsError(ccElementNotFound);
}

void ColumnHeaders::clear()
{
    columns_.clear();
    show();
}

void ColumnHeaders::show()
{
    QTreeWidget *tree = view_.tree();
    tree->setColumnCount(std::max(1, count()));
    QStringList captions;
    int index = 0;
    for (auto &column : columns_) {
        column->index_ = ++index;
        captions << column->text_;
    }
    tree->setHeaderLabels(captions);
    for (auto &column : columns_)
        tree->header()->resizeSection(column->index_ - 1, toPixelsX(column->width_));
}

// --- rows ------------------------------------------------------------------------

void ListItem::setText(const QString &text)
{
    text_ = text;
    row_->setText(0, text);
}

QString ListItem::subItem(int index) const
{
    if (index < 1 || index >= std::max(1, view_->columnHeaders().count()))
        runtime::raiseError(runtime::InvalidPropertyValue);
    return index <= subItems_.size() ? subItems_[index - 1] : QString();
}

void ListItem::setSubItem(int index, const QString &text)
{
    if (index < 1 || index >= std::max(1, view_->columnHeaders().count()))
        runtime::raiseError(runtime::InvalidPropertyValue);
    while (subItems_.size() < index)
        subItems_.append(QString());
    subItems_[index - 1] = text;
    row_->setText(index, text);
}

void ListItem::setIcon(const QString &key)
{
    checkIcon(view_->icons(), key);
    icon_ = key;
    showIcon();
}

void ListItem::setSmallIcon(const QString &key)
{
    checkIcon(view_->smallIcons(), key);
    smallIcon_ = key;
    showIcon();
}

void ListItem::showIcon()
{
    const bool large = view_->view() == lvwIcon;
    const ImageList *list = large ? view_->icons() : view_->smallIcons();
    const ListImage *image = list ? list->listImages().find(large ? icon_ : smallIcon_) : nullptr;
    row_->setIcon(0, image ? QIcon(image->picture().pixmap()) : QIcon());
}

bool ListItem::selected() const { return row_->isSelected(); }

void ListItem::setSelected(bool on)
{
    row_->setSelected(on);
    if (on)
        view_->tree()->setCurrentItem(row_);
}

void ListItem::ensureVisible() { view_->tree()->scrollToItem(row_); }

ListItem &ListItems::add(int index, const QString &key, const QString &text, const QString &icon,
                         const QString &smallIcon)
{
    if (index == 0 || index > count() + 1 || index < -1)
        raiseCommonControlsError(ccIndexOutOfBounds);
    if (!key.isEmpty() && find(key))
        raiseCommonControlsError(ccKeyNotUnique);
    checkIcon(view_.icons(), icon);
    checkIcon(view_.smallIcons(), smallIcon);
    auto item = std::make_unique<ListItem>();
    item->view_ = &view_;
    item->key_ = key;
    item->text_ = text;
    item->icon_ = icon;
    item->smallIcon_ = smallIcon;
    item->row_ = new QTreeWidgetItem(QStringList{text});
    const int at = index < 0 ? count() : index - 1;
    view_.tree()->insertTopLevelItem(at, item->row_);
    item->showIcon();
    ListItem &added = *item;
    items_.insert(items_.begin() + at, std::move(item));
    renumber(size_t(at));
    if (!key.isEmpty())
        byKey_.insert(indexKey(key), &added);
    return added;
}

void ListItems::remove(int index)
{
    ListItem &gone = item(index);
    view_.forgetRow(&gone);
    delete gone.row_;
    if (!gone.key_.isEmpty())
        byKey_.remove(indexKey(gone.key_));
    items_.erase(items_.begin() + (index - 1));
    renumber(size_t(index - 1));
}

void ListItems::remove(const QString &key) { remove(item(key).index()); }

void ListItems::clear()
{
    view_.dropHighlight_ = nullptr;
    view_.tree()->clear();
    items_.clear();
    byKey_.clear();
}

ListItem &ListItems::item(int index) const
{
    if (index < 1 || index > count())
        raiseCommonControlsError(ccIndexOutOfBounds);
    return *items_[index - 1];
}

ListItem &ListItems::item(const QString &key) const
{
    if (ListItem *found = find(key))
        return *found;
    raiseCommonControlsError(ccElementNotFound);
}

ListItem *ListItems::find(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    return byKey_.value(indexKey(key), nullptr);
}

QString ListItems::indexKey(const QString &key) const
{
    return view_.keyCase() == Qt::CaseSensitive ? key : key.toCaseFolded();
}

void ListItems::reindex()
{
    byKey_.clear();
    for (const auto &item : items_)
        if (!item->key_.isEmpty())
            byKey_.insert(indexKey(item->key_), item.get());
}

ListItem *ListItems::of(const QTreeWidgetItem *row) const
{
    for (const auto &item : items_)
        if (item->row_ == row)
            return item.get();
    return nullptr;
}

void ListItems::renumber(size_t from)
{
    for (size_t i = from; i < items_.size(); ++i)
        items_[i]->index_ = int(i + 1);
}

void ListView::setKeyCase(Qt::CaseSensitivity sensitivity)
{
    keyCase_ = sensitivity;
    items_.reindex();
}

// --- view --------------------------------------------------------------------------

ListView::ListView() : Control(runtime::vbWindowBackground, runtime::vbWindowText), tree_(new QTreeWidget)
{
    tree_->setRootIsDecorated(false);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionsMovable(false);
    QObject::connect(tree_, &QTreeWidget::itemClicked, tree_, [this](QTreeWidgetItem *row) {
        if (ListItem *item = items_.of(row); item && onItemClick)
            raiseFromEventLoop([&] { onItemClick(*item); });
    });
    QObject::connect(tree_->header(), &QHeaderView::sectionClicked, tree_, [this](int section) {
        if (section < columns_.count() && onColumnClick)
            raiseFromEventLoop([&] { onColumnClick(columns_.item(section + 1)); });
    });
    setWidget(tree_);
    watch(tree_->viewport());
    setView(lvwIcon);
    move(0, 0, 3000, 2000);
}

void ListView::setView(int view)
{
    view_ = view;
    tree_->setHeaderHidden(view != lvwReport);
    for (int i = 1; i <= items_.count(); ++i)
        items_.item(i).showIcon();
}

void ListView::setIcons(ImageList *list)
{
    icons_ = list;
    setView(view_);
}

void ListView::setSmallIcons(ImageList *list)
{
    smallIcons_ = list;
    const QSize size = list ? QSize(list->imageWidth(), list->imageHeight()) : QSize(16, 16);
    tree_->setIconSize(size);
    setView(view_);
}

ListItem *ListView::selectedItem() const
{
    const auto selected = tree_->selectedItems();
    return selected.isEmpty() ? nullptr : items_.of(selected.first());
}

void ListView::setSelectedItem(ListItem *item)
{
    tree_->clearSelection();
    if (item)
        item->setSelected(true);
}

ListItem *ListView::hitTest(double x, double y) const
{
    const QPoint inView = tree_->viewport()->mapFrom(tree_, QPoint(toPixelsX(x), toPixelsY(y)));
    return items_.of(tree_->itemAt(inView));
}

void ListView::setDropHighlight(ListItem *item)
{
    const auto paint = [this](ListItem *target, bool on) {
        if (!target)
            return;
        for (int column = 0; column < tree_->columnCount(); ++column) {
            target->row_->setBackground(column, on ? tree_->palette().brush(QPalette::Highlight) : QBrush());
            target->row_->setForeground(column, on ? tree_->palette().brush(QPalette::HighlightedText) : QBrush());
        }
    };
    paint(dropHighlight_, false);
    dropHighlight_ = item;
    paint(item, true);
}

void ListView::setFullRowSelect(bool on)
{
    fullRowSelect_ = on;
    tree_->setAllColumnsShowFocus(on);
}

void ListView::setOleDropMode(int mode)
{
    oleDropMode_ = mode;
    tree_->setAcceptDrops(mode == vbOLEDropManual);
    tree_->viewport()->setAcceptDrops(mode == vbOLEDropManual);
    tree_->setDragDropMode(mode == vbOLEDropManual ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop);
}

void ListView::forgetRow(ListItem *item)
{
    if (dropHighlight_ == item)
        dropHighlight_ = nullptr;
}

bool ListView::widgetEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return oleDropMode_ == vbOLEDropManual && dragEvent(event);
    default:
        return false;
    }
}

bool ListView::dragEvent(QEvent *event)
{
    if (event->type() == QEvent::DragLeave) {
        DataObject none;
        int effect = vbDropEffectNone;
        if (onOLEDragOver)
            raiseFromEventLoop([&] { onOLEDragOver(none, effect, 0, 0, 0, 0, vbLeave); });
        return true;
    }
    auto *drop = static_cast<QDropEvent *>(event);
    DataObject data;
    for (const QUrl &url : drop->mimeData()->urls())
        if (url.isLocalFile())
            data.files << url.toLocalFile();
    data.text = drop->mimeData()->text();
    const QPoint at = tree_->viewport()->mapTo(tree_, drop->position().toPoint());
    const double x = toTwipsX(at.x()), y = toTwipsY(at.y());
    const int button = drop->buttons() & Qt::RightButton ? vbRightButton : vbLeftButton;
    const int shift = (drop->modifiers() & Qt::ShiftModifier ? vbShiftMask : 0) |
                      (drop->modifiers() & Qt::ControlModifier ? vbCtrlMask : 0);
    int effect = vbDropEffectCopy;
    if (event->type() == QEvent::Drop) {
        if (onOLEDragDrop)
            raiseFromEventLoop([&] { onOLEDragDrop(data, effect, button, shift, x, y); });
    } else if (onOLEDragOver) {
        const int state = event->type() == QEvent::DragEnter ? vbEnter : vbOver;
        raiseFromEventLoop([&] { onOLEDragOver(data, effect, button, shift, x, y, state); });
    }
    // The view follows every drag that enters it, so that it still hears the
    // pointer move over a drag it refuses; the effect decides at each move.
    if (effect == vbDropEffectNone && event->type() != QEvent::DragEnter) {
        drop->ignore();
    } else {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
    }
    return true;
}

} // namespace platform::forms
