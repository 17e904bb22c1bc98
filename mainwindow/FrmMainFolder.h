// The main window of the folder variant Dunmarel: it burns the content of one
// folder, named on its command line or chosen in the folder picker, which it
// lists before the window shows; it ends at once when no folder is chosen or the
// folder has nothing to burn, and at its first activation without a recorder.
// Only the detect button "Insérer un disque vierge" is offered, and a listed
// folder larger than the detected disc is refused before the burn settings.
//
// Its own controls: the folder label on the disc-format page beside the recorder
// list, the recorder label at window level, "Suivant" and "Explorer les
// Fichiers" on the burn-settings page and "Fermer" on the list page.
#pragma once

#include "CommandLine.h"
#include "FrmMain.h"

namespace mainwindow {

class FrmMainFolder final : public FrmMain {
public:
    // `arguments`: the program's arguments after its own path (CommandLine.h).
    explicit FrmMainFolder(QStringList arguments);

    void PutDir(QString &sBuffer);
    void PutFile(QString &sBuffer);

    platform::forms::Label *lblGraveur = nullptr;
    platform::forms::Label *lblDossier = nullptr;
    QorvKnob *QorSuivant = nullptr;
    QorvKnob *QorFichiers = nullptr;
    QorvKnob *QorFermer = nullptr;

private:
    void Form_Load() override;
    void Form_Activate() override;
    void Combo1_Click() override;
    void QorvKnob2_Click(int Index) override;
    void prepareDiscTypeEnd() override;
    void QorvKnob1_Click() override;
    void Image1_MouseDown(int Button, int Shift, double X, double Y) override;
    void Image1_Click();
    void setBurnSucceeded(bool succeeded) override;

    void layOutOwnWindowLevel() override;
    void layOutOwnDiscFormatControls(Frame3D &page) override;
    void layOutOwnBurnSettingsControls(Frame3D &page) override;
    void layOutOwnListControls(Frame3D &page) override;
    void connectOwnHandlers() override;
    void QorSuivant_Click();
    void QorFichiers_Click();
    void QorFermer_Click();

    // The folder to burn and the caption before the recorders; its listing with
    // the start-up capacity and the disc name after them.
    void takeFolderToBurn(const CommandLine &command);
    void listFolderToBurn(const CommandLine &command);
    QString BrowseFolderToBurn();
    bool LoadFolderContent(QString &path);

    QStringList arguments_;
    // The about box of a click opens once: on the press, not again on the release.
    bool AboutShownByPress = false;
};

// The folder variant's names, texts and places.
const Build &dunmarelBuild();

} // namespace mainwindow
