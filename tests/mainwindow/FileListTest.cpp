// The rows of the list of items as the list page's buttons, the new-folder
// dialog and the folder intake make them.
#include "ItemsFixture.h"

#include "mainwindow/FrmMakeDir.h"

#include "common/SizeAndPaths.h"

#include "platform/forms/Program.h"
#include "platform/runtime/Dialogs.h"

#include "tests/support/FormLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace itemstest;
using namespace mainwindow;
using common::Dec::SpaceUsedOnMedia;
namespace rt = platform::runtime;
namespace forms = platform::forms;

namespace {

// Drives the new-folder dialog once it shows: picks a parent, types a name, clicks.
void answerMakeDir(QString parent, QString name, bool ok = true)
{
    forms::Program::setModalDriver([=](forms::Form &shown) {
        auto &dialog = dynamic_cast<FrmMakeDir &>(shown);
        for (int i = 0; i < dialog.Combo1->listCount(); ++i)
            if (dialog.Combo1->list(i) == parent)
                dialog.Combo1->setListIndex(i);
        dialog.Text1->setText(name);
        (ok ? dialog.Command2 : dialog.Command1)->click();
    });
}

// Gives the calling process (a single-threaded child) a mount namespace of its
// own, as root or as the root of a new user namespace; false when the system
// allows neither.
bool ownMountNamespace()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0 && ::unshare(CLONE_NEWUSER) != 0)
        return false;
    if (uid != 0) {
        auto write = [](const char *file, const QByteArray &text) {
            const int fd = ::open(file, O_WRONLY);
            const bool done = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            if (fd >= 0)
                ::close(fd);
            return done;
        };
        if (!write("/proc/self/setgroups", "deny") || !write("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !write("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return false;
    }
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

TEST_F(ItemsTest, AFolderChosenInTheBrowserBecomesOneRowWithItsWholeSize)
{
    writeFile(QStringLiteral("Data/Photos/a.jpg"), QByteArray(1500, 'a'));
    writeFile(QStringLiteral("Data/Photos/deep/b.txt"), QByteArray(500, 'b'));
    const QString photos = scratch(QStringLiteral("Data/Photos"));
    responder.answerFileDialog(QStringList{photos});
    list->addFolder();
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(1), QStringLiteral("Photos/|FD|") + common::SizeText(2000.0) + QStringLiteral("|Dossier|") + photos +
                          QStringLiteral("/|Photos/|2000"));
    EXPECT_EQ(SpaceUsedOnMedia, 2000);
    EXPECT_EQ(responder.fileDialogs().at(0).title, QStringLiteral("Sélectionner le répertoire à graver..."));

    // The same name again, from elsewhere: refused with a message, nothing counted.
    writeFile(QStringLiteral("Other/Photos/c.txt"), "c");
    responder.answerFileDialog(QStringList{scratch(QStringLiteral("Other/Photos"))});
    responder.answerMessage(rt::vbOK, QStringLiteral("Photos/"));
    list->addFolder();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(SpaceUsedOnMedia, 2000);

    // In other letter case it is another name, as on disk: a row of its own.
    writeFile(QStringLiteral("Other/PHOTOS/d.txt"), "dd");
    responder.answerFileDialog(QStringList{scratch(QStringLiteral("Other/PHOTOS"))});
    list->addFolder();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(SpaceUsedOnMedia, 2002);
    ListFile.listItems().remove(2);
    SpaceUsedOnMedia = 2000;

    // A folder that vanished before it was measured: a message, no row, no size.
    responder.answerFileDialog(QStringList{scratch(QStringLiteral("Gone"))});
    responder.answerMessage(rt::vbOK, QStringLiteral("Gone"));
    list->addFolder();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(SpaceUsedOnMedia, 2000);

    // Cancelled browser: nothing at all.
    responder.answerFileDialog(std::nullopt);
    list->addFolder();
    EXPECT_EQ(rows(), 1);
}

TEST_F(ItemsTest, ADriveRootIsAskedAboutFirst)
{
    responder.answerFileDialog(QStringList{QStringLiteral("/")});
    responder.answerMessage(rt::vbNo, QStringLiteral("totalité du disque ' / ' ?"));
    list->addFolder();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(responder.messages().at(0).style, rt::vbYesNo | rt::vbQuestion);
    EXPECT_EQ(responder.messages().at(0).title, QStringLiteral("Graver ??..."));
}

TEST_F(ItemsTest, FilesChosenTogetherComeInTheirOrderWithSharedIconsAndDuplicatesSkipped)
{
    writeFile(QStringLiteral("in/b.txt"), "bb");
    writeFile(QStringLiteral("in/a.jpg"), "aaa");
    writeFile(QStringLiteral("in/empty.txt"), "");
    writeFile(QStringLiteral("other/A.JPG"), "x");
    const QString in = scratch(QStringLiteral("in"));
    responder.answerFileDialog(QStringList{in + QStringLiteral("/b.txt"), in + QStringLiteral("/a.jpg"), in + QStringLiteral("/empty.txt")});
    list->addFiles(CommonDialog1);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(1), QStringLiteral("b.txt|F3|") + common::SizeText(2.0) + QStringLiteral("|Fichier|") + in + QStringLiteral("/b.txt|b.txt|2"));
    EXPECT_EQ(row(2), QStringLiteral("a.jpg|F5|") + common::SizeText(3.0) + QStringLiteral("|Fichier|") + in + QStringLiteral("/a.jpg|a.jpg|3"));
    EXPECT_EQ(row(3), QStringLiteral("empty.txt|F3|") + common::SizeText(0.0) + QStringLiteral("|Fichier|") + in + QStringLiteral("/empty.txt|empty.txt|"));
    EXPECT_EQ(ImageList1.listImages().count(), 3) << "FD, F3 and F5";
    EXPECT_EQ(SpaceUsedOnMedia, 5);
    const rt::FileDialogRequest &asked = responder.fileDialogs().at(0);
    EXPECT_EQ(asked.kind, rt::FileDialogRequest::Kind::OpenFiles);
    EXPECT_EQ(asked.title, QStringLiteral("Ajouter des fichiers..."));
    EXPECT_EQ(asked.filter, QStringLiteral("All Files(*.*)|*.*"));

    // b.txt again is skipped; A.JPG is another name than a.jpg and comes, as does the new one after it.
    writeFile(QStringLiteral("other/c.txt"), "cccc");
    writeFile(QStringLiteral("other/b.txt"), "again");
    const QString other = scratch(QStringLiteral("other"));
    responder.answerFileDialog(QStringList{other + QStringLiteral("/b.txt"), other + QStringLiteral("/A.JPG"),
                                           other + QStringLiteral("/c.txt")});
    list->addFiles(CommonDialog1);
    ASSERT_EQ(rows(), 5);
    EXPECT_EQ(ListFile.listItems().item(4).text(), QStringLiteral("A.JPG"));
    EXPECT_EQ(ListFile.listItems().item(5).text(), QStringLiteral("c.txt"));
    EXPECT_EQ(SpaceUsedOnMedia, 10);

    // A file that vanished: the choice stops there, the list and the space agree.
    responder.answerFileDialog(QStringList{other + QStringLiteral("/gone.txt")});
    list->addFiles(CommonDialog1);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(SpaceUsedOnMedia, 10);
}

