#include "FrmMainFolder.h"
#include "FolderIntake.h"
#include "FolderPicker.h"
#include "Placing.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/Dialogs.h"


#include <cmath>
#include <utility>

namespace mainwindow {

using namespace common;
using namespace platform::forms;
using platform::runtime::MsgBox;
namespace rt = platform::runtime;

namespace {

const QString Crlf = QStringLiteral("\r\n");
constexpr double StartCapacity = 26843545600.0; // 25 × 1024³

} // namespace

const Build &dunmarelBuild()
{
    static const Build build{
        .appName = QStringLiteral("Dunmarel"),
        .designCaption = QStringLiteral("Dunmarel"),
        .discFormatTitle = QStringLiteral("Choisir le graveur et insérer un disque vierge"),
        // Only the detect button is offered: the format buttons lie parked inside the page.
        .formatButtons = {{590, 99000, 2535, 2535}, {3145, 99000, 2535, 2535}, {5715, 99000, 2535, 2535}},
        .detectCaption = QStringLiteral("Insérer un disque vierge"),
        .detectButton = {2340, 3600, 4335, 2535},
        .cancelProgram = QStringLiteral("Haltrix"),
        .aboutDescription = QStringLiteral("Outil de Gravure de disque de répertoires"),
        .aboutHelpCaption = QStringLiteral("Cliquer ici pour une aide sur la ligne de commande..."),
    };
    return build;
}

FrmMainFolder::FrmMainFolder(QStringList arguments) : FrmMain(dunmarelBuild()), arguments_(std::move(arguments))
{
    create();
}

// --- start-up and end ------------------------------------------------------

void FrmMainFolder::Form_Load()
{
    const CommandLine command = parseCommandLine(arguments_);
    takeFolderToBurn(command);
    loadRecordersAndPages();
    listFolderToBurn(command);
}

void FrmMainFolder::takeFolderToBurn(const CommandLine &command)
{
    Dec::FolderToBurn = command.FolderToBurn;
    if (Dec::FolderToBurn.isEmpty())
        Dec::FolderToBurn = BrowseFolderToBurn();
    if (Dec::FolderToBurn.isEmpty())
        End();

    setCaption(build_.appName);
    Dec::FolderName = LastPathPart(Dec::FolderToBurn).remove(QLatin1Char('/'));
    lblDossier->setCaption(QStringLiteral("Gravure du contenu du dossier :") + Crlf + Dec::FolderName);
}

void FrmMainFolder::listFolderToBurn(const CommandLine &command)
{
    Dec::MediaCapacity = StartCapacity;
    if (!LoadFolderContent(Dec::FolderToBurn))
        End();
    DiscName->setText(command.DiscName.isEmpty() ? Dec::FolderName : command.DiscName);
}

QString FrmMainFolder::BrowseFolderToBurn() { return mainwindow::BrowseFolderToBurn(hWnd()); }

void FrmMainFolder::Form_Activate()
{
    if (!FirstActivation)
        return;
    if (NoRecorderFound) {
        warnNoRecorder();
        unload();
    }
    FirstActivation = false;
}

void FrmMainFolder::QorvKnob1_Click()
{
    if (Dec::BurnDataMode != 0 && !Dec::BurnSucceeded)
        return backToTabPages();
    unload();
}

void FrmMainFolder::setBurnSucceeded(bool succeeded) { Dec::BurnSucceeded = succeeded; }

// --- the folder intake -----------------------------------------------------

bool FrmMainFolder::LoadFolderContent(QString &path)
{
    return mainwindow::LoadFolderContent(fileList(), path, [this] { ResetSpaceUsedOnMedia(); });
}

void FrmMainFolder::PutDir(QString &sBuffer) { mainwindow::PutDir(fileList(), sBuffer); }
void FrmMainFolder::PutFile(QString &sBuffer) { mainwindow::PutFile(fileList(), sBuffer); }

// --- recorder choice and disc formats --------------------------------------

void FrmMainFolder::Combo1_Click()
{
    chooseRecorder();
    lblGraveur->setCaption(QStringLiteral("Graveur : ") + Combo1->text());
}

// The folder is listed before its format is chosen: a disc too small for it is refused.
void FrmMainFolder::QorvKnob2_Click(int Index)
{
    if (QorvKnob2(Index).backColor() == platform::outside::knobGreyColor)
        return;
    // A detection holds the recorder like a write: nothing else starts meanwhile.
    const RunningOperation running(*this);
    Dec::DiscType = int16_t(Index);
    PrepareDiscType(Dec::DiscType);
    if (Dec::SpaceUsedOnMedia > Dec::MediaCapacity) {
        const double m = std::floor(Dec::SpaceUsedOnMedia / 1024 / 1024);
        MsgBox(QStringLiteral("Le disque inséré ne dispose pas de suffisamment de place pour graver ce répertoire.") + Crlf +
                   Crlf + QStringLiteral("Veuillez insérer un disque de capacité supérieure à ") +
                   QString::number(m, 'f', 0) + QStringLiteral(" Mo "),
               rt::vbExclamation, build_.appName);
        Dec::MediaType = -1;
    }
    enterBurnSettings();
}

void FrmMainFolder::prepareDiscTypeEnd() { ShowCapacity(); }

// --- the folder variant's pages and logo -----------------------------------

void FrmMainFolder::QorSuivant_Click()
{
    BurnDataContainer1(Dec::BurnDataStep).setTop(PageParked);
    Dec::BurnDataStep = 2;
    BurnDataContainer1(2).setTop(PageInView);
    ResetBurnPage();
}

void FrmMainFolder::QorFichiers_Click()
{
    BurnDataContainer1(1).setTop(PageInView);
    QorFermer->dispatchCall(platform::outside::dispidExtenderToFront);
}

void FrmMainFolder::QorFermer_Click() { BurnDataContainer1(1).setTop(PageParked); }

void FrmMainFolder::Image1_MouseDown(int, int, double, double)
{
    AboutShownByPress = true;
    showAbout();
}

void FrmMainFolder::Image1_Click()
{
    if (std::exchange(AboutShownByPress, false))
        return;
    showAbout();
}

// --- its own controls ------------------------------------------------------

void FrmMainFolder::layOutOwnWindowLevel()
{
    lblGraveur = &label(*this, QStringLiteral("lblGraveur"), -1, QorvTab1, QStringLiteral("Pas de graveur sélectionné"),
                        4020, 45, 6525, 375);
    lblGraveur->setAlignment(vbRightJustify);
    lblGraveur->setForeColor(0xFFFFFF);
    lblGraveur->setFont(Font(QStringLiteral("Arial"), 9.75, true));
}

void FrmMainFolder::layOutOwnDiscFormatControls(Frame3D &page)
{
    lblDossier = &label(*this, QStringLiteral("lblDossier"), -1, &page, QStringLiteral("Gravure du contenu du dossier :"),
                        165, 1305, 8640, 870);
    layOutRecorderList(&page, {450, 2550, 1230, 375}, {1800, 2520, 6540, 435});
}

void FrmMainFolder::layOutOwnBurnSettingsControls(Frame3D &page)
{
    QorSuivant = &knob(*this, QStringLiteral("QorSuivant"), -1, &page, QStringLiteral("Suivant"), 5310, 5220, 3300, 1140);
    QorFichiers = &knob(*this, QStringLiteral("QorFichiers"), -1, &page, QStringLiteral("Explorer les Fichiers"), 270,
                        5220, 2265, 1140);
}

void FrmMainFolder::layOutOwnListControls(Frame3D &page)
{
    QorFermer = &knob(*this, QStringLiteral("QorFermer"), -1, &page, QStringLiteral("Fermer"), 7200, 4320, 1635, 1230);
}

void FrmMainFolder::connectOwnHandlers()
{
    QorSuivant->onClick = [this](int) { QorSuivant_Click(); };
    QorFichiers->onClick = [this](int) { QorFichiers_Click(); };
    QorFermer->onClick = [this](int) { QorFermer_Click(); };
    Image1->onClick = [this] { Image1_Click(); };
}

} // namespace mainwindow
