// FrmMain, the main window: a wizard laid inside the tab strip QorvTab1. The tab
// pages (RootContainer1) and the burn-data pages (BurnDataContainer1) are Frame3D
// containers that are moved, never hidden: in view at Top 990, parked at -20000
// (the options page at 20000 while tab 1 shows). Disc-type frames inside the
// burn-settings page switch by Left 45 and 45000.
//
// Stacking order, fixed here and kept by the order the layout adds the controls
// in (a control added later lies above those added before it): the tab pages
// 0 to 3, then the burn-data pages 0, 1, 2 and 40, so that the list page (1)
// covers the burn-settings page (0) when "Explorer les Fichiers" brings it over
// it; above every page the window-level controls (logo, recorder label, round
// button, arrows, busy bar) and, topmost, the waiting panel.
//
// The progress bars and the tab strip are user controls of their libraries,
// loaded at run time and driven by dispatch identifier through their extenders.
//
// Faults of the original behaviour mended here:
// - A detection whose text names no writable medium (an unavailable or
//   unsupported recorder, an empty drive) is refused like an empty recorder.
// - A detection leaves MediaType 0; the burn's first pass then asks for the
//   recordable medium of the detected family and layer count (18 Blu-ray, 6 DVD,
//   8 double-layer DVD, 2 CD), without asking for the disc again.
// - A tab pressed on the tab pages parks every burn-data page before it shows
//   its own, so no burn-data page can stay in view behind the tab pages.
// - A capacity of 0 shows an empty gauge instead of dividing by zero.
// - Both builds cap the used-space percentage at 100 before rounding it, so a
//   list many times larger than the disc shows a full gauge and cannot overflow
//   the rounding (below the cap the two orders give the same whole number): the
//   two programs share one CalcSpaceOnMedia.
//
// This is the window both programs share; it is never made by itself. Each
// program's own window derives from it (FrmMainFolder for the folder variant,
// express::FrmMain for the express program) and gives the procedures that the
// two do differently, under their own names: the load step, the first
// activation, the recorder choice, the disc-format click, the end of
// PrepareDiscType, the round button and the logo's press, and the controls that
// only one of them has.
#pragma once

#include "Build.h"
#include "FileList.h"
#include "ImageBuilding.h"

#include "common/IMAPI_2.h"

#include "platform/controls/Extender.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TextBox.h"
#include "platform/outside/QorvKnob.h"
#include "platform/outside/SorlControls.h"
#include "platform/discmaster/DiscMaster.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

#include <functional>
#include <memory>
#include <vector>

class QProcess;

namespace mainwindow {

using platform::controls::Extender;
using platform::forms::ControlArray;
using platform::outside::Frame3D;
using platform::outside::QorvKnob;
using platform::outside::SorlFrame;
using platform::outside::SorlOptionButton;

// Page positions (Top, twips).
constexpr double PageInView = 990;
constexpr double PageParked = -20000;
constexpr double OptionsParked = 20000;
// Disc-type frames (Left, twips).
constexpr double FrameInView = 45;
constexpr double FrameParked = 45000;
// The waiting panel (Top, twips).
constexpr double WaitInView = 2655;
constexpr double WaitParked = 26550;

class FrmMain : public platform::forms::Form {
public:
    ~FrmMain() override;

    void ShowLog(const QString &strLog, int16_t LogClear = 0);
    void ShowBurndataContainer(int16_t Step);
    void ResetContainer();
    void SetBurnPossibilities(int16_t Burner);
    void CalcSpaceOnMedia(const platform::runtime::Variant &SpaceToAdd);
    void ResetSpaceUsedOnMedia();

    // The tab strip's selected tab, read and assigned by dispatch identifier.
    int32_t selectedTab() const;
    void setSelectedTab(int32_t tab);

    // --- controls, by the names the window gives them --------------------
    Extender *QorvTab1 = nullptr;
    platform::forms::Image *Image1 = nullptr;
    QorvKnob *QorvKnob1 = nullptr;
    QorvKnob *NextButton = nullptr;
    QorvKnob *PreviousButton = nullptr;
    Extender *Qorv7BarWait1 = nullptr;
    Frame3D *Frame3DWait = nullptr;
    platform::forms::Label *MessageWait = nullptr;

