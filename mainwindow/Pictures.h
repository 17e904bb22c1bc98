// The window's own pictures, drawn in code: the logo and the waiting picture.
#pragma once

#include <QPixmap>

namespace mainwindow {

QPixmap logoPicture();
QPixmap waitingPicture();
// The 16 × 16 folder icon of the list of items.
QPixmap folderPicture();

} // namespace mainwindow
