#include "Probe.h"
#include "ScriptedItemDialog.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace shelldialogs;
namespace shell = platform::shell;

namespace {

// A customize interface is only looked at for whether the dialog has one.
class NoCustomize final : public shell::IFileDialogCustomize {
public:
    shell::HRESULT QueryInterface(const shell::GUID &, void **object) override
    {
        *object = nullptr;
        return shell::E_NOINTERFACE;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }
#define REFUSE(...) \
    shell::HRESULT __VA_ARGS__ override { return shell::E_NOTIMPL; }
    REFUSE(EnableOpenDropDown(shell::DWORD))
    REFUSE(AddMenu(shell::DWORD, const QString &))
    REFUSE(AddPushButton(shell::DWORD, const QString &))
    REFUSE(AddComboBox(shell::DWORD))
    REFUSE(AddRadioButtonList(shell::DWORD))
    REFUSE(AddCheckButton(shell::DWORD, const QString &, bool))
    REFUSE(AddEditBox(shell::DWORD, const QString &))
    REFUSE(AddSeparator(shell::DWORD))
    REFUSE(AddText(shell::DWORD, const QString &))
    REFUSE(SetControlLabel(shell::DWORD, const QString &))
    REFUSE(GetControlState(shell::DWORD, shell::DWORD *))
    REFUSE(SetControlState(shell::DWORD, shell::DWORD))
    REFUSE(GetEditBoxText(shell::DWORD, QString *))
    REFUSE(SetEditBoxText(shell::DWORD, const QString &))
    REFUSE(GetCheckButtonState(shell::DWORD, bool *))
    REFUSE(SetCheckButtonState(shell::DWORD, bool))
    REFUSE(AddControlItem(shell::DWORD, shell::DWORD, const QString &))
    REFUSE(RemoveControlItem(shell::DWORD, shell::DWORD))
    REFUSE(RemoveAllControlItems(shell::DWORD))
    REFUSE(GetControlItemState(shell::DWORD, shell::DWORD, shell::DWORD *))
    REFUSE(SetControlItemState(shell::DWORD, shell::DWORD, shell::DWORD))
    REFUSE(GetSelectedControlItem(shell::DWORD, shell::DWORD *))
    REFUSE(SetSelectedControlItem(shell::DWORD, shell::DWORD))
    REFUSE(StartVisualGroup(shell::DWORD, const QString &))
    REFUSE(EndVisualGroup())
    REFUSE(MakeProminent(shell::DWORD))
    REFUSE(SetControlItemText(shell::DWORD, shell::DWORD, const QString &))
#undef REFUSE
    int32_t count = 1;
};

// One object in the middle of an item-dialog showing: the dialog held, the sink
// built for the showing's events and registered with the dialog.
class EventSinkTest : public testing::Test {
protected:
    void showWith(int32_t wantEvents, uint32_t mode = 0)
    {
        probe.holdItemDialog(dialog.asDialog());
        probe.holdCustomize(&customize);
        probe.state() |= mode | uint32_t(wantEvents & 3) << 16;
        probe.buildEventSink(wantEvents & 3 ? (wantEvents & 3) << 16 : 0);
        if (!probe.sinkExists())
            return;
        shell::DWORD cookie = 0;
        dialog.Advise(probe.fileDialogEvents(), &cookie);
    }

    // Records every event the object raises, in order.
    void recordEvents()
    {
        d.DialogOnInit = [this](HWND window) { events.push_back(QStringLiteral("Init %1").arg(window)); };
        d.DialogOnFileOk = [this](bool &Cancel) {
            events.push_back(QStringLiteral("FileOk"));
            Cancel = cancelFileOk;
        };
        d.DialogOnFolderChanging = [this](IUnknown *&, bool &Cancel) {
            events.push_back(QStringLiteral("FolderChanging"));
            Cancel = cancelFolderChange;
        };
        d.DialogOnFolderChanged = [this] { events.push_back(QStringLiteral("FolderChanged")); };
        d.DialogOnSelectionChanged = [this] { events.push_back(QStringLiteral("SelectionChanged")); };
        d.DialogOnFileTypeChange = [this] { events.push_back(QStringLiteral("FileTypeChange")); };
        d.DialogSubItemClicked = [this](int32_t id, int32_t item) {
            events.push_back(QStringLiteral("SubItemClicked %1 %2").arg(id).arg(item));
        };
        d.DialogButtonClicked = [this](int32_t id) { events.push_back(QStringLiteral("ButtonClicked %1").arg(id)); };
        d.DialogCheckBoxChanged = [this](int32_t id, int32_t value) {
            events.push_back(QStringLiteral("CheckBoxChanged %1 %2").arg(id).arg(value));
        };
        d.DialogMenuToBeDisplayed = [this](int32_t id) {
            events.push_back(QStringLiteral("MenuToBeDisplayed %1").arg(id));
        };
    }

