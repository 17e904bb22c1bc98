// The dialogs of the main window: the staging folder of the options page, the
// recorder's characteristics and the about box, opened by their buttons and the
// logo in both programs.
#include "WriteScenarioFixture.h"
#include "tests/support/FormLayout.h"

#include "mainwindow/FrmBurner.h"
#include "mainwindow/FrmMain.h"
#include "mainwindow/FrmTemp.h"
#include "mainwindow/frmAbout.h"

#include "common/Dec.h"
#include "common/Drives.h"
#include "common/SizeAndPaths.h"

#include "platform/forms/Program.h"
#include "platform/runtime/App.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

using namespace mainwindow;
namespace Dec = common::Dec;
namespace forms = platform::forms;
namespace rt = platform::runtime;

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString ReadOnly = QStringLiteral("le disque est en lecture seule");
const QString BlankDvd = QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R");

// Drives the next modal dialog of type T with `drive`; counts the showings.
template <class T>
void whenShown(int &shown, std::function<void(T &)> drive)
{
    forms::Program::setModalDriver([&shown, drive](forms::Form &form) {
        ++shown;
        drive(dynamic_cast<T &>(form));
    });
}

QStringList rowsOf(const forms::ListView &view)
{
    QStringList rows;
    for (int i = 1; i <= view.listItems().count(); ++i) {
        const forms::ListItem &row = view.listItems().item(i);
        rows << row.key() + QLatin1Char('|') + row.text() + QLatin1Char('|') + row.icon() + QLatin1Char('|') +
                    row.subItem(1);
    }
    return rows;
}

class Dialogs : public WriteScenarioFixture {
protected:
    explicit Dialogs(const Program &program = dunmarel()) : WriteScenarioFixture(program)
    {
        writeFile(QStringLiteral("folder/notes.txt"), "notes");
    }
    ~Dialogs() override
    {
        forms::Program::setModalDriver({});
        Dec::FixedDrives.clear();
    }

    FrmMain &startDunmarel()
    {
        if (QDir(emulation()).isEmpty())
            make(BlankDvd);
        return startWith({scratch(QStringLiteral("folder"))});
    }

    // Two mount points of the test's own; the second one refuses to be written.
    StagingPlaces testPlaces()
    {
        disk = scratch(QStringLiteral("disk")) + QLatin1Char('/');
        readOnly = scratch(QStringLiteral("readonly")) + QLatin1Char('/');
        QDir().mkpath(disk);
        QDir().mkpath(readOnly);
        return {[this] {
                    // (DriveSpaceText of a variable would shorten it to its mount point.)
                    Dec::FixedDrives = {disk + QLatin1Char('|') + common::DriveSpaceText(QString(disk)),
                                        readOnly + QLatin1Char('|') + common::DriveSpaceText(QString(readOnly))};
                },
                [this](const QString &folder) {
                    return folder.startsWith(readOnly) ? ReadOnly : common::MakeStagingFolder(folder);
                }};
    }

    QString disk, readOnly;
};

class ExpressDialogs : public Dialogs {
protected:
    ExpressDialogs() : Dialogs(ambrisel()) {}
};

} // namespace

// --- the staging folder ------------------------------------------------------------

TEST_F(Dialogs, TheStagingFolderDialogListsTheTemporaryFolderAndEveryFixedDrive)
{
    forms::TextBox box;
    FrmTemp dialog(box);
    dialog.load();
    EXPECT_EQ(dialog.caption(), QStringLiteral("Choix du répertoire temporaire"));
    forms::ListView &list = *dialog.ListViewTemp;
    ASSERT_EQ(list.columnHeaders().count(), 2);
    EXPECT_EQ(list.columnHeaders().item(1).key(), QStringLiteral("Disque"));
    EXPECT_EQ(list.columnHeaders().item(1).text(), QStringLiteral("Chemin du répertoire temporaite de windows"));
    EXPECT_EQ(list.columnHeaders().item(2).text(), QStringLiteral("Espace libre"));
    EXPECT_EQ(list.view(), forms::lvwReport);

    // The machine's own drives, as the drive routines see them.
    QStringList expected{FrmTemp::WinTempDir + QStringLiteral("|Répertoire temporaire de Windows|WT|") +
                         common::DriveSpaceText(common::GetTempDir().toString())};
    for (const QString &root : common::fixedDriveRoots(common::currentMounts()))
        expected << root + QLatin1Char('|') + root + QStringLiteral("|DT|") + common::DriveSpaceText(root);
    EXPECT_EQ(rowsOf(list), expected);
    EXPECT_EQ(list.selectedItem(), nullptr);
}