    ControlArray<Frame3D> RootContainer1;
    ControlArray<Frame3D> BurnDataContainer1;
    ControlArray<platform::forms::Label> Label2;
    platform::forms::Label *Label1 = nullptr;
    platform::forms::ComboBox *Combo1 = nullptr;
    ControlArray<QorvKnob> QorvKnob2;
    ControlArray<QorvKnob> QorvButtonAudio;
    ControlArray<QorvKnob> QorvButtonVideo;

    // Options page.
    ControlArray<SorlFrame> SorlFrameOption;
    QorvKnob *BurnISO = nullptr;
    platform::forms::Label *Label15 = nullptr;
    platform::forms::TextBox *RepTempTxt = nullptr;
    platform::outside::SorlCommand *TempSearch = nullptr;
    QorvKnob *GraveurPossibilities = nullptr;
    QorvKnob *EraseDiscbutton = nullptr;
    platform::forms::Label *lblErase = nullptr;

    // Burn settings.
    platform::forms::Label *Label3 = nullptr;
    SorlFrame *SorlFrame2 = nullptr;
    ControlArray<platform::forms::ComboBox> Combo2;
    ControlArray<SorlOptionButton> MultiSession;
    ControlArray<SorlFrame> SorlFrame1;
    ControlArray<SorlOptionButton> BDOptionButton1;
    ControlArray<SorlOptionButton> DVDOptionButton1;
    ControlArray<SorlOptionButton> CDOptionButton1;
    platform::forms::Label *Label5 = nullptr;

    // List of items.
    platform::forms::ListView *ListFile = nullptr;
    platform::forms::ImageList *ImageList1 = nullptr;
    platform::forms::TextBox *DiscName = nullptr;
    QorvKnob *QorvKnob3 = nullptr, *QorvKnob4 = nullptr, *QorvKnob5 = nullptr, *QorvKnob6 = nullptr,
             *QorvKnob7 = nullptr, *QorvKnob8 = nullptr, *QorvKnob9 = nullptr;
    Extender *Qorv7CalcProgressBar1 = nullptr;
    platform::forms::Label *Label10 = nullptr;
    platform::forms::Label *Label11 = nullptr;

    // Burn page.
    platform::forms::Label *Label13 = nullptr;
    platform::forms::Label *Label14 = nullptr;
    Extender *Qorv7ProgressBar1 = nullptr;
    Extender *FileBar = nullptr;
    platform::forms::TextBox *LogTxtBox = nullptr;
    ControlArray<QorvKnob> BurnButton;
    platform::forms::CommandButton *Commandpoke = nullptr;
    platform::forms::CommandButton *Commandundo = nullptr;
    platform::forms::TextBox *DDETool = nullptr;

    // Window fields.
    bool NoRecorderFound = false;
    bool FirstActivation = false;

    // --- the list of items and the image made from it (FrmMainItems.cpp) ---
    platform::forms::CommonDialog *CommonDialog1 = nullptr;
    FileList &fileList() const { return *fileList_; }
    // The burn page as the image building and the save show their work on it.
    BurnPageView &burnPage() const { return *burnPage_; }
    ImageBuilder &imageBuilder() const { return *imageBuilder_; }

protected:
    explicit FrmMain(const Build &build);
    // Lays the window out and connects its handlers. The program's own window
    // calls it once from its constructor, when its own parts of the layout can run.
    void create();

    // --- the procedures each program has its own of ------------------------
    virtual void Form_Load() = 0;
    virtual void Form_Activate() = 0;
    virtual void Combo1_Click() = 0;
    virtual void QorvKnob2_Click(int Index) = 0;
    // The end steps of PrepareDiscType, which the two stops of the detection skip.
    virtual void prepareDiscTypeEnd() = 0;
    virtual void QorvKnob1_Click() = 0;
    virtual void Image1_MouseDown(int Button, int Shift, double X, double Y) = 0;
    // The outcome of a data burn for the round button: false at the start of every
    // burn or save, true after a successful burn. Only the folder variant keeps it.
    virtual void setBurnSucceeded(bool) {}

    // The controls only one program has, each at its place in the stacking order:
    // at window level after the logo, on the disc-format page after its title, at
    // the end of the burn-settings page and of the list page; and their handlers.
    virtual void layOutOwnWindowLevel() {}
    virtual void layOutOwnDiscFormatControls(Frame3D &) {}
    virtual void layOutOwnBurnSettingsControls(Frame3D &) {}
    virtual void layOutOwnListControls(Frame3D &) {}
    virtual void connectOwnHandlers() {}

