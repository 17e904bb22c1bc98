// Files and folders dropped onto the list of items from the desktop's file
// manager: the drag events carry a text/uri-list as the file manager sends it and
// reach the list's view as they would from the display.
#include "WriteScenarioFixture.h"
#include "tests/shell/ShellLinkFiles.h"

#include "mainwindow/FrmMain.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

using namespace mainwindow;
namespace Dec = common::Dec;
namespace forms = platform::forms;
namespace rt = platform::runtime;

namespace {

class Drops : public WriteScenarioFixture {
protected:
    Drops() : WriteScenarioFixture(dunmarel())
    {
        writeFile(QStringLiteral("folder/Photos/old.jpg"), QByteArray(100, 'o'));
        writeFile(QStringLiteral("folder/notes.txt"), QByteArray(50, 'n'));
        writeFile(QStringLiteral("x/a.jpg"), QByteArray(1000, 'a'));
        writeFile(QStringLiteral("x/b.txt"), QByteArray(20, 'b'));
        writeFile(QStringLiteral("x/.hidden"), QByteArray(7, 'h'));
        writeFile(QStringLiteral("Data/Music/one.ogg"), QByteArray(300, '1'));
        writeFile(QStringLiteral("Data/Music/deep/two.ogg"), QByteArray(400, '2'));
        make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R"));
        startWith({scratch(QStringLiteral("folder"))});
        EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt"}));
        EXPECT_EQ(Dec::SpaceUsedOnMedia, 150);
    }

    QStringList texts() const
    {
        QStringList all;
        for (int i = 1; i <= window->ListFile->listItems().count(); ++i)
            all << window->ListFile->listItems().item(i).text();
        return all;
    }
    // Row `text` as "origin|iso|bytes|type".
    QString row(const QString &text) const
    {
        const forms::ListItem &r = window->ListFile->listItems().item(text);
        return r.subItem(3) + QLatin1Char('|') + r.subItem(4) + QLatin1Char('|') + r.subItem(5) + QLatin1Char('|') +
               r.subItem(2);
    }

    QTreeWidget *tree() const { return window->ListFile->tree(); }
    // The middle of row `index` (1-based) in the view's viewport; below the last row for 0.
    QPoint pointAt(int index) const
    {
        if (index == 0) {
            const QRect last = tree()->visualItemRect(tree()->topLevelItem(tree()->topLevelItemCount() - 1));
            return QPoint(last.center().x(), last.bottom() + 40);
        }
        return tree()->visualItemRect(tree()->topLevelItem(index - 1)).center();
    }

    static QMimeData *filesData(const QStringList &paths)
    {
        auto *mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        mime->setUrls(urls);
        return mime;
    }

    // Drags `mime` in over the list, moves it to `at` and drops it there when `drop`;
    // whether the last move accepted it.
    bool drag(QMimeData *mime, QPoint at, bool drop = true)
    {
        const std::unique_ptr<QMimeData> owned(mime);
        QWidget *viewport = tree()->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &over);
        highlighted = window->ListFile->dropHighlight();
        target = window->DropTargetFolder;
        if (drop) {
            QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &dropped);
        }
        return over.isAccepted() && over.dropAction() == Qt::CopyAction;
    }
    bool dropFiles(const QStringList &paths, int onRow) { return drag(filesData(paths), pointAt(onRow)); }

    forms::ListItem *highlighted = nullptr;
    QString target;
};

} // namespace

TEST_F(Drops, AFileDroppedOnAFolderRowGoesInsideIt)
{
    const QString a = scratch(QStringLiteral("x/a.jpg"));
    EXPECT_TRUE(dropFiles({a}, 1));
    EXPECT_EQ(highlighted, &window->ListFile->listItems().item(1));
    EXPECT_EQ(target, QStringLiteral("Photos/"));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "Photos/a.jpg"}));
    EXPECT_EQ(row(QStringLiteral("Photos/a.jpg")), a + QStringLiteral("|Photos/a.jpg|1000|Fichier"));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1150);
    EXPECT_EQ(window->Label11->caption(), common::SizeText(1150.0));
    EXPECT_EQ(window->ListFile->dropHighlight(), nullptr); // cleared by the drop
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(Drops, OnAFileRowOrBelowTheRowsItemsGoToTheRoot)
{
    EXPECT_TRUE(dropFiles({scratch(QStringLiteral("x/a.jpg"))}, 2));
    EXPECT_EQ(target, QString());
    EXPECT_TRUE(dropFiles({scratch(QStringLiteral("x/b.txt"))}, 0));
    EXPECT_EQ(highlighted, nullptr);
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "a.jpg", "b.txt"}));
    EXPECT_EQ(row(QStringLiteral("a.jpg")), scratch(QStringLiteral("x/a.jpg")) + QStringLiteral("|a.jpg|1000|Fichier"));
}

TEST_F(Drops, AFolderDroppedOnAFolderRowCountsItsWholeSize)
{
    const QString music = scratch(QStringLiteral("Data/Music"));
    EXPECT_TRUE(dropFiles({music}, 1));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "Photos/Music/"}));
    EXPECT_EQ(row(QStringLiteral("Photos/Music/")), music + QStringLiteral("/|Photos/Music/|700|Dossier"));
    EXPECT_EQ(window->ListFile->listItems().item(3).icon(), QStringLiteral("FD"));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 850);
}

