#include "Build.h"

namespace mainwindow {

const Build &dunmarelBuild()
{
    static const Build build{
        .appName = QStringLiteral("Dunmarel"),
        .folderVariant = true,
        .designCaption = QStringLiteral("Dunmarel"),
        .discFormatTitle = QStringLiteral("Choisir le graveur et insérer un disque vierge"),
        // Only the detect button is offered: the format buttons lie parked inside the page.
        .formatButtons = {{590, 99000, 2535, 2535}, {3145, 99000, 2535, 2535}, {5715, 99000, 2535, 2535}},
        .detectCaption = QStringLiteral("Insérer un disque vierge"),
        .detectButton = {2340, 3600, 4335, 2535},
        .recorderListOnPage = true,
        .recorderList = {1800, 2520, 6540, 435},
        .recorderLabel = {450, 2550, 1230, 375},
    };
    return build;
}

} // namespace mainwindow
