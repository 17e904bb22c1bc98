#include "TestHooks.h"

#include "frmUndo.h"
#include "platform/dde/DdeSource.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace cancelbutton {

void installTestHooks(frmUndo &form, platform::dde::DdeSource &source)
{
    if (qgetenv("CANCELBUTTON_TEST_HOOKS") == "1") {
        source.setOnExecute([&form](const QString &command) {
            if (command == QLatin1String("[Click]"))
                form.findChild<QPushButton *>(QStringLiteral("BurnButton"))->click();
        });
        source.setItem(QStringLiteral("Position"),
                       {[&form] { return QStringLiteral("%1|%2").arg(form.topTwips()).arg(form.leftTwips()); }, {}});
        form.onMoved = [&source] { source.itemChanged(QStringLiteral("Position")); };
    }
    const QString screenshot = qEnvironmentVariable("CANCELBUTTON_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1000, qApp, [screenshot] {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot, "PNG");
            QApplication::exit(saved ? 0 : 1);
        });
    }
}

} // namespace cancelbutton
