#include "CmnDialogEx.h"
#include "EventSink.h"
#include "ValueRules.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/shell/KnownFolders.h"

#include <array>
#include <limits>

namespace shelldialogs {

namespace shell = platform::shell;
using shell::HRESULT_ERROR_CANCELLED;

namespace {

// Options the caller never sets: the classic dialogs' help, hook, templates,
// long names and include-notify; the item dialogs' options of the same kind.
constexpr uint32_t ClassicFlagsNotTaken = 0x002400F0;
constexpr uint32_t ItemFlagsNotTaken = 0x00600410;

// The CRC register over a text's UTF-16 little-endian bytes, without the final inversion.
uint32_t textCrc(const QString &text)
{
    static const auto table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFF;
    for (const QChar ch : text)
        for (const uint8_t byte : {uint8_t(ch.unicode()), uint8_t(ch.unicode() >> 8)})
            crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc;
}

QString dialogKindWord(int16_t dialogKind)
{
    switch (dialogKind) {
    case KindOpen:
        return QStringLiteral("Open");
    case KindSave:
        return QStringLiteral("Save");
    case KindBrowseForFolder:
        return QStringLiteral("BrowseForFolder");
    default:
        return {};
    }
}

struct DialogErrorText {
    int32_t code;
    const char *description;
};

const DialogErrorText dialogErrorTexts[] = {
    {CDERR_STRUCTSIZE, "The lStructSize member of the initialization structure for the corresponding common dialog "
                       "box is invalid."},
    {CDERR_INITIALIZATION, "The common dialog box function failed during initialization."},
    {CDERR_NOTEMPLATE, "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
                       "corresponding common dialog box, but you failed to provide a corresponding template."},
    {CDERR_NOHINSTANCE, "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
                        "corresponding common dialog box, but you failed to provide a corresponding instance handle."},
    {CDERR_LOADSTRFAILURE, "The common dialog box function failed to load a specified string."},
    {CDERR_FINDRESFAILURE, "The common dialog box function failed to find a specified resource."},
    {CDERR_LOADRESFAILURE, "The common dialog box function failed to find a specified resource."},
    {CDERR_LOCKRESFAILURE, "The common dialog box function failed to lock a specified resource."},
    {CDERR_MEMALLOCFAILURE, "The common dialog box function was unable to allocate memory for internal structures."},
    {CDERR_MEMLOCKFAILURE, "The common dialog box function was unable to lock the memory associated with a handle."},
    {CDERR_NOHOOK, "The ENABLEHOOK flag was set in the Flags member of the initialization structure for the "
                   "corresponding common dialog box, but you failed to provide a pointer to a corresponding hook "
                   "procedure."},
    {CDERR_REGISTERMSGFAIL, "The RegisterWindowMessage function returned an error code when it was called by the "
                            "common dialog box function."},
    {FNERR_SUBCLASSFAILURE, "An attempt to subclass a list box failed because sufficient memory was not available."},
    {FNERR_INVALIDFILENAME, "A file name is invalid."},
    {FNERR_BUFFERTOOSMALL, "The PathFileBufferSize is too small for the file name(s) specified by the user."},
    {DialogNotCreated, "The dialog box could not be created"},
};

} // namespace

// The decimal text of a whole number, blanks around it allowed.
bool readsAsNumber(const QString &text, qlonglong &number)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (int i = 0; i < trimmed.size(); ++i)
        if (!trimmed[i].isDigit() && !(i == 0 && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))))
            return false;
    bool ok = false;
    number = trimmed.toLongLong(&ok);
    if (!ok) // more digits than 64 bits hold: a number all the same, and out of range
        number = std::numeric_limits<qlonglong>::max();
    return trimmed.size() > 1 || trimmed[0].isDigit();
}

CmnDialogEx::CmnDialogEx() : okButtonSubclass_(std::make_unique<OkButtonSubclass>(*this))
{
    const shell::PlatformVersion version = shell::GetVersionEx();
    if (version.major == 5)
        DialogState = 5;
    else if (version.major > 5)
        DialogState = (version.major + version.minor) & StateVersionMask;
}

CmnDialogEx::~CmnDialogEx() { Clear(); }

