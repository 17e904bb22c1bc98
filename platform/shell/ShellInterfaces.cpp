#include "ShellInterfaces.h"

namespace platform::shell {

const GUID IID_IShellItem = guid("{43826D1E-E718-42EE-BC55-A1E261C37BFE}");
const GUID IID_IShellItemArray = guid("{B63EA76D-1F85-456F-A19C-48159EFA858B}");
const GUID IID_IOleWindow = guid("{00000114-0000-0000-C000-000000000046}");
const GUID IID_IFileDialogEvents = guid("{973510DB-7D7F-452B-8975-74A85828D354}");
const GUID IID_IFileDialogControlEvents = guid("{36116642-D713-4B97-9B83-7484A9D00433}");
const GUID IID_IModalWindow = guid("{B4DB1657-70D7-485E-8E3E-6FCB5A5C1802}");
const GUID IID_IFileDialog = guid("{42F85136-DB7E-439C-85F1-E4075D135FC8}");
const GUID IID_IFileOpenDialog = guid("{D57C7288-D4AD-4768-BE02-9D969532D960}");
const GUID IID_IFileSaveDialog = guid("{84BCCD23-5FDE-4CDB-AEA4-AF64B83D78AB}");
const GUID IID_IFileDialog2 = guid("{61744FC7-85B5-4791-A9B0-272276309B13}");
const GUID IID_IFileDialogCustomize = guid("{E6FDD21A-163F-4975-9C8C-A69F1BA37034}");

const GUID CLSID_FileOpenDialog = guid("{DC1C5A9C-E88A-4DDE-A5A1-60F82A20AEF7}");
const GUID CLSID_FileSaveDialog = guid("{C0B4E2F3-BA21-4773-8DBA-335EC946EB8B}");

} // namespace platform::shell
