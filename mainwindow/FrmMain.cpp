#include "FrmMain.h"

#include "progressbars/Qorv7Bar.h"
#include "tabstrip/QorvTab.h"

#include "common/Dec.h"
#include "common/cSysImageList.h"
#include "common/MediaCheck.h"
#include "common/RecorderEnumeration.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/settings/Settings.h"


namespace mainwindow {

using namespace common;
using namespace platform::forms;
using platform::controls::Value;
using platform::runtime::MsgBox;
using platform::runtime::Variant;
namespace rt = platform::runtime;
namespace outside = platform::outside;

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString BurnPageStatus = QStringLiteral("Choisissez de créer une image disque Iso ou de graver un disque.");

// One disc format of the burn-settings page.
struct FormatSettings {
    double capacity;
    const char *title;
    int dataMode;     // selected data mode; -1 leaves the selection as it is
    bool dataModeEnabled;
    int fileSystem;
    bool fileSystemEnabled;
    QStringList speeds;
    int16_t mediaType;
};

const FormatSettings &formatSettings(int16_t discType)
{
    static const FormatSettings formats[] = {
        {25000000000.0, "Disque de données : Blue-Ray", -1, false, 2, false,
         {QStringLiteral("Maximum"), QStringLiteral("4x"), QStringLiteral("2x"), QStringLiteral("1x")}, 18},
        {4700000000.0, "Disque de données : DVD", -1, false, 1, true,
         {QStringLiteral("Maximum"), QStringLiteral("16x"), QStringLiteral("8x"), QStringLiteral("4x"), QStringLiteral("2x"),
          QStringLiteral("1x")},
         6},
        {640000000.0, "Disque de données : CD", 1, true, 1, true,
         {QStringLiteral("Maximum"), QStringLiteral("48x"), QStringLiteral("32x"), QStringLiteral("24x"),
          QStringLiteral("16x"), QStringLiteral("8x"), QStringLiteral("4x"), QStringLiteral("2x"), QStringLiteral("1x")},
         2},
    };
    return formats[discType];
}

// The disc type a detected medium name belongs to (its first two characters),
// or -1 for a text that names no writable medium.
int16_t familyOf(const QString &mediaName)
{
    const QString start = mediaName.left(2);
    if (start == QLatin1String("Bl") || start == QLatin1String("BD"))
        return Dec::BluRay;
    if (start == QLatin1String("DV"))
        return Dec::Dvd;
    if (start == QLatin1String("CD"))
        return Dec::Cd;
    return -1;
}

// A disc-format or media button in the active or in the grey look.
void setLook(QorvKnob &button, bool active)
{
    const Variant colour(int32_t(active ? outside::knobActiveColor : outside::knobGreyColor));
    button.dispatchSet(outside::dispidBackColor, colour);
    button.dispatchSet(outside::dispidKnobBackOver, colour);
}

void enableOption(SorlOptionButton &option, bool enabled) { option.dispatchSet(outside::dispidOptionEnabled, Variant(enabled)); }
void choose(SorlOptionButton &option) { option.dispatchSet(outside::dispidOptionValue, Variant(int32_t(1))); }

} // namespace

FrmMain::FrmMain(const Build &build) : build_(build) {}

void FrmMain::create()
{
    layOut();
    connectWriteHandlers();
}

FrmMain::~FrmMain() = default;

// --- start-up --------------------------------------------------------------

void FrmMain::loadRecordersAndPages()
{
    FirstActivation = true;

    const int16_t n = EnumerateRecorders();
    Combo1->clear();
    if (n > 0) {
        NoRecorderFound = false;
        for (int i = 0; i < n; ++i) {
            const RecorderInfo &row = IMAPI_2::Recorders[size_t(i)];
            Combo1->addItem(row.VendorId + QLatin1Char(':') + row.ProductId + QStringLiteral(" (") + row.VolumePath +
                            QLatin1Char(')'));
        }
        const QString s = platform::settings::GetSetting(build_.appName, QStringLiteral("Drive"), QStringLiteral("Default"));
        for (int i = 0; i < Combo1->listCount(); ++i)
            if (Combo1->list(i) == s)
                Combo1->setListIndex(i);
        if (Combo1->listIndex() == -1)
            Combo1->setListIndex(0);
    } else {
        NoRecorderFound = true;
    }

    RepTempTxt->setText(platform::settings::GetSetting(build_.appName, QStringLiteral("Option"), QStringLiteral("TempDir"),
                                                       GetTempDir().toString()));
    ResetContainer();
    setSelectedTab(1);

    Dec::SysImageList = std::make_shared<cSysImageList>();
    Dec::SysImageList->setIconSizeX(16);
    Dec::SysImageList->setIconSizeY(16);
    Dec::SysImageList->Create();

    ListFile->setVisible(true);
    ListFile->setVisible(false);
    ListFile->setIcons(ImageList1);
    ListFile->setSmallIcons(ImageList1);
    addFileListColumns(*ListFile);
    ListFile->setView(lvwReport);
    ListFile->setVisible(true);
}