TEST_F(ItemsTest, RemovingARowAsksAndTakesItsBytesAwayLeavingTheRowsInsideIt)
{
    writeFile(QStringLiteral("Photos/a.jpg"), QByteArray(10, 'a'));
    writeFile(QStringLiteral("b.txt"), "");
    ASSERT_TRUE(list->addFolderFromDisk(scratch(QStringLiteral("Photos"))));
    ASSERT_TRUE(list->addFolderInImage(QStringLiteral("Photos/New/")));
    ASSERT_TRUE(list->addFileFromDisk(scratch(QStringLiteral("b.txt"))));
    EXPECT_EQ(SpaceUsedOnMedia, 10);

    list->removeSelected(); // nothing selected: no question
    EXPECT_EQ(rows(), 3);

    ListFile.listItems().item(1).setSelected(true);
    responder.answerMessage(rt::vbNo);
    list->removeSelected();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(responder.messages().back().prompt,
              QStringLiteral("Êtes-vous sur de vouloir supprimer le fichier suivant de la liste ? \r\nPhotos/"));
    EXPECT_EQ(responder.messages().back().title, QStringLiteral("Suppression..."));

    ListFile.listItems().item(1).setSelected(true);
    responder.answerMessage(rt::vbYes);
    list->removeSelected();
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(ListFile.listItems().item(1).text(), QStringLiteral("Photos/New/"));
    EXPECT_EQ(SpaceUsedOnMedia, 0);

    ListFile.listItems().item(2).setSelected(true);
    responder.answerMessage(rt::vbYes);
    list->removeSelected(); // 0 bytes: "" subtracts nothing
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(SpaceUsedOnMedia, 0);
}

