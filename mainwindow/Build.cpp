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
        .cancelProgram = QStringLiteral("Haltrix"),
        .aboutDescription = QStringLiteral("Outil de Gravure de disque de répertoires"),
    };
    return build;
}

const Build &ambriselBuild()
{
    static const Build build{
        .appName = QStringLiteral("Ambrisel"),
        .folderVariant = false,
        .designCaption = QStringLiteral("Ambrisel..."),
        .discFormatTitle = QStringLiteral("Choisir le format du disque"),
        .formatButtons = {{590, 990, 2535, 2535}, {3145, 990, 2535, 2535}, {5715, 990, 2535, 2535}},
        .detectCaption = QStringLiteral("Détecter le disque"),
        .detectButton = {3145, 3600, 2535, 2535},
        .recorderListOnPage = false,
        .recorderList = {7200, 90, 3480, 315},
        .recorderLabel = {6300, 135, 870, 285},
        .cancelProgram = QStringLiteral("Revokel"),
        .aboutDescription = QStringLiteral("Outil de Gravure de disque de données"),
    };
    return build;
}

} // namespace mainwindow
