// Builds an image of a folder through the imaging objects the programs use
// (AddTree, CreateResultImage, CopyTo into a file stream) and saves it, flushed
// to the disk as every save is.
//   make_image [-fs N] [-level N] [-name VOLUME] [-media TYPE] FOLDER IMAGE
#include "platform/imaging/FileSystemImage.h"
#include "platform/runtime/Error.h"

#include <QStringList>

#include <cstdio>

using namespace platform::imaging;

int main(int argc, char **argv)
{
    // no application object: the tool needs none, and starts lighter without
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int32_t fileSystems = FsiFileSystemISO9660 | FsiFileSystemJoliet;
    int32_t level = 2;
    int32_t media = 0;
    QString volume = QStringLiteral("IMAGE");
    while (args.size() > 2 && args.front().startsWith(QLatin1Char('-'))) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("-fs"))
            fileSystems = value.toInt();
        else if (option == QLatin1String("-level"))
            level = value.toInt();
        else if (option == QLatin1String("-name"))
            volume = value;
        else if (option == QLatin1String("-media"))
            media = value.toInt();
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_image [-fs N] [-level N] [-name VOLUME] [-media TYPE] FOLDER IMAGE\n");
        return 2;
    }
    try {
        FileSystemImage image;
        if (media != 0)
            image.chooseImageDefaultsForMediaType(media);
        image.setFreeMediaBlocks(0);
        image.setFileSystemsToCreate(fileSystems);
        image.setIso9660InterchangeLevel(level);
        image.setVolumeName(volume);
        image.root()->addTree(args[0], false);
        const auto result = image.createResultImage();
        const auto stream = result->imageStream();
        const auto file = createStreamOnFile(args[1], StreamCreateWrite);
        stream->copyTo(*file, int64_t(result->blockSize()) * result->totalBlocks64());
        file->commit();
    } catch (const platform::runtime::Error &e) {
        std::fprintf(stderr, "make_image: %s (0x%08X)\n", e.what(), uint32_t(e.number()));
        return 1;
    }
    return 0;
}