TEST_F(Dialogs, ADriveRowGetsItsTempFolderMadeAndChosenTheSameEachTime)
{
    forms::TextBox box;
    box.setText(QStringLiteral("before"));
    for (int round = 0; round < 2; ++round) {
        FrmTemp dialog(box, testPlaces());
        dialog.load();
        ASSERT_EQ(dialog.ListViewTemp->listItems().count(), 3);
        EXPECT_EQ(dialog.ListViewTemp->listItems().item(2).text(), disk);
        dialog.ListViewTemp->listItems().item(2).setSelected(true);
        dialog.Command2->click();
        EXPECT_FALSE(dialog.loaded());
        EXPECT_EQ(box.text(), disk + QStringLiteral("Temp/"));
        EXPECT_TRUE(QFileInfo(disk + QStringLiteral("Temp")).isDir());
    }
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(Dialogs, AReadOnlyDriveIsRefusedWithAMessageAndTheDialogStaysForAnotherChoice)
{
    forms::TextBox box;
    box.setText(QStringLiteral("before"));
    FrmTemp dialog(box, testPlaces());
    dialog.load();
    dialog.ListViewTemp->listItems().item(3).setSelected(true);
    responder.answerMessage(rt::vbOK, ReadOnly);
    dialog.Command2->click();
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].prompt,
              QStringLiteral("Le répertoire temporaire « ") + readOnly + QStringLiteral("Temp/ » ne peut pas être utilisé : ") +
                  ReadOnly + QStringLiteral(".\r\n\r\nVeuillez choisir un autre disque."));
    EXPECT_EQ(responder.messages()[0].style, rt::vbExclamation);
    EXPECT_EQ(responder.messages()[0].title, QStringLiteral("Dunmarel"));
    EXPECT_EQ(box.text(), QStringLiteral("before"));
    EXPECT_TRUE(dialog.loaded());

    // The temporary folder row, chosen by a double-click.
    QTreeWidget *tree = dialog.ListViewTemp->tree();
    dialog.show();
    const QRect first = tree->visualItemRect(tree->topLevelItem(0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(box.text(), common::GetTempDir().toString());
    EXPECT_FALSE(dialog.loaded());
    EXPECT_TRUE(responder.unexpected().isEmpty());
}

TEST_F(Dialogs, CancelAndOkWithoutAChoiceChangeNothing)
{
    forms::TextBox box;
    box.setText(QStringLiteral("before"));
    for (bool ok : {false, true}) {
        FrmTemp dialog(box, testPlaces());
        dialog.load();
        if (!ok)
            dialog.ListViewTemp->listItems().item(2).setSelected(true);
        (ok ? dialog.Command2 : dialog.Command1)->click();
        EXPECT_FALSE(dialog.loaded());
        EXPECT_EQ(box.text(), QStringLiteral("before"));
    }
    EXPECT_FALSE(QFileInfo::exists(disk + QStringLiteral("Temp")));
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(Dialogs, TheSearchButtonOfTheOptionsPageOpensTheDialogAfresh)
{
    FrmMain &w = startDunmarel();
    ASSERT_TRUE(w.loaded());
    int shown = 0;
    whenShown<FrmTemp>(shown, [](FrmTemp &dialog) {
        EXPECT_NE(dialog.owner(), nullptr);
        EXPECT_EQ(dialog.ListViewTemp->listItems().item(1).key(), FrmTemp::WinTempDir);
        dialog.ListViewTemp->listItems().item(1).setSelected(true);
        dialog.Command2->click();
    });
    w.RepTempTxt->setText(QStringLiteral("/elsewhere/"));
    w.TempSearch->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w.RepTempTxt->text(), common::GetTempDir().toString());
}

// --- the recorder's characteristics --------------------------------------------------

TEST_F(Dialogs, TheRecorderCharacteristicsSortItsMediaIntoTheFourBoxes)
{
    make(QStringLiteral("a-writer vendor=ACME product=Omni revision=2.10 paths=/media/omni load=yes "
                        "profiles=CD-ROM,CD-R,CD-RW,DVD-R,DVD-RAM,DVD-RW,DVD-R-DL,DVD+R,DVD+RW,DVD+R-DL,BD-R,BD-RE"));
    make(QStringLiteral("b-plain vendor=PLAIN product=Nothing paths=/media/plain load=no profiles="));
    make(QStringLiteral("c-broken fail-init"));
    FrmMain &w = startDunmarel();
    ASSERT_EQ(w.Combo1->listCount(), 3);
    ASSERT_EQ(common::IMAPI_2::Recorders[0].MediaNames,
              QStringLiteral("CD-R;CD-RW;DVD-R;DVD-RAM;DVD-RW;DVD-R DL;DVD+R;DVD+RW;DVD+R DL;BD-R;BD-RW;"));

    struct Shown {
        QStringList properties, media;
    };
    std::vector<Shown> seen;
    int shown = 0;
    whenShown<FrmBurner>(shown, [&](FrmBurner &dialog) {
        Shown s;
        for (int i = 0; i < 5; ++i)
            s.properties << dialog.Text1(i).text();
        for (int i = 0; i < 4; ++i)
            s.media << dialog.Text2(i).text();
        seen.push_back(s);
        EXPECT_EQ(dialog.Label15(0).caption() + dialog.Label15(6).caption() + dialog.Label15(7).caption() +
                      dialog.Label15(8).caption(),
                  QStringLiteral("CDDVD --DVD +BD"));
        dialog.BurnISO->click();
        EXPECT_FALSE(dialog.loaded());
    });
    for (int i = 0; i < 3; ++i) {
        w.Combo1->setListIndex(i);
        w.GraveurPossibilities->click();
    }
    ASSERT_EQ(shown, 3);
    EXPECT_EQ(seen[0].properties, (QStringList{"ACME", "Omni", "2.10", "/media/omni", "Oui"}));
    EXPECT_EQ(seen[0].media, (QStringList{"CD-R\r\nCD-RW\r\n", "DVD-R\r\nDVD-RAM\r\nDVD-RW\r\nDVD-R DL\r\n",
                                         "DVD+R\r\nDVD+RW\r\nDVD+R DL\r\n", "BD-R\r\nBD-RW\r\n"}));
    EXPECT_EQ(seen[1].properties, (QStringList{"PLAIN", "Nothing", "1.00", "/media/plain", "Non"}));
    EXPECT_EQ(seen[1].media, (QStringList{"", "", "", ""}));
    EXPECT_EQ(seen[2].properties.mid(0, 2), (QStringList{"Lecteur CD-Rom", "- non disponible actuellement -"}));
    EXPECT_EQ(seen[2].properties[4], QStringLiteral("Non"));
}

TEST_F(ExpressDialogs, WithoutARecorderTheCharacteristicsOpenEmpty)
{
    responder.answerMessage(rt::vbOK, QStringLiteral("graveur compatible"));
    FrmMain &w = startWith({});
    ASSERT_TRUE(w.loaded());
    ASSERT_EQ(w.Combo1->listIndex(), -1);
    int shown = 0;
    whenShown<FrmBurner>(shown, [](FrmBurner &dialog) {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dialog.Text1(i).text(), QString());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dialog.Text2(i).text(), QString());
        dialog.BurnISO->click();
    });
    w.GraveurPossibilities->click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(w.loaded());
}