    // --- what the programs' procedures share --------------------------------
    // Steps 6 to 13 of the load step: the recorder list with the saved choice, the
    // staging folder, the pages, tab 1, the system image list and the list columns.
    void loadRecordersAndPages();
    // The first activation's warning that no recorder was found.
    void warnNoRecorder();
    // Steps 1 to 3 of the recorder choice: the row, its disc formats, the setting.
    void chooseRecorder();
    // Steps 4 and 5 of the disc-format click: the burn-settings page for a usable
    // medium, else the disc-format page.
    void enterBurnSettings();
    // The round button's way back from the burn-data pages to the tab pages.
    void backToTabPages();
    void PrepareDiscType(int16_t &t);
    void ShowCapacity();
    // The burn page as every arrival on it shows it.
    void ResetBurnPage();
    void showAbout();
    // The recorder list and its label in `container`.
    void layOutRecorderList(platform::forms::Window *container, const Place &labelAt, const Place &listAt);

    const Build &build_;

    // Marks one operation as running for its lifetime.
    class RunningOperation {
    public:
        explicit RunningOperation(FrmMain &window) : window_(window) { window_.operationRunning_ = true; }
        ~RunningOperation() { window_.operationRunning_ = false; }
        RunningOperation(const RunningOperation &) = delete;
        RunningOperation &operator=(const RunningOperation &) = delete;

    private:
        FrmMain &window_;
    };

private:
    // FrmMainLayout.cpp: every control with its design values.
    void layOut();
    void layOutWindowLevel();
    void layOutDiscFormatPage();
    void layOutHiddenFormatPages();
    void layOutOptionsPage();
    void layOutBurnSettingsPage();
    void layOutListPage();
    void layOutBurnPage();
    void connectHandlers();

    void QorvTab1_TabPressed(int16_t PreviousTab);
    void NextButton_Click();
    void PreviousButton_Click();
    bool DetectInsertedDisc(int16_t &t);
    void BDOptionButton1_Click(int Index);
    void DVDOptionButton1_Click(int Index);
    void CDOptionButton1_Click(int Index);
    void ShowWaitBar(bool show);
    // FrmMainItems.cpp: the list page's buttons.
    void connectItemHandlers();
    void QorvKnob3_Click();
    void QorvKnob4_Click();
    void QorvKnob5_Click();
    void QorvKnob7_Click();
    void QorvKnob8_Click();

    // FrmMainDialogs.cpp: the staging-folder and recorder dialogs of the options
    // page, and the about box of the logo.
    void connectDialogHandlers();
    void TempSearch_Click();
    void GraveurPossibilities_Click();

    // FrmMainDrop.cpp: files and folders dropped onto the list from the desktop.
    void connectDropHandlers();
    void ListFile_OLEDragOver(platform::forms::DataObject &Data, int &Effect, int Button, int Shift, double x, double y,
                              int State);
    void ListFile_OLEDragDrop(platform::forms::DataObject &Data, int &Effect, int Button, int Shift, double x, double y);

public:
    // The folder row under the pointer during the last drag-over ("" for none or a file row).
    QString DropTargetFolder;
    bool AddDroppedItems(const platform::forms::DataObject *Data);

    // --- the operations: detection, data disc, ISO image file, erase -------
    // (FrmMainOperation.cpp, FrmMainCancelLink.cpp, FrmMainDataBurn.cpp,
    // FrmMainIsoBurn.cpp, FrmMainErase.cpp)
public:
    // The folder the cancel-button program is found below: the program's own.
    QString ProgramFolder = platform::runtime::App::path();
    // Whether a detection, a burn, a save, an ISO burn or an erase is running.
    bool operationRunning() const { return operationRunning_; }
    // The process id of the cancel window of the running write; 0 when none runs.
    qint64 cancelWindowProcess() const;

    std::shared_ptr<platform::discmaster::MsftDiscFormat2Data> dataWriter1;
    std::shared_ptr<platform::discmaster::MsftDiscFormat2Erase> DataEraser;
    // The data writer's progress event.
    void dataWriter1_Update(QObject *object, const platform::discmaster::DataWriterProgress &progress);
    // The eraser's progress event.
    void DataEraser_Update(QObject *object, int32_t elapsed, int32_t total);

private:
    // The frame of one operation on the recorder, from its start to its end:
    // while it lives the window counts as busy, and what the operation holds of
    // the mouse and of the recorder is given back at each of its ends, at the
    // latest when the frame goes.
    class Operation {
    public:
        // `showEnd`: what every end of a write shows of the burn page afterwards.
        explicit Operation(FrmMain &window, std::function<void()> showEnd = {});
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