    testsupport::ScriptedItemDialog dialog;
    NoCustomize customize;
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    std::vector<QString> events;
    bool cancelFileOk = false;
    bool cancelFolderChange = false;
};

} // namespace

TEST_F(EventSinkTest, BothSinkObjectsAnswerForBothInterfacesAndIUnknown)
{
    showWith(2);
    ASSERT_EQ(probe.sinkEntries(), 2u);
    auto *fileEvents = probe.fileDialogEvents();
    auto *controlEvents = probe.controlEvents();
    const int32_t fileCount = fileEvents->AddRef() - 1;
    fileEvents->Release();

    void *answer = nullptr;
    EXPECT_EQ(controlEvents->QueryInterface(shell::IID_IUnknown, &answer), shell::S_OK);
    EXPECT_EQ(answer, static_cast<void *>(fileEvents)) << "IUnknown is the file-dialog events object";
    EXPECT_EQ(fileEvents->AddRef(), fileCount + 2) << "the answer was counted";
    fileEvents->Release();
    EXPECT_EQ(fileEvents->QueryInterface(shell::IID_IFileDialogControlEvents, &answer), shell::S_OK);
    EXPECT_EQ(answer, static_cast<void *>(controlEvents));
    EXPECT_EQ(controlEvents->QueryInterface(shell::IID_IFileDialogEvents, &answer), shell::S_OK);
    EXPECT_EQ(answer, static_cast<void *>(fileEvents));

    answer = &dialog;
    const shell::GUID IID_IMarshal = shell::guid("{00000003-0000-0000-C000-000000000046}");
    EXPECT_EQ(fileEvents->QueryInterface(IID_IMarshal, &answer), shell::E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
}

TEST_F(EventSinkTest, CountsGoBelowZeroAndFreeNothing)
{
    showWith(1);
    ASSERT_EQ(probe.sinkEntries(), 1u) << "no control events wanted, no control-events object";
    dialog.Unadvise(1);
    auto *events = probe.fileDialogEvents();
    EXPECT_EQ(events->Release(), -1);
    EXPECT_EQ(events->AddRef(), 0);
    EXPECT_TRUE(probe.sinkExists());
}

TEST_F(EventSinkTest, WantEventsOneRaisesDialogEventsButNoControlEvents)
{
    recordEvents();
    showWith(1);
    auto *sink = dialog.events;
    sink->OnTypeChange(dialog.asDialog());
    sink->OnTypeChange(dialog.asDialog());
    sink->OnFolderChange(dialog.asDialog());
    sink->OnSelectionChange(dialog.asDialog());
    EXPECT_EQ(sink->OnFileOk(dialog.asDialog()), shell::S_OK);
    EXPECT_EQ(probe.sinkEntries(), 1u) << "no control events, no control-events object";
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("Init %1").arg(dialog.window),
                                            QStringLiteral("FileTypeChange"), QStringLiteral("FolderChanged"),
                                            QStringLiteral("SelectionChanged"), QStringLiteral("FileOk")}));
    EXPECT_TRUE(probe.state() & StateItemDialogShowing) << "the first type change marks the dialog as showing";
}

TEST_F(EventSinkTest, WantEventsTwoRaisesControlEventsWithTheCallersIdentifiers)
{
    recordEvents();
    showWith(2);
    auto *controls = probe.controlEvents();
    controls->OnItemSelected(&customize, shell::DWORD(-12), 3);
    controls->OnButtonClicked(&customize, shell::DWORD(-4));
    controls->OnCheckButtonToggled(&customize, shell::DWORD(-5), true);
    controls->OnCheckButtonToggled(&customize, shell::DWORD(-5), false);
    controls->OnControlActivating(&customize, shell::DWORD(-6));
    // The platform's identifier 0x80000000 has no positive counterpart: its negation wraps.
    controls->OnItemSelected(&customize, 0x80000000u, 0);
    EXPECT_EQ(events, (std::vector<QString>{
                          QStringLiteral("SubItemClicked 12 3"), QStringLiteral("ButtonClicked 4"),
                          QStringLiteral("CheckBoxChanged 5 1"), QStringLiteral("CheckBoxChanged 5 0"),
                          QStringLiteral("MenuToBeDisplayed 6"), QStringLiteral("SubItemClicked -2147483648 0")}));
}