// --- the about box -------------------------------------------------------------------

TEST_F(Dialogs, TheAboutBoxOfTheFolderVariantOffersTheCommandLineHelp)
{
    frmAbout about(dunmarelBuild());
    about.load();
    EXPECT_EQ(about.caption(), QString());
    EXPECT_EQ(about.lblTitle->caption(), QStringLiteral("Dunmarel"));
    EXPECT_EQ(about.lblVersion->caption(), QStringLiteral("Version 2.0.0"));
    const QString description = about.lblDescription->caption();
    EXPECT_EQ(description, QStringLiteral("Outil de Gravure de disque de répertoires\r\n\r\n"
                                          "Compatible avec les graveurs de CD, DVD, DVD-DL, Blue Ray Disc \r\n\r\n"
                                          "Fonctionne sous Linux \r\n"));
    EXPECT_EQ(description.count(Crlf), 5);
    EXPECT_EQ(description.count(QLatin1Char('\n')), 5);
    EXPECT_EQ(about.lblDisclaimer->caption(), QString());
    EXPECT_TRUE(about.cmdOK->isDefault());
    EXPECT_TRUE(about.cmdOK->cancel());
    EXPECT_EQ(about.lblWVVersion->caption(), QStringLiteral("Cliquer ici pour une aide sur la ligne de commande..."));

    responder.answerMessage(rt::vbOK, QStringLiteral("peut être appelé"));
    about.show();
    QTest::mouseClick(about.lblWVVersion->widget(), Qt::LeftButton);
    ASSERT_EQ(responder.messages().size(), 1u);
    const rt::MessageBoxRequest &help = responder.messages()[0];
    EXPECT_EQ(help.style, 4160);
    EXPECT_EQ(help.title, QStringLiteral("Dunmarel"));
    const QStringList helpLines = help.prompt.split(Crlf);
    ASSERT_EQ(helpLines.size(), 14); // thirteen lines, each followed by CR LF
    EXPECT_EQ(helpLines[0], QString());
    EXPECT_EQ(helpLines[1], QStringLiteral("Dunmarel peut être appelé avec la ligne de commande suivante :"));
    EXPECT_EQ(helpLines[2], QStringLiteral("Dunmarel \"CheminCompletDuRepertoire\" -n NomDuDisqueAGraver"));
    EXPECT_EQ(helpLines[7], QStringLiteral("-n ou -N ou | indique que les caractères suivants représentent le non du disque à graver"));
    EXPECT_EQ(helpLines[10], QStringLiteral("-n NomDuDisqueAGraver est facultatif. En cas d'absence le disque sera nommé au "
                                            "nom du répertoire sélectionné"));
    EXPECT_EQ(helpLines.mid(11), (QStringList{"", "", ""}));

    QTest::keyClick(about.widget(), Qt::Key_Escape);
    EXPECT_FALSE(about.loaded());
}