TEST_F(ItemsTest, AFolderCreatedInTheImageGoesUnderTheChosenFolderRow)
{
    answerMakeDir(FrmMakeDir::RootEntry, QStringLiteral("Photos"));
    list->createFolder(window);
    answerMakeDir(QStringLiteral("Photos/"), QStringLiteral("New  "));
    list->createFolder(window);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(row(1), QStringLiteral("Photos/|FD|-|Dossier||Photos/|"));
    EXPECT_EQ(row(2), QStringLiteral("Photos/New/|FD|-|Dossier||Photos/New/|"));
    EXPECT_EQ(spaceCalls, 0);

    // The same folder again: refused with a message; "photos" is another name.
    answerMakeDir(FrmMakeDir::RootEntry, QStringLiteral("Photos"));
    responder.answerMessage(rt::vbOK, QStringLiteral("Photos/"));
    list->createFolder(window);
    EXPECT_EQ(rows(), 2);
    answerMakeDir(FrmMakeDir::RootEntry, QStringLiteral("photos"));
    list->createFolder(window);
    EXPECT_EQ(rows(), 3);

    // Cancelled: nothing.
    answerMakeDir(FrmMakeDir::RootEntry, QStringLiteral("x"), false);
    list->createFolder(window);
    EXPECT_EQ(rows(), 3);
}

TEST_F(ItemsTest, TheNewFolderDialogOffersTheFolderRowsAndRefusesABlankName)
{
    writeFile(QStringLiteral("f.txt"), "f");
    list->addFolderInImage(QStringLiteral("Photos/"));
    list->addFileFromDisk(scratch(QStringLiteral("f.txt")));
    list->addFolderInImage(QStringLiteral("Photos/New/"));
    int beeps = 0;
    rt::setBeepHook([&] { ++beeps; });
    QStringList offered;
    forms::Program::setModalDriver([&](forms::Form &shown) {
        auto &dialog = dynamic_cast<FrmMakeDir &>(shown);
        for (int i = 0; i < dialog.Combo1->listCount(); ++i)
            offered << dialog.Combo1->list(i);
        EXPECT_EQ(dialog.Combo1->listIndex(), 0);
        for (const QString &blank : {QString(), QStringLiteral("   ")}) {
            dialog.Text1->setText(blank);
            dialog.Command2->click();
            EXPECT_TRUE(dialog.loaded()) << "a blank name keeps the dialog open";
        }
        dialog.Combo1->setListIndex(2);
        dialog.Text1->setText(QStringLiteral("x"));
        dialog.Command2->click();
    });
    {
        FrmMakeDir dialog(ListFile);
        dialog.show(forms::vbModal, &window);
    }
    rt::setBeepHook({});
    EXPECT_EQ(offered, (QStringList{FrmMakeDir::RootEntry, QStringLiteral("Photos/"), QStringLiteral("Photos/New/")}));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(common::Dec::NewFolderName, QStringLiteral("Photos/New/x/"));
}

TEST_F(ItemsTest, NamesThatCannotBeFoldersAreRefusedAndTheDialogStaysOpen)
{
    struct Case {
        QString name, message;
    };
    const QList<Case> refused{
        {QStringLiteral(".."), QStringLiteral("« .. » ne peut pas être le nom d'un répertoire.")},
        {QStringLiteral(".  "), QStringLiteral("« . » ne peut pas être le nom d'un répertoire.")},
        {QStringLiteral("a/b"), QStringLiteral("Le nom d'un répertoire ne peut pas contenir « / ».")},
        {QStringLiteral("/"), QStringLiteral("Le nom d'un répertoire ne peut pas contenir « / ».")},
    };
    for (const Case &c : refused)
        responder.answerMessage(rt::vbOK, c.message);
    forms::Program::setModalDriver([&](forms::Form &shown) {
        auto &dialog = dynamic_cast<FrmMakeDir &>(shown);
        for (const Case &c : refused) {
            dialog.Text1->setText(c.name);
            dialog.Command2->click();
            EXPECT_TRUE(dialog.loaded()) << c.name.toStdString();
            EXPECT_EQ(dialog.Text1->selLength(), c.name.size()) << "the name is selected for retyping";
            EXPECT_EQ(common::Dec::NewFolderName, QString());
        }
        // Names that only look alike are folders like any other.
        dialog.Text1->setText(QStringLiteral("...\\ .a"));
        dialog.Command2->click();
    });
    {
        FrmMakeDir dialog(ListFile);
        dialog.show(forms::vbModal, &window);
    }
    ASSERT_EQ(responder.messages().size(), size_t(refused.size()));
    EXPECT_TRUE(responder.unexpected().isEmpty()) << responder.unexpected().join(u'\n').toStdString();
    EXPECT_EQ(responder.messages().front().style, rt::vbExclamation);
    EXPECT_EQ(common::Dec::NewFolderName, QStringLiteral("...\\ .a/"));
}

