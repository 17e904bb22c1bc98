// The list view of the common controls, in report view as the windows use it
// (the other views show the first column as a plain list): columns with keys,
// rows (list items) with a key, a text, sub-items and icons from image lists.
//
// Keys of rows and columns are unique ignoring letter case (a view whose row
// keys are file names may ask them to match letter case), and an empty key is
// no key. Rows and columns are indexed from 1 and keep the order they were added
// in (no sorting). Errors as the common controls raise them (ImageList.h): a key
// already present 35602, an index out of bounds 35600, a key not found 35601, an
// icon key that the bound image list lacks 35601, an icon without image list 35613.
//
// Drops (OLEDropMode 1, manual): the view raises OLEDragOver while something is
// dragged over it and OLEDragDrop when it is dropped, with the dragged files; the
// handler sets the effect (0 none, 1 copy) it allows. A drag the handler refuses
// still raises OLEDragOver as the pointer moves; it cannot be dropped.
#pragma once

#include "Control.h"
#include "ImageList.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform::forms {

class ListView;

enum ListViewConstant { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum OleDropConstant { vbOLEDropNone = 0, vbOLEDropManual = 1 };
enum OleDropEffectConstant { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };
enum OleDragOverConstant { vbEnter = 0, vbLeave = 1, vbOver = 2 };
enum ClipboardConstant { vbCFText = 1, vbCFFiles = 15 };

// What is dragged: the files (full paths) and any text.
struct DataObject {
    QStringList files;
    QString text;
    bool getFormat(int format) const
    {
        return (format == vbCFFiles && !files.isEmpty()) || (format == vbCFText && !text.isEmpty());
    }
};

class ColumnHeader {
public:
    int index() const { return index_; }
    const QString &key() const { return key_; }
    QString text() const { return text_; }
    void setText(const QString &text);
    double width() const { return width_; }
    void setWidth(double twips);

private:
    friend class ColumnHeaders;
    ListView *view_ = nullptr;
    int index_ = 0;
    QString key_;
    QString text_;
    double width_ = 1440;
};

class ColumnHeaders {
public:
    explicit ColumnHeaders(ListView &view) : view_(view) {}
    // Width -1 takes the default width.
    ColumnHeader &add(int index = -1, const QString &key = {}, const QString &text = {}, double width = -1);
    int count() const { return int(columns_.size()); }
    ColumnHeader &item(int index) const;
    ColumnHeader &item(const QString &key) const;
    void clear();

private:
    void show();

    ListView &view_;
    std::vector<std::unique_ptr<ColumnHeader>> columns_;
};

class ListItem {
public:
    int index() const { return index_; }
    const QString &key() const { return key_; }
    QString text() const { return text_; }
    void setText(const QString &text);
    // Sub-items 1 to the number of columns - 1; 380 outside.
    QString subItem(int index) const;
    void setSubItem(int index, const QString &text);
    QString icon() const { return icon_; }
    void setIcon(const QString &key);
    QString smallIcon() const { return smallIcon_; }
    void setSmallIcon(const QString &key);
    bool selected() const;
    void setSelected(bool on);
    QString tag() const { return tag_; }
    void setTag(const QString &tag) { tag_ = tag; }
    void ensureVisible();

private:
    friend class ListItems;
    friend class ListView;
    void showIcon();

    ListView *view_ = nullptr;
    QTreeWidgetItem *row_ = nullptr;
    int index_ = 0;
    QString key_;
    QString text_;
    QStringList subItems_;
    QString icon_;
    QString smallIcon_;
    QString tag_;
};

class ListItems {
public:
    explicit ListItems(ListView &view) : view_(view) {}
    ListItem &add(int index = -1, const QString &key = {}, const QString &text = {}, const QString &icon = {},
                  const QString &smallIcon = {});
    void remove(int index);
    void remove(const QString &key);
    void clear();
    int count() const { return int(items_.size()); }
    ListItem &item(int index) const;
    ListItem &item(const QString &key) const;
    ListItem *find(const QString &key) const;
    ListItem *of(const QTreeWidgetItem *row) const;

private:
    friend class ListView;
    // Rows from `from` (0-based) on get their index again.
    void renumber(size_t from);
    // The key as the index holds it: folded when keys ignore letter case.
    QString indexKey(const QString &key) const;
    void reindex();

    ListView &view_;
    std::vector<std::unique_ptr<ListItem>> items_;
    QHash<QString, ListItem *> byKey_;
};

class ListView : public Control {
public:
    ListView();

    ColumnHeaders &columnHeaders() { return columns_; }
    ListItems &listItems() { return items_; }
    const ListItems &listItems() const { return items_; }

    int view() const { return view_; }
    void setView(int view);
    ImageList *icons() const { return icons_; }
    void setIcons(ImageList *list);
    ImageList *smallIcons() const { return smallIcons_; }
    void setSmallIcons(ImageList *list);

    ListItem *selectedItem() const;
    void setSelectedItem(ListItem *item);
    // The row at a point of the view (twips), or null.
    ListItem *hitTest(double x, double y) const;
    ListItem *dropHighlight() const { return dropHighlight_; }
    void setDropHighlight(ListItem *item);
    bool fullRowSelect() const { return fullRowSelect_; }
    void setFullRowSelect(bool on);
    bool hideSelection() const { return hideSelection_; }
    void setHideSelection(bool on) { hideSelection_ = on; }
    int oleDropMode() const { return oleDropMode_; }
    void setOleDropMode(int mode);
    // How row keys compare; columns always ignore letter case.
    Qt::CaseSensitivity keyCase() const { return keyCase_; }
    void setKeyCase(Qt::CaseSensitivity sensitivity);

    std::function<void(ListItem &item)> onItemClick;
    std::function<void(ColumnHeader &column)> onColumnClick;
    std::function<void(DataObject &data, int &effect, int button, int shift, double x, double y, int state)>
        onOLEDragOver;
    std::function<void(DataObject &data, int &effect, int button, int shift, double x, double y)> onOLEDragDrop;

    QTreeWidget *tree() const { return tree_; }

protected:
    bool widgetEvent(QEvent *event) override;

private:
    friend class ListItem;
    friend class ListItems;
    friend class ColumnHeaders;
    void forgetRow(ListItem *item);
    bool dragEvent(QEvent *event);

    QTreeWidget *tree_;
    ColumnHeaders columns_{*this};
    ListItems items_{*this};
    int view_ = lvwIcon;
    ImageList *icons_ = nullptr;
    ImageList *smallIcons_ = nullptr;
    ListItem *dropHighlight_ = nullptr;
    bool fullRowSelect_ = false;
    bool hideSelection_ = true;
    int oleDropMode_ = vbOLEDropNone;
    Qt::CaseSensitivity keyCase_ = Qt::CaseInsensitive;
};

} // namespace platform::forms
