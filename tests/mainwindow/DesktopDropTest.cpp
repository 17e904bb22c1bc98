// Drops from another program through the X server: Dunmarel's list page shows on
// a private display with a window manager (tools/on-virtual-display.sh), another program
// drags files or a text (mainwindow_drag_source, in the environment as
// DRAG_SOURCE) and xdotool moves the pointer from one window to the other as a
// user would.
#include "WriteScenarioFixture.h"

#include "mainwindow/FrmMain.h"

#include "common/Dec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTreeWidget>

using namespace mainwindow;
namespace Dec = common::Dec;

namespace {

class DesktopDrops : public WriteScenarioFixture {
protected:
    DesktopDrops() : WriteScenarioFixture(dunmarel())
    {
        writeFile(QStringLiteral("folder/Photos/old.jpg"), QByteArray(100, 'o'));
        writeFile(QStringLiteral("folder/notes.txt"), QByteArray(50, 'n'));
        writeFile(QStringLiteral("x/a.jpg"), QByteArray(1000, 'a'));
        make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R"));
        startWith({scratch(QStringLiteral("folder"))});
        // The list page in view over the tab pages, as "Explorer les Fichiers" shows it.
        window->BurnDataContainer1(1).setTop(PageInView);
        settle(200);
    }

    // Lets the window work for `ms` milliseconds of real time.
    static void settle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QStringList texts() const
    {
        QStringList all;
        for (int i = 1; i <= window->ListFile->listItems().count(); ++i)
            all << window->ListFile->listItems().item(i).text();
        return all;
    }

    // The screen point of the middle of row `index` (1-based) of the list.
    QPoint rowOnScreen(int index) const
    {
        QTreeWidget *tree = window->ListFile->tree();
        return tree->viewport()->mapToGlobal(tree->visualItemRect(tree->topLevelItem(index - 1)).center());
    }

    // Drags what the source program offers onto `target`; the action it reports.
    int dragOnto(const QStringList &sourceArguments, QPoint target)
    {
        QProcess source;
        source.start(QString::fromLocal8Bit(qgetenv("DRAG_SOURCE")), sourceArguments);
        EXPECT_TRUE(source.waitForStarted(10000));
        QByteArray line;
        QElapsedTimer waited;
        waited.start();
        while (!line.contains('\n') && waited.elapsed() < 10000) {
            source.waitForReadyRead(50);
            line += source.readAll();
            QApplication::processEvents();
        }
        const QList<QByteArray> ready = line.trimmed().split(' ');
        EXPECT_EQ(ready.value(0), QByteArray("ready"));
        const int x = ready.value(1).toInt(), y = ready.value(2).toInt();

        QProcess pointer;
        const auto at = [](int value) { return QString::number(value); };
        pointer.start(QStringLiteral("xdotool"),
                      {"mousemove", at(x), at(y), "mousedown", "1", "mousemove", at(x + 15), at(y + 15), "sleep", "0.2",
                       "mousemove", at(x + 40), at(y + 30), "sleep", "0.2", "mousemove", at(target.x() - 5),
                       at(target.y()), "sleep", "0.3", "mousemove", at(target.x()), at(target.y()), "sleep", "0.3",
                       "mouseup", "1"});
        EXPECT_TRUE(pointer.waitForStarted(10000));
        waited.restart();
        while ((pointer.state() != QProcess::NotRunning || !line.contains("dropped")) && waited.elapsed() < 20000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            line += source.readAll();
        }
        // The dropped data comes from the source through the X server after the drop.
        const QStringList before = texts();
        waited.restart();
        while (texts() == before && waited.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        source.terminate();
        source.waitForFinished(5000);
        EXPECT_EQ(pointer.exitCode(), 0);
        const qsizetype dropped = line.indexOf("dropped ");
        EXPECT_GE(dropped, 0) << line.constData();
        return dropped < 0 ? -1 : line.mid(dropped + 8, 1).toInt();
    }
};

} // namespace

TEST_F(DesktopDrops, FilesDraggedFromAnotherProgramLandInTheFolderRowUnderThePointer)
{
    ASSERT_EQ(texts(), (QStringList{"Photos/", "notes.txt"}));
    EXPECT_EQ(dragOnto({scratch(QStringLiteral("x/a.jpg"))}, rowOnScreen(1)), 1);
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "Photos/a.jpg"}));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1150);
    EXPECT_EQ(window->ListFile->dropHighlight(), nullptr);
}

TEST_F(DesktopDrops, ATextDraggedFromAnotherProgramIsRefused)
{
    EXPECT_EQ(dragOnto({QStringLiteral("--text"), scratch(QStringLiteral("x/a.jpg"))}, rowOnScreen(1)), 0);
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt"}));
    EXPECT_EQ(window->ListFile->dropHighlight(), nullptr); // the drag left the list
}