void FrmMain::warnNoRecorder()
{
    MsgBox(QStringLiteral("Votre système ne semble pas posséder de graveur compatible. "), rt::vbExclamation,
           build_.appName);
}

// --- pages and navigation --------------------------------------------------

int32_t FrmMain::selectedTab() const { return QorvTab1->getProperty(tabstrip::dispidSelectedTab).toLong(); }
void FrmMain::setSelectedTab(int32_t tab) { QorvTab1->letProperty(tabstrip::dispidSelectedTab, tab); }

void FrmMain::QorvTab1_TabPressed(int16_t PreviousTab)
{
    if (Dec::BurnDataMode != 0) {
        if (selectedTab() != PreviousTab)
            setSelectedTab(PreviousTab);
        return;
    }
    lblErase->setVisible(false);
    Dec::BurnDataMode = 0;
    ResetContainer();
    const bool discFormats = selectedTab() == 1;
    RootContainer1(0).setTop(discFormats ? PageInView : PageParked);
    RootContainer1(1).setTop(PageParked);
    RootContainer1(2).setTop(PageParked);
    RootContainer1(3).setTop(discFormats ? OptionsParked : PageInView);
}

void FrmMain::NextButton_Click()
{
    if (Dec::BurnDataMode == 0) {
        setSelectedTab(selectedTab() == 2 ? 1 : selectedTab() + 1);
    } else if (Dec::BurnDataMode == 1) {
        if (Dec::BurnDataStep >= 2) {
            rt::Beep();
            return;
        }
        BurnDataContainer1(Dec::BurnDataStep).setTop(PageParked);
        ++Dec::BurnDataStep;
        BurnDataContainer1(Dec::BurnDataStep).setTop(PageInView);
        if (Dec::BurnDataStep == 1)
            DiscName->setFocus();
        if (Dec::BurnDataStep == 2)
            ResetBurnPage();
    }
}

void FrmMain::PreviousButton_Click()
{
    if (Dec::BurnDataMode == 0) {
        setSelectedTab(selectedTab() == 1 ? 2 : selectedTab() - 1);
    } else if (Dec::BurnDataMode == 1) {
        if (Dec::BurnDataStep <= 0) {
            rt::Beep();
            return;
        }
        BurnDataContainer1(Dec::BurnDataStep).setTop(PageParked);
        --Dec::BurnDataStep;
        BurnDataContainer1(Dec::BurnDataStep).setTop(PageInView);
    }
}

void FrmMain::ResetBurnPage()
{
    Qorv7ProgressBar1->setVisible(false);
    BurnButton(0).setVisible(true);
    BurnButton(1).setVisible(true);
    BurnButton(2).setVisible(false);
    Label14->setCaption(BurnPageStatus);
    LogTxtBox->setText({});
}

void FrmMain::backToTabPages()
{
    ResetContainer();
    Dec::BurnDataMode = 0;
    setSelectedTab(selectedTab());
}

void FrmMain::ResetContainer()
{
    for (int i = 0; i <= BurnDataContainer1.count(); ++i)
        if (BurnDataContainer1.exists(i))
            BurnDataContainer1(i).setTop(PageParked);
}

void FrmMain::ShowBurndataContainer(int16_t Step)
{
    ResetContainer();
    if (BurnDataContainer1.exists(Step))
        BurnDataContainer1(Step).setTop(PageInView);
}

void FrmMain::ShowWaitBar(bool show)
{
    Qorv7BarWait1->setVisible(show);
    Qorv7BarWait1->letProperty(qorv7bar::dispidEnable, show);
}

