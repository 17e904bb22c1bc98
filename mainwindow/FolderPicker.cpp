#include "FolderPicker.h"

#include "shelldialogs/CmnDialogEx.h"

#include "common/RegistrySettings.h"

#include "platform/runtime/Error.h"
#include "platform/shell/KnownFolders.h"

namespace mainwindow {

namespace {

const QString AppName = QStringLiteral("Dunmarel");
const QString Section = QStringLiteral("Data");
const QString Key = QStringLiteral("LastDir");

// The browser's flags: the new style, its usage hint, no new-folder button.
constexpr int32_t PickerBrowseFlags = 0x340;

} // namespace

QString BrowseFolderToBurn(int32_t ParentHwnd)
{
    namespace rt = platform::runtime;
    const QString documents = platform::shell::documentsFolder();
    shelldialogs::CmnDialogEx d;
    d.Clear();
    d.setFlagsDialog(32);
    QString start = documents;
    rt::ignoreFailure([&] { start = common::GetRegSetting(AppName, Section, Key, documents, false); });
    d.setInitDir(start);
    if (d.InitDir().isEmpty())
        d.setInitDir(documents);
    d.setFlagsFolderBrowsing(PickerBrowseFlags);
    d.setDialogTitle(QStringLiteral("Sélectionnez un dossier à Graver"));
    int32_t folderIcon = 0;
    if (!d.ShowBrowseForFolder(ParentHwnd, {}, false, 0, &folderIcon))
        return {};
    const QString result = d.FileName().section(QChar(0), 0, 0);
    rt::ignoreFailure([&] { common::SaveRegSetting(AppName, Section, Key, result, false); });
    return result;
}

} // namespace mainwindow
