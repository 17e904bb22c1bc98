// make_emulated_recorder FOLDER NAME [SETTING...]: creates the emulated recorder
// NAME in FOLDER (the folder DISCMASTER_EMULATION names); the settings are those
// of EmulatedRecorderMaker.h.
#include "EmulatedRecorderMaker.h"

#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: make_emulated_recorder FOLDER NAME [SETTING...]\n");
        return 2;
    }
    const QString root = arguments.takeFirst();
    const QString name = arguments.takeFirst();
    try {
        std::printf("%s\n", qPrintable(discmaster_testing::makeEmulatedRecorder(root, name, arguments)));
        return 0;
    } catch (const platform::runtime::Error &error) {
        std::fprintf(stderr, "make_emulated_recorder: %s\n", qPrintable(error.description()));
        return 2;
    }
}