TEST_F(EventSinkTest, ControlEventsNeedBitSeventeen)
{
    recordEvents();
    showWith(2);
    probe.state() = (probe.state() & ~uint32_t(StateEventsMask)) | StateEventsWanted;
    auto *controls = probe.controlEvents();
    controls->OnItemSelected(&customize, 1, 1);
    controls->OnButtonClicked(&customize, 1);
    controls->OnCheckButtonToggled(&customize, 1, true);
    controls->OnControlActivating(&customize, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(EventSinkTest, WithoutEventsNothingIsRaised)
{
    recordEvents();
    showWith(0);
    ASSERT_FALSE(probe.sinkExists()) << "no events wanted, no sink";
    probe.buildEventSink(0x10000);
    probe.state() &= ~uint32_t(StateEventsMask);
    auto *sink = probe.fileDialogEvents();
    int32_t response = 9;
    sink->OnTypeChange(dialog.asDialog());
    sink->OnTypeChange(dialog.asDialog());
    sink->OnFolderChanging(dialog.asDialog(), nullptr);
    sink->OnOverwrite(dialog.asDialog(), nullptr, &response);
    EXPECT_EQ(sink->OnFileOk(dialog.asDialog()), shell::S_OK);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(response, 9) << "without events the response is left to the platform";
}

TEST_F(EventSinkTest, AHandlerCanKeepTheDialogOpenOrVetoAFolder)
{
    recordEvents();
    showWith(1);
    auto *sink = dialog.events;
    cancelFileOk = true;
    EXPECT_EQ(sink->OnFileOk(dialog.asDialog()), shell::S_FALSE);
    cancelFileOk = false;
    EXPECT_EQ(sink->OnFileOk(dialog.asDialog()), shell::S_OK);
    cancelFolderChange = true;
    EXPECT_EQ(sink->OnFolderChanging(dialog.asDialog(), nullptr), shell::S_FALSE);
    cancelFolderChange = false;
    EXPECT_EQ(sink->OnFolderChanging(dialog.asDialog(), nullptr), shell::S_OK);
}

TEST_F(EventSinkTest, TheResponseTheHandlerLeavesIsTheDialogsResponse)
{
    showWith(1);
    int32_t answer = -1;
    bool answerGiven = false;
    d.DialogOnOverwrite = [&](IUnknown *&, int32_t &Response) {
        if (answerGiven)
            Response = answer;
    };
    d.DialogOnShareViolation = d.DialogOnOverwrite;
    auto *sink = dialog.events;
    for (int32_t given : {shell::FDERESPONSE_ACCEPT, shell::FDERESPONSE_REFUSE}) {
        answer = given;
        answerGiven = true;
        int32_t response = 7;
        sink->OnOverwrite(dialog.asDialog(), nullptr, &response);
        EXPECT_EQ(response, given);
        response = 7;
        sink->OnShareViolation(dialog.asDialog(), nullptr, &response);
        EXPECT_EQ(response, given);
    }
    answerGiven = false;
    int32_t response = 7;
    sink->OnOverwrite(dialog.asDialog(), nullptr, &response);
    EXPECT_EQ(response, shell::FDERESPONSE_DEFAULT) << "a handler that leaves it alone answers 0";
}

TEST_F(EventSinkTest, TheFinishButtonConfirmsUnlessTheHandlerCancels)
{
    recordEvents();
    showWith(2);
    probe.state() |= StateItemDialogShowing;
    auto *controls = probe.controlEvents();
    cancelFileOk = true;
    controls->OnButtonClicked(&customize, 0x80000000u);
    EXPECT_TRUE(dialog.closeCodes.empty());
    cancelFileOk = false;
    controls->OnButtonClicked(&customize, 0x80000000u);
    EXPECT_EQ(dialog.closeCodes, std::vector<shell::HRESULT>{0});
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("FileOk"), QStringLiteral("FileOk")}))
        << "the finish button raises no button event";
}

TEST_F(EventSinkTest, ModesThatTakeTheOkThemselvesKeepTheDialogOpen)
{
    recordEvents();
    for (uint32_t mode : {0x1000u, 0x2000u, 0x3000u, 0x4000u, 0x8000u}) {
        CmnDialogEx other;
        CmnDialogExProbe otherProbe{other};
        otherProbe.holdItemDialog(dialog.asDialog());
        otherProbe.state() |= mode | StateEventsWanted;
        otherProbe.buildEventSink(0x10000);
        EXPECT_EQ(otherProbe.fileDialogEvents()->OnFileOk(dialog.asDialog()), shell::S_FALSE) << std::hex << mode;
    }
}

