// The design of FrmMain: every control with its place, caption and look, and the
// handlers connected to them. Places inside a page are relative to the page.
#include "FrmMain.h"
#include "Pictures.h"
#include "Placing.h"

#include "progressbars/Qorv7Bar.h"
#include "tabstrip/QorvTab.h"

#include "platform/controls/ComponentRegistry.h"
#include "platform/forms/Buttons.h"

namespace mainwindow {

using namespace platform::forms;
using platform::controls::Arguments;
using platform::controls::Value;
namespace tab = tabstrip;

namespace {

// The pages and the waiting panel in the blue of the tab strip.
constexpr platform::runtime::OleColor PageColor = 12607552;

// Places the host and then creates the control inside it by its program identifier. The library
// holding that identifier must be loaded by then, which layOut does before anything else.
Extender &userControl(Form &form, const QString &name, Window *container, const QString &progId, double left,
                      double top, double width, double height)
{
    Extender &host = placed<Extender>(form, name, -1, container, left, top, width, height);
    host.create(progId);
    return host;
}

// A page spans 900 to 9825 across, which leaves the arrows free on both sides: the left one ends
// at 645 and the right one starts at 10080. In view at Top 990 it ends at 7575, just inside the
// window height of 7605. Its design Top of 99000 is far below the window, so nothing shows until a
// page is moved.
Frame3D &page(Form &form, const QString &name, int index, Window *container)
{
    // Every page lies at its design position until the program moves it. Pages
    // are opaque, so the one in view hides any page that lies under it.
    Frame3D &page = placed<Frame3D>(form, name, index, container, 900, 99000, 8925, 6585);
    page.setBackColor(PageColor);
    return page;
}

// Options share one left edge and width, so only the top varies. They end at 3940, inside frames
// that are 4290 or 4335 wide.
SorlOptionButton &option(Form &form, const QString &name, int index, Window *container, const QString &caption,
                         double top)
{
    SorlOptionButton &button = placed<SorlOptionButton>(form, name, index, container, 240, top, 3700, 330);
    button.setCaption(caption);
    return button;
}

} // namespace

QorvKnob &knob(Form &form, const QString &name, int index, Window *container, const QString &caption, double left,
               double top, double width, double height)
{
    QorvKnob &button = placed<QorvKnob>(form, name, index, container, left, top, width, height);
    button.setCaption(caption);
    return button;
}

// The transparent back lets the colour of the page show through, and word wrap breaks a long
// caption inside the given width instead of running past it.
Label &label(Form &form, const QString &name, int index, Window *container, const QString &caption, double left,
             double top, double width, double height)
{
    Label &text = placed<Label>(form, name, index, container, left, top, width, height);
    text.setCaption(caption);
    text.setBackStyle(vbTransparent);
    text.setWordWrap(true);
    return text;
}

void FrmMain::layOut()
{
    // The control libraries bind late, as the window's components do.
    platform::controls::ComponentRegistry::loadLibrary(QStringLiteral("QorvTab"));
    platform::controls::ComponentRegistry::loadLibrary(QStringLiteral("Qorv7Bar"));

    setCaption(build_.designCaption);
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(vbStartUpScreen);
    // The design's size is the area its controls fill: the round button reaches
    // 30 twips short of its right and bottom edges.
    setClientSize(10755, 7605);

    QorvTab1 = &userControl(*this, QStringLiteral("QorvTab1"), nullptr, QStringLiteral("QorvTabsControl.QorvTab"), 0, 0,
                            scaleWidth(), scaleHeight());
    QorvTab1->letProperty(tab::dispidTabCaption, QStringLiteral("Disque de données"), {Value(int32_t(1))});
    QorvTab1->letProperty(tab::dispidTabWidth, int32_t(110), {Value(int32_t(1))});
    QorvTab1->callMethod(tab::dispidAddTab, {Value(int32_t(90)), Value(QStringLiteral("Options..."))});
    QorvTab1->letProperty(tab::dispidTabHeight, int32_t(32));
    QorvTab1->letProperty(tab::dispidBackColor, Value::color(12607552));
    QorvTab1->letProperty(tab::dispidForeColor, Value::color(12632256));
    QorvTab1->letProperty(tab::dispidForeColorActive, Value::color(33023));
    QorvTab1->letProperty(tab::dispidForeColorHot, Value::color(49407));
    QorvTab1->letProperty(tab::dispidFrameColor, Value::color(16761024));
    QorvTab1->letProperty(tab::dispidMaskColor, Value::color(16711935));
    QorvTab1->letProperty(tab::dispidTabOffset, int32_t(50));
    QorvTab1->letProperty(tab::dispidIs3D, true);
    QorvTab1->setProperty(tab::dispidFont, Font(QStringLiteral("MS Sans Serif"), 8.25));

    // The pages first, so that everything at window level lies above them.
    for (int i = 0; i <= 3; ++i)
        page(*this, QStringLiteral("RootContainer1"), i, QorvTab1);
    for (int i : {0, 1, 2, 40})
        page(*this, QStringLiteral("BurnDataContainer1"), i, QorvTab1);
    RootContainer1 = controlArray<Frame3D>(QStringLiteral("RootContainer1"));
    BurnDataContainer1 = controlArray<Frame3D>(QStringLiteral("BurnDataContainer1"));

    layOutDiscFormatPage();
    layOutHiddenFormatPages();
    layOutOptionsPage();
    layOutBurnSettingsPage();
    layOutListPage();
    layOutBurnPage();
    layOutWindowLevel();
    connectHandlers();
}

void FrmMain::layOutWindowLevel()
{
    Image1 = &placed<Image>(*this, QStringLiteral("Image1"), -1, QorvTab1, 0, 0, 735, 975);
    Image1->setStretch(true);
    Image1->setPicture(Picture(logoPicture()));
    layOutOwnWindowLevel();
    QorvKnob1 = &knob(*this, QStringLiteral("QorvKnob1"), -1, QorvTab1, QStringLiteral("×"), 9855, 6660, 870, 915);
    QorvKnob1->setToolTipText(QStringLiteral("Retour"));
    NextButton = &knob(*this, QStringLiteral("NextButton"), -1, QorvTab1, QStringLiteral(">"), 10080, 3375, 600, 600);
    PreviousButton = &knob(*this, QStringLiteral("PreviousButton"), -1, QorvTab1, QStringLiteral("<"), 45, 3375, 600, 600);
    Qorv7BarWait1 = &userControl(*this, QStringLiteral("Qorv7BarWait1"), QorvTab1, QStringLiteral("Qorv7Bar.Qorv7BarWait"),
                                 1530, 630, 7665, 255);
    Qorv7BarWait1->setVisible(false);

    Frame3DWait = &placed<Frame3D>(*this, QStringLiteral("Frame3DWait"), -1, QorvTab1, 90, WaitParked, 10590, 1905);
    Frame3DWait->setCaption(QStringLiteral("                  Veuillez patienter"));
    Frame3DWait->setBackColor(PageColor);
    Image &waitPicture = placed<Image>(*this, QStringLiteral("Image2"), -1, Frame3DWait, 600, 450, 1200, 1200);
    waitPicture.setStretch(true);
    waitPicture.setPicture(Picture(waitingPicture()));
    MessageWait = &label(*this, QStringLiteral("MessageWait"), -1, Frame3DWait,
                         QStringLiteral("Analyse du média en cours..."), 2400, 750, 7500, 600);
    MessageWait->setFont(Font(QStringLiteral("Arial"), 12, true));
}

void FrmMain::layOutRecorderList(Window *container, const Place &labelAt, const Place &listAt)
{
    Label1 = &label(*this, QStringLiteral("Label1"), -1, container, QStringLiteral("Graveur :"), labelAt.left,
                    labelAt.top, labelAt.width, labelAt.height);
    Combo1 = &placed<ComboBox>(*this, QStringLiteral("Combo1"), -1, container, listAt);
    Combo1->setStyle(vbComboDropdownList);
}

void FrmMain::layOutDiscFormatPage()
{
    Frame3D &formats = RootContainer1(0);
    label(*this, QStringLiteral("Label2"), 0, &formats, build_.discFormatTitle, 585, 135, 7665, 1230)
        .setFont(Font(QStringLiteral("Arial"), 14.25, true));
    layOutOwnDiscFormatControls(formats);

    const QString captions[] = {QStringLiteral("Disque Blue-Ray"), QStringLiteral("Disque DVD"), QStringLiteral("Disque CD")};
    for (int i = 0; i < 3; ++i)
        knob(*this, QStringLiteral("QorvKnob2"), i, &formats, captions[i], build_.formatButtons[i].left,
             build_.formatButtons[i].top, build_.formatButtons[i].width, build_.formatButtons[i].height);
    knob(*this, QStringLiteral("QorvKnob2"), 3, &formats, build_.detectCaption, build_.detectButton.left,
         build_.detectButton.top, build_.detectButton.width, build_.detectButton.height);
    QorvKnob2 = controlArray<QorvKnob>(QStringLiteral("QorvKnob2"));
    for (QorvKnob &button : QorvKnob2) {
        button.setBackColor(platform::outside::knobActiveColor);
        button.setBackOver(platform::outside::knobActiveColor);
        button.setFont(Font(QStringLiteral("Arial"), 12, true));
    }
}

// The audio and video pages are never shown; only their buttons' colours change.
void FrmMain::layOutHiddenFormatPages()
{
    const QString audio[] = {QStringLiteral("Disque DVD audio"), QStringLiteral("Disque CD audio"),
                             QStringLiteral("Détecter le disque")};
    const QString video[] = {QStringLiteral("Disque DVD vidéo"), QStringLiteral("Disque DVD DL vidéo"),
                             QStringLiteral("Détecter le disque")};
    // The buttons start at 590, 3145 and 5700. With a width of 2535 that leaves 20 between
    // neighbours, and the last one ends at 8235, inside the page width of 8925.
    for (int i = 0; i < 3; ++i) {
        knob(*this, QStringLiteral("QorvButtonAudio"), i, &RootContainer1(1), audio[i], 590 + 2555 * i, 1500, 2535, 2535);
        knob(*this, QStringLiteral("QorvButtonVideo"), i, &RootContainer1(2), video[i], 590 + 2555 * i, 1500, 2535, 2535);
    }
    for (int page : {1, 2})
        label(*this, QStringLiteral("Label2"), page, &RootContainer1(page), QStringLiteral("Choisir le format du disque"),
              585, 135, 7665, 1230);
    // Label2 spans three pages: index 0 was added by layOutDiscFormatPage, 1 and 2 just above.
    // This function must therefore run after that one, or the array would lack the title of the
    // first page.
    Label2 = controlArray<Label>(QStringLiteral("Label2"));
    QorvButtonAudio = controlArray<QorvKnob>(QStringLiteral("QorvButtonAudio"));
    QorvButtonVideo = controlArray<QorvKnob>(QStringLiteral("QorvButtonVideo"));
}

// The two frames carry the indexes 13 and 14, so SorlFrameOption has no element 0. Buttons and
// fields are children of their frame and their places count from its corner.
void FrmMain::layOutOptionsPage()
{
    Frame3D &options = RootContainer1(3);
    SorlFrame &iso = placed<SorlFrame>(*this, QStringLiteral("SorlFrameOption"), 13, &options, 585, 450, 7755, 1335);
    iso.setCaption(QStringLiteral("Image ISO"));
    BurnISO = &knob(*this, QStringLiteral("BurnISO"), -1, &iso, QStringLiteral("Graver une image ISO"), 2340, 420, 3075, 645);

    SorlFrame &setup = placed<SorlFrame>(*this, QStringLiteral("SorlFrameOption"), 14, &options, 585, 2025, 7755, 3900);
    setup.setCaption(QStringLiteral("Configuration"));
    Label15 = &label(*this, QStringLiteral("Label15"), -1, &setup, QStringLiteral("Répertoire temporaire : "), 240, 480,
                     2000, 315);
    RepTempTxt = &placed<TextBox>(*this, QStringLiteral("RepTempTxt"), -1, &setup, 2280, 435, 4500, 345);
    // Locked against typing, so the path changes only from code. WindowBurnPage::stagingFolder
    // reads this box when the image building asks for its folder.
    RepTempTxt->setLocked(true);
    TempSearch = &placed<platform::outside::SorlCommand>(*this, QStringLiteral("TempSearch"), -1, &setup, 6870, 435, 600, 345);
    TempSearch->setCaption(QStringLiteral("..."));
    GraveurPossibilities = &knob(*this, QStringLiteral("GraveurPossibilities"), -1, &setup,
                                 QStringLiteral("Caractéristiques du graveur"), 2340, 1140, 3075, 645);
    EraseDiscbutton = &knob(*this, QStringLiteral("EraseDiscbutton"), -1, &setup,
                            QStringLiteral(" Effacer un disque RW "), 2340, 2010, 3075, 645);
    lblErase = &label(*this, QStringLiteral("lblErase"), -1, &setup, QStringLiteral("Effacement...."), 240, 2850, 7275, 795);
    lblErase->setAlignment(vbCenter);
    // Takes up its place below the erase button but starts hidden.
    lblErase->setVisible(false);
    SorlFrameOption = controlArray<SorlFrame>(QStringLiteral("SorlFrameOption"));
}

void FrmMain::layOutBurnSettingsPage()
{
    Frame3D &settings = BurnDataContainer1(0);
    Label3 = &label(*this, QStringLiteral("Label3"), -1, &settings, QStringLiteral("Disque de données"), 585, 135, 7665, 495);
    Label3->setFont(Font(QStringLiteral("Arial"), 14.25, true));

    // The disc-type frames lie at one place; the one in view has Left 45.
    const QString frames[] = {QStringLiteral("Type du disque Blue Ray"), QStringLiteral("Type du disque DVD"),
                              QStringLiteral("Type du disque CD"), QStringLiteral("Type du disque inséré dans le lecteur")};
    for (int i = 0; i < 4; ++i)
        placed<SorlFrame>(*this, QStringLiteral("SorlFrame1"), i, &settings, FrameParked, 765, 4335, 4275)
            .setCaption(frames[i]);
    // Copies of the frames that the pages keep parked.
    for (int i = 4; i <= 12; ++i)
        placed<SorlFrame>(*this, QStringLiteral("SorlFrame1"), i, &BurnDataContainer1(40), FrameParked, 765, 4335, 4275)
            .setCaption(frames[(i - 4) % 4]);
    SorlFrame1 = controlArray<SorlFrame>(QStringLiteral("SorlFrame1"));

    option(*this, QStringLiteral("BDOptionButton1"), 0, &SorlFrame1(0), QStringLiteral("Simple Face"), 600);
    option(*this, QStringLiteral("BDOptionButton1"), 1, &SorlFrame1(0), QStringLiteral("Double Face"), 1050);
    option(*this, QStringLiteral("DVDOptionButton1"), 0, &SorlFrame1(1), QStringLiteral("Simple Face"), 600);
    option(*this, QStringLiteral("DVDOptionButton1"), 1, &SorlFrame1(1), QStringLiteral("Double Face"), 1050);
    option(*this, QStringLiteral("CDOptionButton1"), 0, &SorlFrame1(2), QStringLiteral("74 mn / 640 Mo"), 600);
    option(*this, QStringLiteral("CDOptionButton1"), 1, &SorlFrame1(2), QStringLiteral("80 mn / 700 Mo"), 1050);
    option(*this, QStringLiteral("CDOptionButton1"), 2, &SorlFrame1(2), QStringLiteral("90 mn / 800 Mo"), 1500);
    BDOptionButton1 = controlArray<SorlOptionButton>(QStringLiteral("BDOptionButton1"));
    DVDOptionButton1 = controlArray<SorlOptionButton>(QStringLiteral("DVDOptionButton1"));
    CDOptionButton1 = controlArray<SorlOptionButton>(QStringLiteral("CDOptionButton1"));
    Label5 = &label(*this, QStringLiteral("Label5"), -1, &SorlFrame1(3), {}, 240, 600, 3855, 1500);
    Label5->setFont(Font(QStringLiteral("Arial"), 9.75, true));

    SorlFrame2 = &placed<SorlFrame>(*this, QStringLiteral("SorlFrame2"), -1, &settings, 4500, 765, 4290, 4275);
    SorlFrame2->setCaption(QStringLiteral("Modalité de gravure"));
    const QString captions[] = {QStringLiteral("Mode de données : "), QStringLiteral("Système de fichiers : "),
                                QStringLiteral("Vitesse de gravure")};
    for (int i = 0; i < 3; ++i) {
        label(*this, QStringLiteral("Label4"), i, SorlFrame2, captions[i], 180, 450 + 630 * i, 1800, 315);
        placed<ComboBox>(*this, QStringLiteral("Combo2"), i, SorlFrame2, 2040, 405 + 630 * i, 2070, 315)
            .setStyle(vbComboDropdownList);
    }
    Combo2 = controlArray<ComboBox>(QStringLiteral("Combo2"));
    Combo2(0).addItem(QStringLiteral("Mode 1"));
    Combo2(0).addItem(QStringLiteral("Mode 2 / XA"));
    Combo2(1).addItem(QStringLiteral("ISO 9660"));
    Combo2(1).addItem(QStringLiteral("Joliet"));
    Combo2(1).addItem(QStringLiteral("UDF"));
    Combo2(0).setListIndex(0);
    Combo2(1).setListIndex(1);
    option(*this, QStringLiteral("MultiSession"), 0, SorlFrame2, QStringLiteral("Démarrer un disque Multisession"), 2430);
    option(*this, QStringLiteral("MultiSession"), 1, SorlFrame2, QStringLiteral("Continuer un disque Multisession"), 2880);
    option(*this, QStringLiteral("MultiSession"), 2, SorlFrame2, QStringLiteral("Pas de Multisession"), 3330);
    MultiSession = controlArray<SorlOptionButton>(QStringLiteral("MultiSession"));
    MultiSession(0).setValue(1);
    layOutOwnBurnSettingsControls(settings);
}

void FrmMain::layOutListPage()
{
    Frame3D &list = BurnDataContainer1(1);
    label(*this, QStringLiteral("Label9"), -1, &list, QStringLiteral("Nom du disque : "), 135, 285, 1500, 255);
    DiscName = &placed<TextBox>(*this, QStringLiteral("DiscName"), -1, &list, 1680, 240, 4500, 285);
    DiscName->setMaxLength(32);

    ImageList1 = &placed<ImageList>(*this, QStringLiteral("ImageList1"), -1, &list, 0, 0, 0, 0);
    ImageList1->listImages().add(QStringLiteral("FD"), Picture(folderPicture()));
    ListFile = &placed<ListView>(*this, QStringLiteral("ListFile"), -1, &list, 135, 540, 6990, 5010);
    ListFile->setFullRowSelect(true);

    const struct {
        QorvKnob **button;
        const char *name;
        const char *caption;
        double top;
    } buttons[] = {
        {&QorvKnob7, "QorvKnob7", "Créer un répertoire", 585},   {&QorvKnob3, "QorvKnob3", "Ajouter un répertoire", 1215},
        {&QorvKnob4, "QorvKnob4", "Ajouter un fichier", 1845},   {&QorvKnob5, "QorvKnob5", "Supprimer un élément", 2475},
        {&QorvKnob8, "QorvKnob8", "Ouvrir explorateur", 3540},   {&QorvKnob9, "QorvKnob9", "Charger un projet", 3540},
        {&QorvKnob6, "QorvKnob6", "Enregistrer le projet", 3540},
    };
    for (const auto &b : buttons)
        *b.button = &knob(*this, QString::fromLatin1(b.name), -1, &list, QString::fromUtf8(b.caption), 7200, b.top, 1635, 555);
    QorvKnob9->setVisible(false);
    QorvKnob6->setVisible(false);

    Qorv7CalcProgressBar1 = &userControl(*this, QStringLiteral("Qorv7CalcProgressBar1"), &list,
                                         QStringLiteral("Qorv7Bar.Qorv7CalcProgressBar"), 135, 5700, 6990, 330);
    Qorv7CalcProgressBar1->letProperty(qorv7bar::dispidCalcLimit, int32_t(91));
    Label11 = &label(*this, QStringLiteral("Label11"), -1, &list, QStringLiteral("0 Mo"), 135, 6090, 3000, 315);
    Label10 = &label(*this, QStringLiteral("Label10"), -1, &list, QStringLiteral("800 Mo"), 4125, 6090, 3000, 315);
    Label10->setAlignment(vbRightJustify);
    layOutOwnListControls(list);
}

// Holds the controls that WindowBurnPage drives during an image build or a save: Label14 for the
// status, the two bars and, by way of ShowLog, the log.
void FrmMain::layOutBurnPage()
{
    Frame3D &burn = BurnDataContainer1(2);
    Label13 = &label(*this, QStringLiteral("Label13"), -1, &burn, QStringLiteral("Gravure"), 585, 135, 7665, 495);
    Label13->setFont(Font(QStringLiteral("Arial"), 14.25, true));
    Label14 = &label(*this, QStringLiteral("Label14"), -1, &burn,
                     QStringLiteral("Choisissez de créer une image disque Iso ou de graver un disque."), 585, 720, 7665, 600);
    // Both bars come from the same control class, so one dispatch identifier sets the value of
    // either. They start hidden and are shown through setProgressVisible and setFileBarVisible.
    Qorv7ProgressBar1 = &userControl(*this, QStringLiteral("Qorv7ProgressBar1"), &burn,
                                     QStringLiteral("Qorv7Bar.Qorv7ProgressBar"), 585, 1395, 7665, 300);
    Qorv7ProgressBar1->setVisible(false);
    FileBar = &userControl(*this, QStringLiteral("FileBar"), &burn, QStringLiteral("Qorv7Bar.Qorv7ProgressBar"), 585, 1800,
                           7665, 300);
    FileBar->setVisible(false);
    LogTxtBox = &placed<TextBox>(*this, QStringLiteral("LogTxtBox"), -1, &burn, 585, 2205, 7665, 2745);
    // A single-line box could neither break the log into lines nor scroll it. Locking it still
    // lets the user scroll and select the text.
    LogTxtBox->setMultiLine(true);
    LogTxtBox->setScrollBars(3);
    LogTxtBox->setLocked(true);
    knob(*this, QStringLiteral("BurnButton"), 0, &burn, QStringLiteral("Graver"), 585, 5175, 2400, 900);
    knob(*this, QStringLiteral("BurnButton"), 1, &burn, QStringLiteral("Crééer une image ISO"), 3240, 5175, 2400, 900);
    // The stop button has its own place beside the other two, and is hidden until a write starts.
    knob(*this, QStringLiteral("BurnButton"), 2, &burn, QStringLiteral("Annuler"), 5850, 5175, 2400, 900).setVisible(false);
    BurnButton = controlArray<QorvKnob>(QStringLiteral("BurnButton"));
    Commandpoke = &placed<CommandButton>(*this, QStringLiteral("Commandpoke"), -1, &burn, 0, 0, 0, 0);
    Commandundo = &placed<CommandButton>(*this, QStringLiteral("Commandundo"), -1, &burn, 0, 0, 0, 0);
    DDETool = &placed<TextBox>(*this, QStringLiteral("DDETool"), -1, &burn, 0, 0, 0, 0);
    // The element type is spelled out because the three pointers are of different classes, from
    // which a plain braced list could not deduce a common one.
    for (Control *hidden : std::initializer_list<Control *>{Commandpoke, Commandundo, DDETool})
        hidden->setVisible(false);
}

void FrmMain::connectHandlers()
{
    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    QorvTab1->onEvent = [this](const QString &name, Arguments &args) {
        if (name == QLatin1String("TabPressed"))
            QorvTab1_TabPressed(args.at(0).value().toInteger());
    };
    NextButton->onClick = [this](int) { NextButton_Click(); };
    PreviousButton->onClick = [this](int) { PreviousButton_Click(); };
    QorvKnob1->onClick = [this](int) { QorvKnob1_Click(); };
    Combo1->onClick = [this] { Combo1_Click(); };
    for (QorvKnob &button : QorvKnob2)
        button.onClick = [this](int Index) { QorvKnob2_Click(Index); };
    for (SorlOptionButton &button : BDOptionButton1)
        button.onClick = [this](int Index) { BDOptionButton1_Click(Index); };
    for (SorlOptionButton &button : DVDOptionButton1)
        button.onClick = [this](int Index) { DVDOptionButton1_Click(Index); };
    for (SorlOptionButton &button : CDOptionButton1)
        button.onClick = [this](int Index) { CDOptionButton1_Click(Index); };
    connectItemHandlers();
    connectDialogHandlers();
    connectDropHandlers();
    connectOwnHandlers();
}

} // namespace mainwindow