        // The mouse captured by `window` until releaseCapture().
        void capture(platform::forms::Window &window);
        void releaseCapture();
        // The recorder taken for exclusive use under `clientName`.
        void acquireExclusiveAccess(const std::shared_ptr<platform::discmaster::MsftDiscRecorder2> &recorder,
                                    const QString &clientName);
        // Gives back the recorder's exclusive use and the mouse, as far as they are held.
        void releaseHolds();

        // The ends of a write: "Gravure effectuée avec succès." and the completion
        // end; the completion end alone; the abort end ("Gravure interrompue par
        // l'utilisateur."); the error end, which without an error number is the
        // quiet end.
        void successEnd();
        void completionEnd();
        void abortEnd();
        void errorEnd(int32_t number = 0, const QString &message = {});

    private:
        FrmMain &window_;
        RunningOperation running_;
        std::function<void()> showEnd_;
        bool captured_ = false;
        std::shared_ptr<platform::discmaster::MsftDiscRecorder2> exclusive_;
    };

    // What one pass of a write's medium loop found: the check's text, trimmed.
    struct MediumFound {
        QString text;
        bool sessionImported = false;
        bool mediaBlank = false;
    };
    // A pass's verdict: a refusal with its question, or none when the medium is taken.
    struct MediumRefusal {
        QString text;
        QString question;
    };
    // The medium loop of a write: the inserted medium checked with the wait panel
    // shown, pass after pass, `askInsert` telling each pass whether to ask for a
    // disc, until `judge` takes one (true) or the check gives nothing or the user
    // gives up on a refusal (false: the quiet end). `speeds` gets the medium's
    // write speeds.
    bool awaitMedium(std::vector<common::WriteSpeedEntry> &speeds, const std::function<bool()> &askInsert,
                     const std::function<MediumRefusal(const MediumFound &)> &judge);

    void connectWriteHandlers();
    void BurnButton_Click(int Index);
    void BurnISO_Click();
    void EraseDiscbutton_Click();
    void LaunchCancelWindow();
    void QuitCancelWindow();
    // The cancel window started could not be linked to: it is ended and the link's
    // failure raised with what the window said about it.
    [[noreturn]] void cancelWindowUnreachable(const platform::runtime::Error &failure);
    // Waits up to `milliseconds` for the cancel window to end, then ends it.
    void endCancelWindow(int milliseconds);
    // Opens the chosen recorder for a write by its row's unique identifier, the log
    // starting afresh, and makes its data writer with the progress going to
    // dataWriter1_Update.
    void connectRecorder(bool onlyInitialisation, bool logRecorder);
    // A refused medium: logged, shown in the status and asked about; true for another try.
    bool askAnotherMedium(const QString &refusal, const QString &question);
    // The recorder is empty or its medium unusable.
    void noUsableMedium();
    // A write starts: no stop asked for yet, only the stop button shown.
    void showStopButton();
    // The burn page's starters shown again, the image and the writer released.
    void showStarters();
    // The write itself, the mouse captured by the stop button and the cancel window
    // beside it; then the cancel window told to end and the disc ejected.
    void writeWithCancelWindow(Operation &write, platform::imaging::Stream &data);
    // The wait panel while the medium is checked.
    void showMediumWait(bool show);
    // The error lines of a failed burn, unless the user asked to stop.
    void logBurnError(int32_t number, const QString &message);
    // What every burn end does to the page: cancel window told, bars reset, writer released.
    void resetAfterBurn();

    bool operationRunning_ = false;
    // The recordable medium of the detected disc's family and layer count, which
    // a burn after the detection asks for; 0 when the disc type was chosen.
    int16_t detectedMedium_ = 0;
    // Of dataWriter1_Update, for the window's lifetime.
    bool CancelHandled = false;
    bool WritingLogged = false;
    std::shared_ptr<QProcess> cancelWindow_; // the cancel window this window started

    std::unique_ptr<FileList> fileList_;
    std::unique_ptr<BurnPageView> burnPage_;
    std::unique_ptr<ImageBuilder> imageBuilder_;
};

} // namespace mainwindow
