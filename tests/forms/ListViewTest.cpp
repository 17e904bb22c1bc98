#include "platform/forms/Form.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/ListView.h"

#include "platform/runtime/Error.h"

#include "tests/forms/ErrorNumber.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>
#include <QtTest/QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

Picture square(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return Picture(pixmap);
}

class ListViewTest : public testsupport::TestEnvironment {
protected:
    ListViewTest()
    {
        images.listImages().add(QStringLiteral("FD"), square(Qt::yellow));
        list.setIcons(&images);
        list.setSmallIcons(&images);
        const struct {
            const char *key, *caption;
            double width;
        } columns[] = {{"NAME", "Nom", 5800}, {"SIZE", "Taille", -1}, {"TYPE", "Type", -1},
                       {"ORIGIN", "Origine", -1}, {"ISO", "Chemin ISO", -1}, {"SizeByte", "Taille en octets", 0}};
        for (const auto &column : columns)
            list.columnHeaders().add(-1, QString::fromUtf8(column.key), QString::fromUtf8(column.caption), column.width);
        list.setView(lvwReport);
    }

    ListItem &addFolder(const QString &text)
    {
        ListItem &row = list.listItems().add(-1, text, text, QStringLiteral("FD"), QStringLiteral("FD"));
        row.setSubItem(2, QStringLiteral("Dossier"));
        row.setSubItem(4, text);
        return row;
    }


    Form form;
    ImageList &images = form.add<ImageList>(QStringLiteral("ImageList1"));
    ListView &list = form.add<ListView>(QStringLiteral("ListFile"));
};

} // namespace

TEST_F(ListViewTest, ColumnsKeepTheirKeysCaptionsAndWidths)
{
    EXPECT_EQ(list.columnHeaders().count(), 6);
    EXPECT_EQ(list.columnHeaders().item(QStringLiteral("sizebyte")).index(), 6);
    EXPECT_EQ(list.columnHeaders().item(1).text(), QStringLiteral("Nom"));
    EXPECT_EQ(list.columnHeaders().item(2).width(), 1440);
    QHeaderView *header = list.tree()->header();
    EXPECT_EQ(header->sectionSize(0), 387); // 5800 twips
    EXPECT_EQ(header->sectionSize(5), 0);   // the hidden byte count
    EXPECT_FALSE(list.tree()->isHeaderHidden());
    EXPECT_EQ(testsupport::errorNumberOf([&] { list.columnHeaders().add(-1, QStringLiteral("Name")); }), 35602);
}

TEST_F(ListViewTest, RowKeysAreUniqueIgnoringLetterCase)
{
    addFolder(QStringLiteral("Photos\\"));
    list.listItems().add(-1, QStringLiteral("A.TXT"), QStringLiteral("A.TXT"));
    EXPECT_EQ(testsupport::errorNumberOf([&] { list.listItems().add(-1, QStringLiteral("a.txt"), QStringLiteral("a.txt")); }), 35602);
    EXPECT_EQ(testsupport::errorNumberOf([&] { addFolder(QStringLiteral("PHOTOS\\")); }), 35602);
    EXPECT_EQ(list.listItems().count(), 2); // a refused row leaves nothing behind
    EXPECT_EQ(list.tree()->topLevelItemCount(), 2);
    EXPECT_EQ(list.listItems().item(QStringLiteral("photos\\")).index(), 1);
    // Rows without key do not clash.
    list.listItems().add(-1, {}, QStringLiteral("x"));
    list.listItems().add(-1, {}, QStringLiteral("y"));
    EXPECT_EQ(list.listItems().count(), 4);
    EXPECT_EQ(list.listItems().find(QString()), nullptr);
}

TEST_F(ListViewTest, RowKeysCanBeAskedToMatchLetterCase)
{
    list.setKeyCase(Qt::CaseSensitive);
    list.listItems().add(-1, QStringLiteral("A.TXT"), QStringLiteral("A.TXT"));
    list.listItems().add(-1, QStringLiteral("a.txt"), QStringLiteral("a.txt"));
    EXPECT_EQ(testsupport::errorNumberOf([&] { list.listItems().add(-1, QStringLiteral("a.txt")); }), 35602);
    EXPECT_EQ(list.listItems().count(), 2);
    EXPECT_EQ(list.listItems().item(QStringLiteral("a.txt")).index(), 2);
    EXPECT_EQ(list.listItems().find(QStringLiteral("A.txt")), nullptr);
}

TEST_F(ListViewTest, AListLongerThanSixteenBitsKeepsItsIndexesAndKeys)
{
    constexpr int Rows = 33000;
    for (int i = 1; i <= Rows; ++i)
        list.listItems().add(-1, QStringLiteral("f%1").arg(i), QStringLiteral("f%1").arg(i));
    list.listItems().add(2, QStringLiteral("second"), QStringLiteral("second"));
    EXPECT_EQ(list.listItems().count(), Rows + 1);
    EXPECT_EQ(list.listItems().item(QStringLiteral("F%1").arg(Rows)).index(), Rows + 1);
    EXPECT_EQ(list.listItems().item(QStringLiteral("f1")).index(), 1);
    list.listItems().remove(1);
    EXPECT_EQ(list.listItems().item(QStringLiteral("second")).index(), 1);
    EXPECT_EQ(list.listItems().find(QStringLiteral("f1")), nullptr);
    EXPECT_EQ(testsupport::errorNumberOf([&] { list.listItems().add(-1, QStringLiteral("F2")); }), 35602);
}

