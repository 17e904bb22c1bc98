// Writes an image file to an emulated recorder and stops dead at a given step,
// for the tests that kill a writing process there:
//   emulated_write <recorder index> <image file> <write action> <count>
// At the count-th progress event of the write action (the data writer's action
// numbers) it prints "paused" and waits to be killed; a write that ends prints
// "written", a failure its error.
#include "platform/discmaster/DiscMaster.h"
#include "platform/runtime/Error.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

using namespace platform::discmaster;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: emulated_write <recorder index> <image file> <write action> <count>\n");
        return 2;
    }
    const int action = std::atoi(argv[3]), count = std::atoi(argv[4]);
    try {
        MsftDiscMaster2 master;
        auto recorder = std::make_shared<MsftDiscRecorder2>();
        recorder->InitializeDiscRecorder(master.Item(std::atoi(argv[1])));
        MsftDiscFormat2Data writer;
        writer.setRecorder(recorder);
        writer.setClientName(QStringLiteral("Kalvenor"));
        int seen = 0;
        QObject::connect(&writer, &MsftDiscFormat2Data::Update, [&](QObject *, const DataWriterProgress &progress) {
            if (progress.CurrentAction != action || ++seen != count)
                return;
            std::puts("paused");
            std::fflush(stdout);
            for (;;)
                pause();
        });
        const auto stream = platform::imaging::createStreamOnFile(QString::fromLocal8Bit(argv[2]), platform::imaging::StreamRead);
        writer.Write(*stream);
    } catch (const platform::runtime::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::puts("written");
    return 0;
}