TEST_F(ItemsTest, TheNewFolderDialogHoldsItsControlsAndOnlyACloseBox)
{
    bool seen = false;
    forms::Program::setModalDriver([&](forms::Form &shown) {
        seen = true;
        EXPECT_EQ(shown.scaleWidth(), 6900);
        EXPECT_EQ(shown.scaleHeight(), 2490);
        EXPECT_EQ(testsupport::controlsOutside(shown), QStringList());
        EXPECT_TRUE(shown.controlBox());
        EXPECT_FALSE(shown.minButton());
        EXPECT_FALSE(shown.maxButton());
        const Qt::WindowFlags flags = shown.widget()->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The close box answers like "Annuler".
        dynamic_cast<FrmMakeDir &>(shown).Text1->setText(QStringLiteral("x"));
        shown.widget()->close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown.loaded());
    });
    {
        FrmMakeDir dialog(ListFile);
        dialog.show(forms::vbModal, &window);
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(common::Dec::NewFolderName, QString());
}

TEST_F(ItemsTest, PathHelpersOfTheList)
{
    EXPECT_EQ(getFileNameOutofFilePath(QStringLiteral("/a/b.txt"), 0), QStringLiteral("/a/"));
    EXPECT_EQ(getFileNameOutofFilePath(QStringLiteral("/a/b.txt"), 1), QStringLiteral("b.txt"));
    EXPECT_EQ(getFileNameOutofFilePath(QStringLiteral("b.txt"), 0), QString());
    EXPECT_EQ(getFileNameOutofFilePath(QStringLiteral("b.txt"), 1), QString());
    EXPECT_EQ(getFileNameOutofFilePath(QStringLiteral("  "), 1), QString());
    EXPECT_EQ(getFileNameOutofFilePath(QStringLiteral("/a/b"), 2), QString());
    EXPECT_EQ(Fixp(QStringLiteral("/a"), 1), QStringLiteral("/a/"));
    EXPECT_EQ(Fixp(QStringLiteral("/a/"), 1), QStringLiteral("/a/"));
    EXPECT_EQ(Fixp(QStringLiteral("/a/"), 0), QStringLiteral("/a"));
    EXPECT_EQ(Fixp(QStringLiteral("/a"), 0), QStringLiteral("/a"));
    EXPECT_FALSE(lstViewVBVal(ListFile, QStringLiteral("x")));
    list->addFolderInImage(QStringLiteral("Photos/"));
    EXPECT_TRUE(lstViewVBVal(ListFile, QStringLiteral("Photos/")));
    EXPECT_FALSE(lstViewVBVal(ListFile, QStringLiteral("PHOTOS/"))) << "names differ by letter case on disk";
    EXPECT_FALSE(lstViewVBVal(ListFile, QStringLiteral("Photos")));
}

// --- the folder intake ------------------------------------------------------

TEST_F(ItemsTest, TheFolderIntakeListsTheVisibleEntriesAtTheRoot)
{
    writeFile(QStringLiteral("burn/Sub/x.bin"), QByteArray(7, 'x'));
    writeFile(QStringLiteral("burn/one.txt"), "1");
    writeFile(QStringLiteral("burn/.hidden"), "hidden");
    writeFile(QStringLiteral("burn/.git/config"), "hidden folder");
    int resets = 0;
    QString folder = scratch(QStringLiteral("burn")) + QStringLiteral("  ");
    EXPECT_TRUE(LoadFolderContent(*list, folder, [&] { ++resets; SpaceUsedOnMedia = 0; }));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(folder, scratch(QStringLiteral("burn/"))) << "trimmed, with its separator, in the caller's variable";
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(row(1), QStringLiteral("Sub/|FD|") + common::SizeText(7.0) + QStringLiteral("|Dossier|") + folder + QStringLiteral("Sub/|Sub/|7"));
    EXPECT_EQ(row(2), QStringLiteral("one.txt|F3|") + common::SizeText(1.0) + QStringLiteral("|Fichier|") + folder + QStringLiteral("one.txt|one.txt|1"));
    EXPECT_EQ(SpaceUsedOnMedia, 8);
}