TEST_F(Drops, AShortcutOfEachKindAddsWhatItLeadsTo)
{
    const QString a = scratch(QStringLiteral("x/a.jpg")), music = scratch(QStringLiteral("Data/Music"));
    QDir().mkpath(scratch(QStringLiteral("links")));
    ASSERT_TRUE(QFile::link(a, scratch(QStringLiteral("links/photo"))));
    const QString desktop = writeFile(QStringLiteral("links/Musique.desktop"),
                                      "[Desktop Entry]\nType=Link\nName=Musique\nURL=" + QUrl::fromLocalFile(music).toEncoded() + "\n");
    const QString lnk = writeFile(QStringLiteral("links/notes.lnk"),
                                  shelltest::windowsShortcut({.localBasePath = QStringLiteral("C:\\Users\\u\\x\\b.txt"),
                                                              .relativePath = QStringLiteral("..\\x\\b.txt")}));
    EXPECT_TRUE(dropFiles({scratch(QStringLiteral("links/photo")), desktop, lnk}, 0));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "a.jpg", "Music/", "b.txt"}));
    EXPECT_EQ(row(QStringLiteral("a.jpg")), QFileInfo(a).canonicalFilePath() + QStringLiteral("|a.jpg|1000|Fichier"));
    EXPECT_EQ(row(QStringLiteral("Music/")), music + QStringLiteral("/|Music/|700|Dossier"));
    EXPECT_EQ(row(QStringLiteral("b.txt")), scratch(QStringLiteral("x/b.txt")) + QStringLiteral("|b.txt|20|Fichier"));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 150 + 1000 + 700 + 20);
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(Drops, ADuplicateAddsNothingAndChangesNoRow)
{
    const QString b = scratch(QStringLiteral("x/b.txt"));
    writeFile(QStringLiteral("y/b.txt"), QByteArray(999, 'y'));
    // Twice in one drop, with another entry between them, and once more from elsewhere.
    EXPECT_TRUE(dropFiles({b, scratch(QStringLiteral("x/a.jpg")), b, scratch(QStringLiteral("y/b.txt"))}, 0));
    EXPECT_TRUE(dropFiles({scratch(QStringLiteral("x/a.jpg"))}, 0));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "b.txt", "a.jpg"}));
    EXPECT_EQ(row(QStringLiteral("b.txt")), b + QStringLiteral("|b.txt|20|Fichier"));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 150 + 20 + 1000);
    // Another letter case is another name, as on disk.
    writeFile(QStringLiteral("y/B.TXT"), QByteArray(5, 'B'));
    EXPECT_TRUE(dropFiles({scratch(QStringLiteral("y/B.TXT"))}, 0));
    EXPECT_EQ(texts().last(), QStringLiteral("B.TXT"));
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(Drops, VanishedHiddenAndStrangeEntriesAreSkippedWithoutAWord)
{
    ASSERT_TRUE(QFile::link(scratch(QStringLiteral("x/gone")), scratch(QStringLiteral("x/dangling"))));
    EXPECT_TRUE(dropFiles({scratch(QStringLiteral("x/b.txt")), scratch(QStringLiteral("x/vanished.txt")),
                           scratch(QStringLiteral("x/.hidden")), scratch(QStringLiteral("x/dangling")), QStringLiteral("/dev/null"),
                           scratch(QStringLiteral("x/a.jpg"))},
                          0));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "b.txt", "a.jpg"}));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1170);
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(Drops, AFailureStopsTheDropWithItsNumberAndDescription)
{
    const QString damaged = writeFile(QStringLiteral("x/damaged.lnk"), "not a shortcut at all");
    responder.answerMessage(rt::vbOK, QStringLiteral("321 - "));
    EXPECT_TRUE(dropFiles({scratch(QStringLiteral("x/b.txt")), damaged, scratch(QStringLiteral("x/a.jpg"))}, 0));
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].prompt,
              QStringLiteral("321 - Le raccourci « ") + damaged + QStringLiteral(" » est illisible ou endommagé."));
    EXPECT_EQ(responder.messages()[0].style, rt::vbOKOnly);
    EXPECT_EQ(responder.messages()[0].title, QStringLiteral("Dunmarel"));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "b.txt"})); // the entries after it are not added
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 170);
}

TEST_F(Drops, DraggedTextIsRefusedWhileTheRowUnderThePointerIsHighlighted)
{
    auto *text = new QMimeData;
    text->setText(scratch(QStringLiteral("x/a.jpg")));
    EXPECT_FALSE(drag(text, pointAt(1)));
    EXPECT_EQ(highlighted, &window->ListFile->listItems().item(1));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt"}));
    EXPECT_EQ(window->ListFile->dropHighlight(), nullptr);
    // Links of another computer are no files of this one.
    auto *remote = new QMimeData;
    remote->setUrls({QUrl(QStringLiteral("https://example.org/a.jpg"))});
    EXPECT_FALSE(drag(remote, pointAt(0)));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt"}));
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(Drops, WhileAnOperationRunsTheListRefusesDrops)
{
    // The detection asks for a disc: the drop comes while it waits for the answer.
    bool accepted = true;
    responder.answerMessage(rt::vbOK, QStringLiteral("Merci de mettre"),
                            [&] { accepted = dropFiles({scratch(QStringLiteral("x/a.jpg"))}, 0); });
    window->QorvKnob2(3).click();
    EXPECT_FALSE(accepted);
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt"}));
    // Afterwards it takes them again.
    EXPECT_TRUE(dropFiles({scratch(QStringLiteral("x/a.jpg"))}, 0));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "a.jpg"}));
}

TEST_F(Drops, TheSystemsRootFolderHasNoNameAndIsSkipped)
{
    forms::DataObject root;
    root.files = QStringList{QStringLiteral("/"), scratch(QStringLiteral("x/b.txt"))};
    EXPECT_TRUE(window->AddDroppedItems(&root));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt", "b.txt"}));
}

TEST_F(Drops, AnEmptyDataObjectIsHandled)
{
    EXPECT_TRUE(window->AddDroppedItems(nullptr));
    EXPECT_EQ(texts(), (QStringList{"Photos/", "notes.txt"}));
}