TEST_F(ListViewTest, SubItemsIconsAndRemovalRenumber)
{
    addFolder(QStringLiteral("Photos\\"));
    images.listImages().add(QStringLiteral("F12"), square(Qt::blue));
    ListItem &file = list.listItems().add(-1, QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), QStringLiteral("F12"),
                                          QStringLiteral("F12"));
    file.setSubItem(5, QStringLiteral("1024"));
    addFolder(QStringLiteral("Photos\\New\\"));

    EXPECT_EQ(file.subItem(5), QStringLiteral("1024"));
    EXPECT_EQ(file.subItem(1), QString());
    EXPECT_EQ(list.tree()->topLevelItem(1)->text(5), QStringLiteral("1024"));
    EXPECT_FALSE(list.tree()->topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(testsupport::errorNumberOf([&] { file.subItem(6); }), 380);
    EXPECT_EQ(testsupport::errorNumberOf([&] { file.setSmallIcon(QStringLiteral("F13")); }), 35601);
    EXPECT_EQ(testsupport::errorNumberOf([&] { images.listImages().add(QStringLiteral("fd"), square(Qt::red)); }), 35602);

    list.listItems().remove(1);
    EXPECT_EQ(file.index(), 1);
    EXPECT_EQ(list.listItems().item(2).text(), QStringLiteral("Photos\\New\\"));
    list.listItems().remove(QStringLiteral("A.JPG"));
    EXPECT_EQ(list.listItems().count(), 1);
    EXPECT_EQ(testsupport::errorNumberOf([&] { list.listItems().item(2); }), 35600);
    EXPECT_EQ(testsupport::errorNumberOf([&] { list.listItems().item(QStringLiteral("none")); }), 35601);
}

TEST_F(ListViewTest, SelectionHitTestAndDropHighlight)
{
    list.move(135, 540, 6990, 5010);
    ListItem &first = addFolder(QStringLiteral("Photos\\"));
    ListItem &second = addFolder(QStringLiteral("Musique\\"));
    form.show();
    EXPECT_EQ(list.selectedItem(), nullptr);
    list.setSelectedItem(&second);
    EXPECT_EQ(list.selectedItem(), &second);
    EXPECT_TRUE(second.selected());

    const QRect row = list.tree()->visualItemRect(list.tree()->topLevelItem(0));
    const QPoint inList = list.tree()->viewport()->mapTo(list.tree(), row.center());
    EXPECT_EQ(list.hitTest(toTwipsX(inList.x()), toTwipsY(inList.y())), &first);
    EXPECT_EQ(list.hitTest(toTwipsX(inList.x()), 4900), nullptr);

    int doubleClicks = 0;
    list.onDblClick = [&] { ++doubleClicks; };
    QTest::mouseDClick(list.tree()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(list.selectedItem(), &first);

    list.setDropHighlight(&first);
    EXPECT_EQ(list.dropHighlight(), &first);
    list.listItems().remove(1);
    EXPECT_EQ(list.dropHighlight(), nullptr); // a removed row is no longer highlighted
    form.unload();
}

TEST_F(ListViewTest, DroppedFilesReachTheHandlersWithThePointInTwips)
{
    list.move(135, 540, 6990, 5010);
    addFolder(QStringLiteral("Photos\\"));
    list.setOleDropMode(vbOLEDropManual);
    form.show();
    std::vector<int> states;
    QStringList dropped;
    ListItem *target = nullptr;
    list.onOLEDragOver = [&](DataObject &data, int &effect, int, int, double x, double y, int state) {
        states.push_back(state);
        EXPECT_TRUE(data.getFormat(vbCFFiles) || state == vbLeave);
        target = list.hitTest(x, y);
        effect = vbDropEffectCopy;
    };
    list.onOLEDragDrop = [&](DataObject &data, int &, int, int, double, double) { dropped = data.files; };

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/a.txt")), QUrl::fromLocalFile(QStringLiteral("/home/u/b"))});
    QWidget *viewport = list.tree()->viewport();
    const QPoint onRow = list.tree()->visualItemRect(list.tree()->topLevelItem(0)).center();
    QDragEnterEvent enter(onRow, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent over(onRow, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &over);
    QDropEvent drop(QPointF(onRow), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(states, (std::vector<int>{vbEnter, vbOver}));
    EXPECT_EQ(target, &list.listItems().item(1));
    EXPECT_EQ(dropped, (QStringList{"/home/u/a.txt", "/home/u/b"}));
    form.unload();
}

TEST_F(ListViewTest, ARefusedDragIsFollowedButCannotBeDropped)
{
    list.move(135, 540, 6990, 5010);
    addFolder(QStringLiteral("Photos\\"));
    list.setOleDropMode(vbOLEDropManual);
    form.show();
    std::vector<int> states;
    int drops = 0;
    list.onOLEDragOver = [&](DataObject &data, int &effect, int, int, double, double, int state) {
        states.push_back(state);
        EXPECT_FALSE(data.getFormat(vbCFFiles));
        effect = vbDropEffectNone;
    };
    list.onOLEDragDrop = [&](DataObject &, int &, int, int, double, double) { ++drops; };

    QMimeData mime;
    mime.setText(QStringLiteral("du texte"));
    QWidget *viewport = list.tree()->viewport();
    const QPoint onRow = list.tree()->visualItemRect(list.tree()->topLevelItem(0)).center();
    QDragEnterEvent enter(onRow, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted()); // the moves that follow still reach the handler
    QDragMoveEvent over(onRow, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &over);
    EXPECT_FALSE(over.isAccepted()); // no drop here
    EXPECT_EQ(states, (std::vector<int>{vbEnter, vbOver}));
    form.unload();
}
