// A source in a process of its own: offers "Echo" under the topic given on its
// command line; a poke comes back to the linked clients as "echo:" + text, the
// command "quit" ends the process with code 0.
#include "platform/dde/DdeSource.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    platform::dde::DdeSource source(arguments.at(1), arguments.at(2));
    QString text = QStringLiteral("ready");
    source.setItem(QStringLiteral("Echo"), {[&] { return text; },
                                            [&](const QString &poked) {
                                                text = QStringLiteral("echo:") + poked;
                                                source.itemChanged(QStringLiteral("Echo"));
                                            }});
    source.setOnExecute([](const QString &command) {
        if (command == QLatin1String("quit"))
            QCoreApplication::exit(0);
    });
    return app.exec();
}