TEST_F(EventSinkTest, TheOkButtonSubclassSwallowsTheSplitStyleAndTheOkCommand)
{
    showWith(1, 0x8000);
    ASSERT_TRUE(probe.windowProcedure());
    dialog.events->OnTypeChange(dialog.asDialog());
    ASSERT_TRUE(probe.state() & StateOkButtonSubclassed);

    EXPECT_EQ(shell::SendMessage(dialog.okButton, shell::BM_SETSTYLE, shell::BS_DEFSPLITBUTTON, 1), 0);
    EXPECT_TRUE(dialog.buttonMessages.empty()) << "the split style with redraw never reaches the button";
    shell::SendMessage(dialog.okButton, shell::BM_SETSTYLE, shell::BS_DEFSPLITBUTTON, 0);
    EXPECT_EQ(dialog.buttonMessages,
              (std::vector<testsupport::ScriptedItemDialog::Message>{{shell::BM_SETSTYLE, shell::BS_DEFSPLITBUTTON, 0}}));

    shell::SendMessage(dialog.window, shell::WM_COMMAND, shell::IDOK, 0);
    EXPECT_TRUE(dialog.windowMessages.empty()) << "the OK command is the mode's, not the dialog's";
    shell::SendMessage(dialog.window, shell::WM_COMMAND, shell::IDCANCEL, 0);
    EXPECT_EQ(dialog.windowMessages.size(), 1u) << "other commands pass";

    d.CloseDialog(0, 0);
    EXPECT_FALSE(probe.state() & StateOkButtonSubclassed);
    EXPECT_EQ(dialog.closeCodes, std::vector<shell::HRESULT>{0});
    shell::SendMessage(dialog.window, shell::WM_COMMAND, shell::IDOK, 0);
    EXPECT_EQ(dialog.windowMessages.size(), 2u) << "the subclass is gone with the close";
}

TEST_F(EventSinkTest, NoOkButtonSubclassBelowTheSubclassedModes)
{
    showWith(1, 0x2000);
    EXPECT_FALSE(probe.windowProcedure());
    dialog.events->OnTypeChange(dialog.asDialog());
    EXPECT_FALSE(probe.state() & StateOkButtonSubclassed);
}

TEST(EventSinkBuildTest, KeptWhileItFitsRebuiltWhenNot)
{
    testsupport::ScriptedItemDialog dialog;
    NoCustomize customize;
    CmnDialogEx d;
    CmnDialogExProbe probe{d};

    probe.buildEventSink(0);
    EXPECT_FALSE(probe.sinkExists()) << "no request, no sink";
    probe.buildEventSink(0x10000);
    EXPECT_EQ(probe.sinkEntries(), 1u);
    auto *first = probe.fileDialogEvents();
    probe.buildEventSink(0x10000);
    EXPECT_EQ(probe.fileDialogEvents(), first) << "the same request: kept";
    probe.buildEventSink(0x20000);
    EXPECT_EQ(probe.sinkEntries(), 1u) << "rebuilt, still without control events: the dialog has no customize interface";

    probe.holdCustomize(&customize);
    probe.buildEventSink(0x20000);
    EXPECT_EQ(probe.sinkEntries(), 2u) << "control events wanted: rebuilt with both entries";
    probe.buildEventSink(0x10000);
    EXPECT_EQ(probe.sinkEntries(), 2u) << "a larger sink fits a smaller request";

    probe.state() |= 0x3000;
    probe.buildEventSink(0x10000);
    EXPECT_TRUE(probe.windowProcedure()) << "a subclassed mode needs the window procedure";
    probe.state() &= ~0xF000u;

    probe.state() |= StateBrowserShowing;
    probe.buildEventSink(1);
    EXPECT_TRUE(probe.browserCallback());
    EXPECT_EQ(probe.sinkEntries(), 0u) << "the browser's sink replaces the file dialog's";
    probe.state() &= ~uint32_t(StateBrowserShowing);
    probe.buildEventSink(0);
    EXPECT_FALSE(probe.sinkExists()) << "a browser's sink is not reused by a file dialog";

    d.Clear();
    EXPECT_FALSE(probe.sinkExists());
}

TEST(EventSinkBuildTest, TheClassicDialogsKeepTheirHook)
{
    ScopedPlatformVersion xp(5, 1);
    CmnDialogEx d;
    CmnDialogExProbe probe{d};
    probe.buildEventSink(0x30000);
    EXPECT_TRUE(probe.windowProcedure());
    EXPECT_EQ(probe.sinkEntries(), 0u);
    probe.buildEventSink(0);
    EXPECT_TRUE(probe.sinkExists());
    probe.releaseEventSink();
    EXPECT_FALSE(probe.sinkExists());
}