TEST_F(ExpressDialogs, TheAboutBoxOfTheExpressBuildHasNoHelp)
{
    rt::App::setTitle(QStringLiteral("Ambrisel"));
    frmAbout about(express::ambriselBuild());
    about.show();
    EXPECT_EQ(about.lblTitle->caption(), QStringLiteral("Ambrisel"));
    EXPECT_EQ(about.lblVersion->caption(), QStringLiteral("Version 2.0.0"));
    EXPECT_TRUE(about.lblDescription->caption().startsWith(QStringLiteral("Outil de Gravure de disque de données\r\n\r\n")));
    EXPECT_EQ(about.lblDescription->caption().count(Crlf), 5);
    EXPECT_EQ(about.lblWVVersion->caption(), QString());
    QTest::mouseClick(about.lblWVVersion->widget(), Qt::LeftButton);
    EXPECT_TRUE(responder.messages().empty());
    QTest::keyClick(about.widget(), Qt::Key_Return);
    EXPECT_FALSE(about.loaded());
}

TEST_F(Dialogs, ALogoClickOpensTheAboutBoxOnce)
{
    FrmMain &w = startDunmarel();
    int shown = 0;
    whenShown<frmAbout>(shown, [](frmAbout &about) {
        EXPECT_EQ(about.lblTitle->caption(), QStringLiteral("Dunmarel"));
        about.cmdOK->click();
    });
    QTest::mouseClick(w.Image1->widget(), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    // The click alone, as the program raises it, opens it as well.
    w.Image1->onClick();
    EXPECT_EQ(shown, 2);
}

TEST_F(ExpressDialogs, OnlyTheMousePressOnTheLogoOpensTheAboutBox)
{
    responder.answerMessage(rt::vbOK, QStringLiteral("graveur compatible"));
    FrmMain &w = startWith({});
    int shown = 0;
    whenShown<frmAbout>(shown, [](frmAbout &about) {
        EXPECT_EQ(about.lblTitle->caption(), QStringLiteral("Ambrisel"));
        about.cmdOK->click();
    });
    QTest::mousePress(w.Image1->widget(), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    QTest::mouseRelease(w.Image1->widget(), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(w.Image1->onClick);
}

// --- every dialog holds its controls -------------------------------------------------

TEST_F(Dialogs, EachDialogOfTheWindowHoldsEveryControlInsideIt)
{
    FrmMain &w = startDunmarel();
    ASSERT_TRUE(w.loaded());
    const std::pair<const char *, std::function<void()>> openers[] = {
        {"FrmTemp", [&] { w.TempSearch->click(); }},
        {"FrmBurner", [&] { w.GraveurPossibilities->click(); }},
        {"frmAbout", [&] { w.Image1->onClick(); }},
    };
    for (const auto &[name, open] : openers) {
        int shown = 0;
        whenShown<forms::Form>(shown, [name](forms::Form &dialog) {
            EXPECT_EQ(testsupport::controlsOutside(dialog), QStringList()) << name;
            dialog.unload();
        });
        forms::Program::runHandler(open);
        EXPECT_EQ(shown, 1) << name;
    }
}
