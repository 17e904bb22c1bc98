// Files and folders dragged from the desktop's file manager onto the list of
// items: the folder row under the pointer is highlighted while they are dragged,
// and they become rows inside it, or at the image root off any folder row. While
// an operation runs the list stays as it is and refuses them.
#include "FrmMain.h"

namespace mainwindow {

using namespace platform::forms;

void FrmMain::connectDropHandlers()
{
    ListFile->setOleDropMode(vbOLEDropManual);
    ListFile->onOLEDragOver = [this](DataObject &Data, int &Effect, int Button, int Shift, double x, double y, int State) {
        ListFile_OLEDragOver(Data, Effect, Button, Shift, x, y, State);
    };
    ListFile->onOLEDragDrop = [this](DataObject &Data, int &Effect, int Button, int Shift, double x, double y) {
        ListFile_OLEDragDrop(Data, Effect, Button, Shift, x, y);
    };
}

void FrmMain::ListFile_OLEDragOver(DataObject &Data, int &Effect, int, int, double x, double y, int)
{
    DropTargetFolder.clear();
    if (Data.getFormat(vbCFFiles) && !operationRunning_)
        Effect &= vbDropEffectCopy;
    else
        Effect = vbDropEffectNone;
    ListItem *row = ListFile->hitTest(x, y);
    ListFile->setDropHighlight(row);
    if (!row)
        return;
    row->ensureVisible();
    if (row->text().endsWith(QLatin1Char('/')))
        DropTargetFolder = row->text();
}

void FrmMain::ListFile_OLEDragDrop(DataObject &Data, int &, int, int, double, double)
{
    if (Data.getFormat(vbCFFiles) && !operationRunning_)
        AddDroppedItems(&Data);
    ListFile->setDropHighlight(nullptr);
}

bool FrmMain::AddDroppedItems(const DataObject *Data) { return fileList_->AddDroppedItems(Data, DropTargetFolder); }

} // namespace mainwindow
