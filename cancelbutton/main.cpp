// The cancel-button program: the window frmUndo, offered over DDE under the
// program's own file name (Haltrix or Revokel) and the topic "Undo".
#include "TestHooks.h"
#include "frmUndo.h"
#include "platform/dde/DdeSource.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    using platform::runtime::App::exeName;
    try {
        cancelbutton::frmUndo form;
        platform::dde::DdeSource source(exeName(), QString::fromLatin1(cancelbutton::frmUndo::LinkTopic));
        source.setItem(QStringLiteral("Commande"), {[&form] { return form.commandeText(); },
                                                    [&form](const QString &text) { form.setCommandeText(text); }});
        form.onCommandeChanged = [&source] { source.itemChanged(QStringLiteral("Commande")); };
        cancelbutton::installTestHooks(form, source);
        form.Form_Load();
        form.show();
        form.activateWindow();
        return app.exec();
    } catch (const platform::runtime::Error &error) {
        std::fprintf(stderr, "%s: %s (%d)\n", qPrintable(exeName()), error.what(), int(error.number()));
        return 1;
    }
}
