#include "FrmMain.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

namespace express {

using namespace common;

const mainwindow::Build &ambriselBuild()
{
    static const mainwindow::Build build{
        .appName = QStringLiteral("Ambrisel"),
        .designCaption = QStringLiteral("Ambrisel..."),
        .discFormatTitle = QStringLiteral("Choisir le format du disque"),
        .formatButtons = {{590, 990, 2535, 2535}, {3145, 990, 2535, 2535}, {5715, 990, 2535, 2535}},
        .detectCaption = QStringLiteral("Détecter le disque"),
        .detectButton = {3145, 3600, 2535, 2535},
        .cancelProgram = QStringLiteral("Revokel"),
        .aboutDescription = QStringLiteral("Outil de Gravure de disque de données"),
        .aboutHelpCaption = {},
    };
    return build;
}

FrmMain::FrmMain() : mainwindow::FrmMain(ambriselBuild()) { create(); }

// The caption, the capacity, the list and the disc name keep their design values.
void FrmMain::Form_Load() { loadRecordersAndPages(); }

void FrmMain::Form_Activate()
{
    if (!FirstActivation)
        return;
    // The program stays open: its list and the ISO save need no recorder.
    if (NoRecorderFound)
        warnNoRecorder();
    FirstActivation = false;
}

// There is no recorder label to show the choice on.
void FrmMain::Combo1_Click() { chooseRecorder(); }

// The list is compiled after the format is chosen: no capacity check.
void FrmMain::QorvKnob2_Click(int Index)
{
    if (QorvKnob2(Index).backColor() == platform::outside::knobGreyColor)
        return;
    // A detection holds the recorder like a write: nothing else starts meanwhile.
    const RunningOperation running(*this);
    Dec::DiscType = int16_t(Index);
    PrepareDiscType(Dec::DiscType);
    enterBurnSettings();
}

// A new format starts an empty list.
void FrmMain::prepareDiscTypeEnd()
{
    Label10->setCaption(SizeTextMoGo(Dec::MediaCapacity));
    ResetSpaceUsedOnMedia();
    ListFile->listItems().clear();
}

// Without a burn-done flag: the burn-data pages always lead back to the tab pages.
void FrmMain::QorvKnob1_Click()
{
    if (Dec::BurnDataMode != 0)
        return backToTabPages();
    unload();
}

// Only the press opens the about box; the click is not handled.
void FrmMain::Image1_MouseDown(int, int, double, double) { showAbout(); }

void FrmMain::layOutOwnWindowLevel() { layOutRecorderList(QorvTab1, {6300, 135, 870, 285}, {7200, 90, 3480, 315}); }

} // namespace express