void FrmMain::ShowLog(const QString &strLog, int16_t LogClear)
{
    if (LogClear == -1)
        LogTxtBox->setText({});
    if (strLog.isEmpty())
        return;
    QString text = LogTxtBox->text();
    if (!text.isEmpty())
        text += Crlf;
    LogTxtBox->setText(text + strLog);
    LogTxtBox->setSelStart(int(LogTxtBox->text().size()));
}

// --- recorder choice and disc formats --------------------------------------

void FrmMain::chooseRecorder()
{
    Dec::RecorderIndex = int16_t(Combo1->listIndex());
    SetBurnPossibilities(Dec::RecorderIndex);
    try {
        platform::settings::SaveSetting(build_.appName, QStringLiteral("Drive"), QStringLiteral("Default"), Combo1->text());
    } catch (const rt::Error &error) {
        // A settings file that cannot be written or is damaged: the choice holds
        // for this session (the store keeps it) and the file stays as it is.
        qWarning("%s", qPrintable(error.description()));
    }
}

void FrmMain::SetBurnPossibilities(int16_t Burner)
{
    const int16_t b = int16_t(IMAPI_2::Recorders.at(size_t(Burner)).MediaBits);
    setLook(QorvKnob2(0), b & 0x20);
    if (b & 0x20)
        enableOption(BDOptionButton1(1), b & 0x40);

    const bool dvd = b & 4;
    setLook(QorvKnob2(1), dvd);
    setLook(QorvButtonAudio(0), dvd);
    setLook(QorvButtonVideo(0), dvd);
    if (dvd) {
        enableOption(DVDOptionButton1(1), b & 8);
        setLook(QorvButtonVideo(1), b & 8);
    } else {
        setLook(QorvButtonVideo(1), false);
        setLook(QorvButtonVideo(2), false);
    }

    setLook(QorvKnob2(2), b & 1);
    setLook(QorvButtonAudio(1), b & 1);
}

void FrmMain::enterBurnSettings()
{
    if (Dec::MediaType != -1) {
        Dec::BurnDataMode = 1;
        Dec::BurnDataStep = 0;
        RootContainer1(0).setTop(PageParked);
        BurnDataContainer1(0).setTop(PageInView);
    } else {
        RootContainer1(0).setTop(PageInView);
    }
}

// --- disc type -------------------------------------------------------------

void FrmMain::PrepareDiscType(int16_t &t)
{
    Dec::MediaType = 0;
    detectedMedium_ = 0;
    for (SorlFrame &frame : SorlFrame1)
        frame.setLeft(FrameParked);
    if (SorlFrame1.exists(t))
        SorlFrame1(t).setLeft(FrameInView);
    Combo2(2).clear();
    for (SorlOptionButton &option : MultiSession)
        enableOption(option, true);
    choose(MultiSession(0));

    if (t >= Dec::BluRay && t <= Dec::Cd) {
        const FormatSettings &format = formatSettings(t);
        Dec::MediaCapacity = format.capacity;
        Label3->setCaption(QString::fromUtf8(format.title));
        if (format.dataMode >= 0)
            Combo2(0).setListIndex(format.dataMode);
        Combo2(0).setEnabled(format.dataModeEnabled);
        Combo2(1).setListIndex(format.fileSystem);
        Combo2(1).setEnabled(format.fileSystemEnabled);
        for (const QString &speed : format.speeds)
            Combo2(2).addItem(speed);
        Combo2(2).setListIndex(0);
        ControlArray<SorlOptionButton> options[] = {BDOptionButton1, DVDOptionButton1, CDOptionButton1};
        choose(options[t](0));
        Dec::MediaType = format.mediaType;
    } else if (t == Dec::DetectInserted && !DetectInsertedDisc(t)) {
        return;
    }
    prepareDiscTypeEnd();
}

