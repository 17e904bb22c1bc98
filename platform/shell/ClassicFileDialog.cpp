#include "ClassicFileDialog.h"

#include "platform/runtime/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace platform::shell {

const GUID CLSID_ClassicFileDialog = guid("{3A8F6C21-5B7E-4D90-8C14-E2B6F0A97D53}");
const GUID IID_IClassicFileDialog = guid("{C95D1E07-2A4B-4F6C-9E83-71D0B5A2F648}");

namespace {

constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

thread_local DWORD lastExtendedError = 0;

QStringList filterList(const QString &filter)
{
    QStringList entries = filter.split(QChar(0));
    while (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    QStringList filters;
    for (qsizetype i = 0; i + 1 < entries.size(); i += 2)
        filters << entries[i] + QStringLiteral(" (") + QString(entries[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    return filters;
}

// The dialog of Qt's widgets with the classic frame and hook windows around it.
bool runQtDialog(OPENFILENAME &record, bool save, DWORD *error)
{
    QFileDialog dialog;
    dialog.setObjectName(QStringLiteral("classicFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(record.Flags & OFN_ALLOWMULTISELECT ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!record.lpstrTitle.isEmpty())
        dialog.setWindowTitle(record.lpstrTitle);
    const QStringList filters = filterList(record.lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(int(record.nFilterIndex) - 1, filters.first()));
    }
    if (!record.lpstrInitialDir.isEmpty())
        dialog.setDirectory(record.lpstrInitialDir);
    if (!record.lpstrDefExt.isEmpty())
        dialog.setDefaultSuffix(record.lpstrDefExt);
    const QString initial = record.lpstrFile ? record.lpstrFile->section(QChar(0), 0, 0) : QString();
    if (!initial.isEmpty())
        dialog.selectFile(initial);

    const HWND frame = CreateWindowHandle(QStringLiteral("#32770"), record.hwndOwner, 0,
                                          [&](HWND w, uint32_t message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                                              if (message == CDM_GETSPEC) {
                                                  auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                                                  return edit ? edit->text().size() + 1 : 0;
                                              }
                                              if (message == WM_COMMAND && wParam == IDCANCEL) {
                                                  dialog.reject();
                                                  return 0;
                                              }
                                              return DefWindowProc(w, message, wParam, lParam);
                                          });
    const HWND hook = CreateWindowHandle(QStringLiteral("#32770"), frame);
    const bool hooked = record.Flags & OFN_ENABLEHOOK && record.lpfnHook;
    if (hooked) {
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&] {
            NMHDR header{frame, 0, CDN_SELCHANGE};
            record.lpfnHook(hook, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
        });
        record.lpfnHook(hook, WM_INITDIALOG, 0, record.lCustData);
    }
    bool chosen = false;
    *error = 0;
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList paths = dialog.selectedFiles();
        if (save && record.Flags & OFN_OVERWRITEPROMPT && QFileInfo::exists(paths.value(0)) &&
            runtime::MsgBox(QStringLiteral("%1 existe déjà.\nVoulez-vous le remplacer ?").arg(QFileInfo(paths.value(0)).fileName()),
                            runtime::vbYesNo | runtime::vbExclamation, dialog.windowTitle()) != runtime::vbYes)
            continue;
        record.nFilterIndex = DWORD(std::max<qsizetype>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()), 0) + 1);
        chosen = writeClassicResult(record, paths, error);
        break;
    }
    DestroyWindow(frame);
    return chosen;
}

// The question as the runtime's responder takes it (tests script the answers).
bool askResponder(runtime::DialogResponder &responder, OPENFILENAME &record, bool save, DWORD *error)
{
    using Request = runtime::FileDialogRequest;
    Request request;
    request.kind = save                                   ? Request::Kind::SaveFile
                   : record.Flags & OFN_ALLOWMULTISELECT ? Request::Kind::OpenFiles
                                                          : Request::Kind::OpenFile;
    request.title = record.lpstrTitle;
    const QString name = record.lpstrFile ? record.lpstrFile->section(QChar(0), 0, 0) : QString();
    request.initialPath = name.isEmpty() ? record.lpstrInitialDir : QDir(record.lpstrInitialDir).filePath(name);
    QString filter = record.lpstrFilter;
    while (filter.endsWith(QChar(0)))
        filter.chop(1);
    request.filter = filter.replace(QChar(0), QLatin1Char('|'));
    request.filterIndex = int(record.nFilterIndex);
    request.confirmOverwrite = record.Flags & OFN_OVERWRITEPROMPT;
    *error = 0;
    const std::optional<QStringList> chosen = responder.fileDialog(request);
    return chosen && writeClassicResult(record, *chosen, error);
}

bool runDialog(OPENFILENAME &record, bool save)
{
    DWORD error = 0;
    bool chosen;
    ComPtr<IClassicFileDialog> scripted;
    if (CoCreateInstance(CLSID_ClassicFileDialog, IID_IClassicFileDialog, reinterpret_cast<void **>(scripted.put())) ==
        S_OK)
        chosen = scripted->Run(record, save, &error);
    else if (runtime::DialogResponder *responder = runtime::dialogResponder())
        chosen = askResponder(*responder, record, save, &error);
    else
        chosen = runQtDialog(record, save, &error);
    lastExtendedError = chosen ? 0 : error;
    return chosen;
}

} // namespace

bool writeClassicResult(OPENFILENAME &record, const QStringList &paths, DWORD *error)
{
    *error = 0;
    if (paths.isEmpty() || !record.lpstrFile)
        return false;
    QString text;
    uint16_t offset;
    if (paths.size() > 1 && record.Flags & OFN_ALLOWMULTISELECT) {
        const QString folder = QFileInfo(paths.first()).absolutePath();
        text = folder;
        for (const QString &path : paths)
            text += QChar(0) + QDir(folder).relativeFilePath(path);
        text += QChar(0);
        offset = uint16_t(folder.size() + 1);
    } else {
        text = paths.first();
        offset = uint16_t(text.lastIndexOf(QLatin1Char('/')) + 1);
    }
    const qsizetype needed = text.size() + 1;
    if (needed > qsizetype(record.nMaxFile)) {
        *error = FNERR_BUFFERTOOSMALL;
        if (!record.lpstrFile->isEmpty())
            (*record.lpstrFile)[0] = QChar(char16_t(std::min<qsizetype>(needed, 0xFFFF)));
        return false;
    }
    *record.lpstrFile = text + QString(qsizetype(record.nMaxFile) - text.size(), QChar(0));
    record.nFileOffset = offset;
    const QString name = text.mid(offset).section(QChar(0), 0, 0);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    record.nFileExtension = dot > 0 ? uint16_t(offset + dot + 1) : 0;
    return true;
}

bool GetOpenFileName(OPENFILENAME &record) { return runDialog(record, false); }

bool GetSaveFileName(OPENFILENAME &record) { return runDialog(record, true); }

DWORD CommDlgExtendedError() { return lastExtendedError; }

} // namespace platform::shell
