// A save that stops where it is told, for the tests that kill it there:
//   imaging_save_helper FOLDER TARGET POINT
// POINT is "opened" (the file stream made, nothing copied), "half" (half of the
// image copied) or "copied" (all of it, not yet committed): there the helper
// prints the point's name and waits for its end. "running" prints before the
// copy and goes on, so the kill falls anywhere within it.
#include "platform/imaging/FileSystemImage.h"
#include "platform/runtime/Error.h"

#include <QString>

#include <cstdio>
#include <cstring>

#include <unistd.h>

using namespace platform::imaging;

namespace {

void reach(const char *point, const char *wanted)
{
    if (std::strcmp(point, wanted) != 0)
        return;
    std::printf("%s\n", point);
    std::fflush(stdout);
    if (std::strcmp(point, "running") == 0)
        return;
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    ::_exit(3); // never reached in the tests: they kill the helper here
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: imaging_save_helper FOLDER TARGET POINT\n");
        return 2;
    }
    try {
        FileSystemImage image;
        image.setFileSystemsToCreate(FsiFileSystemISO9660 | FsiFileSystemJoliet);
        image.root()->addTree(QString::fromLocal8Bit(argv[1]), false);
        const auto result = image.createResultImage();
        const auto stream = result->imageStream();
        const int64_t size = int64_t(result->blockSize()) * result->totalBlocks64();
        const auto file = createStreamOnFile(QString::fromLocal8Bit(argv[2]), StreamCreateWrite);
        reach(argv[3], "opened");
        reach(argv[3], "running");
        stream->copyTo(*file, size / 2);
        reach(argv[3], "half");
        stream->copyTo(*file, size - size / 2);
        reach(argv[3], "copied");
        file->commit();
    } catch (const platform::runtime::Error &e) {
        std::fprintf(stderr, "imaging_save_helper: %s\n", e.what());
        return 1;
    }
    return 0;
}
