// The windows' own pictures, drawn in code: the logo, the waiting picture, the
// icons of the lists and the dialogs' decorative and background pictures.
#pragma once

#include <QPixmap>

namespace mainwindow {

QPixmap logoPicture();
QPixmap waitingPicture();
// The 16 × 16 folder icon of the list of items.
QPixmap folderPicture();
// The 16 × 16 icons of the staging-folder dialog: the system temporary folder
// ("WT") and a drive ("DT").
QPixmap tempFolderPicture();
QPixmap drivePicture();
// The decorative pictures of the recorder characteristics dialog's frames: a
// recorder with its tray out, a pile of discs.
QPixmap recorderPicture();
QPixmap mediaPicture();
// The about box's background, at the box's size in pixels: white, with a large
// disc on its left part, away from the texts on the right.
QPixmap aboutBackground(int width, int height);

} // namespace mainwindow