TEST_F(ItemsTest, AMountPointInsideTheFolderIsListedAsAFolderWithoutAQuestion)
{
    // Only the folder chosen to burn can be a whole disk: what lies in it is
    // content, whatever file system holds it ("/dev" holds "/dev/pts").
    writeFile(QStringLiteral("burn/one.txt"), "1");
    QDir().mkpath(scratch(QStringLiteral("burn/disque")));
    const QByteArray mountPoint = QFile::encodeName(scratch(QStringLiteral("burn/disque")));
    EXPECT_EXIT(
        {
            if (!ownMountNamespace() || ::mount("none", mountPoint.constData(), "tmpfs", 0, "size=1m") != 0)
                ::_exit(3);
            writeFile(QStringLiteral("burn/disque/deux.txt"), "22");
            if (!isDriveRoot(QString::fromUtf8(mountPoint)))
                ::_exit(4);
            QString folder = scratch(QStringLiteral("burn"));
            const bool listed = LoadFolderContent(*list, folder, [] { SpaceUsedOnMedia = 0; });
            const bool asked = !responder.messages().empty();
            const bool rowed = rows() == 2 && ListFile.listItems().item(1).text() == QLatin1String("disque/") &&
                               SpaceUsedOnMedia == 3;
            ::_exit(listed && !asked && rowed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ItemsTest, AFolderWithNothingToBurnOrThatCannotBeReadIsRefused)
{
    writeFile(QStringLiteral("zero/empty.txt"), "");
    writeFile(QStringLiteral("zero/Sub/inner/none.bin"), "");
    writeFile(QStringLiteral("afile"), "not a folder");
    QDir().mkpath(scratch(QStringLiteral("nothing")));
    const QString gone = QStringLiteral("Le répertoire à graver est vide ou n'existe pas !");
    const QString unreadable = QStringLiteral("Le répertoire à graver est vide ou n'est pas accessible !");
    struct Case {
        QString folder, message;
    } cases[] = {{scratch(QStringLiteral("nothing")), gone},
                 {scratch(QStringLiteral("missing")), gone},
                 {scratch(QStringLiteral("zero")), gone},
                 {scratch(QStringLiteral("afile")), gone}};
    for (Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        responder.answerMessage(rt::vbOK, c.message);
        EXPECT_FALSE(LoadFolderContent(*list, c.folder, [] { SpaceUsedOnMedia = 0; }));
        EXPECT_EQ(responder.messages().back().style, rt::vbCritical | rt::vbSystemModal);
        EXPECT_EQ(responder.messages().back().title, QStringLiteral("Dunmarel"));
    }
    // A folder its user may not read, in a child that runs as an ordinary user
    // when the tests run as root (root reads everything).
    writeFile(QStringLiteral("locked/a.txt"), "a");
    const QString locked = scratch(QStringLiteral("locked"));
    ::chmod(QFile::encodeName(scratch()).constData(), 0755);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                ::_exit(3);
            QString folder = locked;
            const bool listed = LoadFolderContent(*list, folder, [] { SpaceUsedOnMedia = 0; });
            const auto &asked = responder.messages();
            ::_exit(!listed && !asked.empty() && asked.back().prompt == unreadable ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST_F(ItemsTest, TheFileManagerIsOpenedOnTheHomeFolderWithAnArgumentVector)
{
    // A stand-in opener on the PATH that writes down the arguments it was given.
    const QString bin = scratch(QStringLiteral("bin"));
    const QString record = scratch(QStringLiteral("opened"));
    writeFile(QStringLiteral("bin/xdg-open"), "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$RECORD.part\" && mv \"$RECORD.part\" \"$RECORD\"\n");
    QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH"), savedHome = qgetenv("HOME");
    const QString home = scratch(QStringLiteral("home dir; $(touch pwned)"));
    QDir().mkpath(home);
    qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("RECORD", QFile::encodeName(record));
    FileList::openFileManager();
    qputenv("PATH", savedPath);
    qputenv("HOME", savedHome);
    QFile opened(record);
    for (int i = 0; i < 500 && !opened.exists(); ++i)
        QThread::msleep(10); // the opener runs on its own; it is done within milliseconds
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()), QStringLiteral("1|") + home + QLatin1Char('|'));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

TEST_F(ItemsTest, WithoutAFileManagerOpenerTheUserIsToldSo)
{
    // A search path that holds no opener at all.
    const QString bin = scratch(QStringLiteral("empty-bin"));
    QDir().mkpath(bin);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    responder.answerMessage(rt::vbOK, QStringLiteral("gestionnaire de fichiers"));
    FileList::openFileManager();
    qputenv("PATH", savedPath);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].prompt, QStringLiteral("Impossible d'ouvrir le gestionnaire de fichiers : le programme "
                                                             "xdg-open est introuvable (paquet xdg-utils)."));
    EXPECT_EQ(responder.messages()[0].style, rt::vbExclamation);
    EXPECT_EQ(responder.messages()[0].title, QStringLiteral("Dunmarel"));
}