void CmnDialogEx::Clear()
{
    if (DialogState & StateDialogUp)
        return;
    minimumBufferSizeRequired_ = 0;
    DialogState = uint32_t(Version());
    itemDialog_.reset();
    itemDialog2_.reset();
    customizeInterface_.reset();
    ControlTable.clear();
    ControlKeys.reset();
    Basket.reset();
    BasketResult.reset();
    navPlaces_.reset();
    tag_.clear();
    clientDataGUID_.clear();
    ReleaseEventSink();
    GetRootFolderPidl(false, true);
    flagsDialog_ = 0;
    flagsDialogEx_ = 0;
    classicOwner_ = 0;
    defaultExt_ = QString();
    fileName_.clear();
    filter_.clear();
    initDir_.clear();
    dialogTitle_.clear();
    maxFileSize_ = 0;
    fileNameOffset_ = 0;
    filterIndex_ = 0;
    customData_ = 0;
    shell::ILFree(browseInfo_.root);
    const HWND browserWindow = browseInfo_.browserWindow;
    browseInfo_ = BrowseInfo{};
    browseInfo_.browserWindow = browserWindow;
}

void CmnDialogEx::setCancelError(bool value)
{
    DialogState = value ? DialogState | StateCancelError : DialogState & ~uint32_t(StateCancelError);
}

void CmnDialogEx::setFileName(const QString &value)
{
    fileName_ = value;
    fileNameOffset_ = 0;
    if (Version() >= 6 && itemDialog_)
        shell::CallInterface(itemDialog_.get(), [&](shell::IFileDialog &dialog) { return dialog.SetFileName(value); });
}

QString CmnDialogEx::FileTitle() const
{
    if (fileNameOffset_ == 0)
        return {};
    const QString first = fileName_.section(QChar(0), 0, 0);
    return first.mid(first.lastIndexOf(QLatin1Char('/')) + 1);
}

void CmnDialogEx::setInitDir(const QString &value)
{
    if (DialogState & StateDialogUp)
        return;
    initDir_.clear();
    if (value.isEmpty())
        return;
    if (value.startsWith(QLatin1Char('/'))) {
        initDir_ = value;
        return;
    }
    qlonglong number = 0;
    if (readsAsNumber(value, number)) {
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return;
        if (number >= 0 && number <= 255) {
            QString path;
            shell::SHGetFolderPath(int32_t(number) | shell::CSIDL_FLAG_NO_ALIAS, &path);
            initDir_ = path;
        } else if (const auto item = ShellItemFromValue(int32_t(number))) {
            initDir_ = GetItemPath(item.get(), shell::SIGDN_DESKTOPABSOLUTEPARSING);
        }
        return;
    }
    if (Version() < 6)
        return;
    const auto id = shell::GUID::parse(value);
    QString path;
    if (id && shell::SHGetKnownFolderPath(*id, 0, &path) == shell::S_OK)
        initDir_ = path;
}

void CmnDialogEx::setDialogTitle(const QString &value)
{
    dialogTitle_ = value;
    if (DialogState & StateItemDialogShowing)
        shell::CallInterface(itemDialog_.get(), [&](shell::IFileDialog &dialog) { return dialog.SetTitle(value); });
    else if (DialogState & (StateBrowserShowing | StateBrowserReady) && browseInfo_.browserWindow)
        shell::SendTextMessage(browseInfo_.browserWindow, shell::WM_SETTEXT, 0, value);
}

QString CmnDialogEx::Filter() const
{
    if (filter_.isEmpty() || filter_ == QString(QChar(0)))
        return filter_;
    QString list = filter_;
    while (list.endsWith(QChar(0)))
        list.chop(1);
    return list.replace(QChar(0), QLatin1Char('|'));
}

void CmnDialogEx::setFilter(const QString &value)
{
    if (value.trimmed().isEmpty())
        filter_.clear();
    else if (value == QString(QChar(0)))
        filter_ = value;
    else
        filter_ = QString(value).replace(QLatin1Char('|'), QChar(0)) + QChar(0);
}

int32_t CmnDialogEx::FlagsDialog() const
{
    if (DialogState & StateItemDialogShowing) {
        shell::DWORD options = 0;
        shell::CallInterface(itemDialog_.get(), [&](shell::IFileDialog &dialog) { return dialog.GetOptions(&options); });
        return int32_t(options);
    }
    return flagsDialog_;
}

void CmnDialogEx::setFlagsDialog(int32_t value)
{
    flagsDialog_ = int32_t(uint32_t(value) & ~(Version() < 6 ? ClassicFlagsNotTaken : ItemFlagsNotTaken));
    applyDialogOptions();
}