bool FrmMain::DetectInsertedDisc(int16_t &t)
{
    Label3->setCaption(QStringLiteral("Disque de données"));
    RootContainer1(0).setTop(PageParked);
    rt::DoEvents();
    ShowWaitBar(true);
    Frame3DWait->setTop(WaitInView);
    rt::DoEvents();
    setMousePointer(vbHourglass);

    std::vector<WriteSpeedEntry> speeds;
    bool sessionImported = false;
    bool mediaBlank = false;
    // Without a row of the recorder table to check, the recorder counts as unavailable.
    const bool known = Dec::RecorderIndex >= 0 && size_t(Dec::RecorderIndex) < IMAPI_2::Recorders.size();
    const QString text = known ? CheckRecorderAndMedia(IMAPI_2::Recorders[size_t(Dec::RecorderIndex)], speeds, true,
                                                       &Dec::FreeSpaceOnMedia, &sessionImported, &mediaBlank, true)
                               : UnavailableRecorderText;

    setMousePointer(vbDefault);
    Frame3DWait->setTop(WaitParked);
    if (text.isEmpty()) {
        ShowWaitBar(false);
        Dec::MediaType = -1;
        return false;
    }
    const QString s = text.trimmed();
    const int16_t family = familyOf(s);
    if (text.startsWith(QLatin1String("Le graveur est vide ")) || family < 0) {
        Dec::MediaType = -1;
        ShowWaitBar(false);
        MsgBox(QStringLiteral("Le graveur est vide ou le média est incompatible à la gravure."), rt::vbExclamation,
               QStringLiteral("Vérifiez le graveur et son média !"));
        return false;
    }

    Label5->setCaption(s + QStringLiteral(" - Place disponible : ") + SizeTextMoGo(Dec::FreeSpaceOnMedia));
    Dec::MediaCapacity = Dec::FreeSpaceOnMedia.toDouble();
    if (sessionImported)
        choose(MultiSession(1));
    for (const WriteSpeedEntry &entry : speeds) {
        const int16_t factor = entry.Factor.toInteger();
        Combo2(2).addItem(factor != 0 ? QString::number(factor) + QLatin1Char('x') : entry.SectorsPerSecond.toString());
    }
    if (!speeds.empty())
        Combo2(2).setListIndex(0);

    t = family;
    const FormatSettings &format = formatSettings(family);
    if (format.dataMode >= 0)
        Combo2(0).setListIndex(format.dataMode);
    Combo2(0).setEnabled(format.dataModeEnabled);
    Combo2(1).setListIndex(format.fileSystem);
    Combo2(1).setEnabled(format.fileSystemEnabled);
    ShowWaitBar(false);
    // The burn derives the medium it asks for from the detected disc: 8 is DVD+R double layer.
    detectedMedium_ = family == Dec::Dvd && s.contains(QLatin1String("Dual Layer")) ? int16_t(8) : format.mediaType;
    Dec::MediaType = 0;
    return true;
}

void FrmMain::BDOptionButton1_Click(int Index)
{
    static const double capacities[] = {25000000000.0, 50000000000.0};
    if (Index >= 0 && Index < 2)
        Dec::MediaCapacity = capacities[Index];
    ShowCapacity();
}

void FrmMain::DVDOptionButton1_Click(int Index)
{
    static const double capacities[] = {4700000000.0, 8500000000.0};
    static const int16_t mediaTypes[] = {6, 8};
    if (Index >= 0 && Index < 2) {
        Dec::MediaCapacity = capacities[Index];
        Dec::MediaType = mediaTypes[Index];
    }
    ShowCapacity();
}

void FrmMain::CDOptionButton1_Click(int Index)
{
    static const double capacities[] = {640000000.0, 700000000.0, 800000000.0};
    if (Index >= 0 && Index < 3)
        Dec::MediaCapacity = capacities[Index];
    ShowCapacity();
}

void FrmMain::ShowCapacity()
{
    Label10->setCaption(SizeTextMoGo(Dec::MediaCapacity));
    CalcSpaceOnMedia(0.0);
}

// --- used space ------------------------------------------------------------

void FrmMain::CalcSpaceOnMedia(const Variant &SpaceToAdd)
{
    const double scale = Dec::MediaCapacity / 0.9;
    Dec::SpaceUsedOnMedia += SpaceToAdd.toDouble();
    // A disc without capacity is full as soon as anything is listed.
    double p = scale > 0 ? Dec::SpaceUsedOnMedia / scale * 100 : (Dec::SpaceUsedOnMedia > 0 ? 100 : 0);
    if (p > 100)
        p = 100;
    Qorv7CalcProgressBar1->letProperty(qorv7bar::dispidCalcValue, rt::CLng(p));
    Label11->setCaption(SizeText(Dec::SpaceUsedOnMedia));
}

void FrmMain::ResetSpaceUsedOnMedia()
{
    Dec::SpaceUsedOnMedia = 0;
    Qorv7CalcProgressBar1->letProperty(qorv7bar::dispidCalcValue, int32_t(0));
}

} // namespace mainwindow