void CmnDialogEx::setFlagsDialogEx(int32_t value)
{
    flagsDialogEx_ = Version() >= 6 ? value & ~1 : value;
    applyDialogOptions();
}

void CmnDialogEx::applyDialogOptions()
{
    if (DialogState & StateItemDialogShowing)
        shell::CallInterface(itemDialog_.get(), [&](shell::IFileDialog &dialog) {
            return dialog.SetOptions(shell::DWORD(flagsDialog_ | flagsDialogEx_));
        });
}

void CmnDialogEx::setMaxFileSize(int32_t value)
{
    if (DialogState & (StateBrowserReady | StateBrowserFolderPending))
        return;
    maxFileSize_ = value < 1 ? 0 : value;
}

int32_t CmnDialogEx::FilterIndex() const
{
    if (DialogState & StateItemDialogShowing) {
        shell::DWORD index = 0;
        shell::CallInterface(itemDialog_.get(),
                             [&](shell::IFileDialog &dialog) { return dialog.GetFileTypeIndex(&index); });
        return int32_t(index);
    }
    return filterIndex_;
}

void CmnDialogEx::setFilterIndex(int32_t value)
{
    const int32_t index = value < 1 ? 1 : value;
    if (DialogState & StateItemDialogShowing)
        shell::CallInterface(itemDialog_.get(),
                             [&](shell::IFileDialog &dialog) { return dialog.SetFileTypeIndex(shell::DWORD(index)); });
    else
        filterIndex_ = index;
}

void CmnDialogEx::setDefaultExt(const QString &value)
{
    defaultExt_ = value.isEmpty() ? QString() : value;
    if (DialogState & StateItemDialogShowing)
        shell::CallInterface(itemDialog_.get(),
                             [&](shell::IFileDialog &dialog) { return dialog.SetDefaultExtension(defaultExt_); });
}

QString CmnDialogEx::CreateClientDataGUID(const QString &DialogID, const QString &AppID, const QString &ClientID)
{
    if (DialogID.isEmpty())
        return {};
    const QString app = AppID.isEmpty() ? platform::runtime::App::title() : AppID;
    return shell::GUID::fromWords(0x9F9A6617, textCrc(ClientID), textCrc(app), textCrc(DialogID)).toString();
}

bool CmnDialogEx::CloseDialog(int32_t XPDialogHwnd, int32_t ExitCode)
{
    if (DialogState & StateItemDialogShowing) {
        SubclassOkButton(false);
        SnapshotControlStates();
        return shell::CallInterface(itemDialog_.get(),
                                    [&](shell::IFileDialog &dialog) { return dialog.Close(ExitCode); }) == shell::S_OK;
    }
    if (DialogState & StateBrowserReady) {
        if (browseInfo_.browserWindow)
            shell::SendMessage(browseInfo_.browserWindow, shell::BFFM_ENABLEOK, 0, 0);
        return false;
    }
    if ((DialogState & (StateClassicShowing | StateClassicClosedFromCode | StateItemDialogShowing)) ==
            StateClassicShowing &&
        XPDialogHwnd) {
        classicExitCode_ = ExitCode;
        DialogState |= StateClassicClosedFromCode;
        return shell::PostMessage(shell::GetParent(XPDialogHwnd), shell::WM_COMMAND, shell::IDCANCEL, ExitCode);
    }
    return false;
}

void CmnDialogEx::RaiseDialogError(int32_t code, int16_t &dialogKind)
{
    const QString kind = dialogKindWord(dialogKind);
    ReleaseEventSink();
    if (code == FNERR_BUFFERTOOSMALL)
        minimumBufferSizeRequired_ = fileName_.size() > 4 ? fileName_[0].unicode() : -1;
    const QString source = QStringLiteral("Common Dialog ") + kind;
    if (code == 0 || code == HRESULT_ERROR_CANCELLED)
        platform::runtime::raiseError(HRESULT_ERROR_CANCELLED, QStringLiteral("Cancel was selected"), source);
    for (const auto &text : dialogErrorTexts)
        if (text.code == code)
            platform::runtime::raiseError(code, QString::fromLatin1(text.description), source);
    platform::runtime::raiseError(code, QStringLiteral("Unknown error code of ") + QString::number(code), source);
}

bool CmnDialogEx::failShowing(int32_t code, int16_t dialogKind)
{
    if (CancelError())
        RaiseDialogError(code, dialogKind);
    shell::SetLastError(code);
    return false;
}

} // namespace shelldialogs
