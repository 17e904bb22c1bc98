#include "ImageTools.h"

#include "platform/imaging/FileSystemImage.h"
#include "platform/fsimage/Reader.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace imagetest {

using namespace platform::imaging;

void writeFile(const fs::path &path, const std::string &content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

Tree readTree(const fs::path &root)
{
    Tree tree;
    if (!fs::exists(root))
        return tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_directory()) {
            tree[rel + "/"] = "";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            tree[rel] = content.str();
        }
    }
    return tree;
}

ToolRun run(const std::string &program, const std::vector<std::string> &args)
{
    QProcess process;
    QStringList list;
    for (const auto &a : args)
        list << QString::fromStdString(a);
    process.start(QString::fromStdString(program), list);
    ToolRun result;
    if (!process.waitForStarted(10000))
        return result;
    process.closeWriteChannel();
    process.waitForFinished(120000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

void buildImage(const fs::path &folder, const fs::path &image, int fileSystems, int level, int mediaType, bool strict,
                bool restricted)
{
    FileSystemImage fsi;
    if (mediaType != 0)
        fsi.chooseImageDefaultsForMediaType(mediaType);
    fsi.setFreeMediaBlocks(0);
    fsi.setFileSystemsToCreate(fileSystems);
    fsi.setIso9660InterchangeLevel(level);
    fsi.setStrictFileSystemCompliance(strict);
    fsi.setUseRestrictedCharacterSet(restricted);
    fsi.setVolumeName(QStringLiteral("Essai de volume"));
    fsi.root()->addTree(QString::fromStdString(folder.string()), false);
    const auto result = fsi.createResultImage();
    const auto stream = result->imageStream();
    const auto file = createStreamOnFile(QString::fromStdString(image.string()), StreamCreateWrite);
    stream->copyTo(*file, int64_t(result->blockSize()) * result->totalBlocks64());
}

Tree extractWith7z(const fs::path &image, const std::string &type, const fs::path &into)
{
    const ToolRun r = run("7z", {"x", "-y", "-t" + type, "-o" + into.string(), image.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return readTree(into);
}

Tree extractWithXorriso(const fs::path &image, const fs::path &into)
{
    const ToolRun r = run("xorriso", {"-abort_on", "WARNING", "-osirrox", "on", "-indev", image.string(), "-extract", "/", into.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // xorriso restores files read-only; let the scratch folder be removed
    for (auto &entry : fs::recursive_directory_iterator(into))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    return readTree(into);
}

std::vector<std::string> listWithIsoinfo(const fs::path &image, bool joliet)
{
    std::vector<std::string> args{"-l", "-i", image.string()};
    if (joliet)
        args.insert(args.begin(), "-J");
    const ToolRun r = run("isoinfo", args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    std::istringstream lines(r.out);
    std::string line, folder;
    while (std::getline(lines, line)) {
        if (line.rfind("Directory listing of ", 0) == 0) {
            folder = line.substr(21);
            continue;
        }
        const size_t bracket = line.find("] ");
        if (bracket == std::string::npos || line.size() < 2)
            continue;
        std::string name = line.substr(bracket + 2);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        name.erase(0, name.find_first_not_of(' '));
        if (name == "." || name == ".." || name.empty() || (name.size() == 1 && (name[0] == 0 || name[0] == 1)))
            continue;
        names.push_back(folder + name + (line[0] == 'd' ? "/" : ""));
    }
    return names;
}

platform::runtime::Error errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const platform::runtime::Error &e) {
        return e;
    }
    return platform::runtime::Error(0);
}

Tree readWithOwnReader(const fs::path &image, unsigned *fileSystems)
{
    const fsimage::BlockReader reader = fsimage::imageFileReader(image);
    const fsimage::ReadTree read = fsimage::readFileSystem(reader, 0, fs::file_size(image) / fsimage::BlockSize);
    if (fileSystems)
        *fileSystems = read.fileSystems;
    Tree tree;
    std::vector<std::pair<const fsimage::Node *, std::string>> stack{{read.root.get(), ""}};
    while (!stack.empty()) {
        const auto [node, prefix] = stack.back();
        stack.pop_back();
        for (const auto &child : node->children) {
            if (child->directory) {
                tree[prefix + child->name + "/"] = "";
                stack.emplace_back(child.get(), prefix + child->name + "/");
                continue;
            }
            std::string content;
            for (const fsimage::Extent &x : child->mediumExtents) {
                const auto bytes = reader(x.lba, uint32_t(fsimage::blocksFor(x.length)));
                content.append(reinterpret_cast<const char *>(bytes.data()), size_t(x.length));
            }
            tree[prefix + child->name] = content;
        }
    }
    return tree;
}

} // namespace imagetest
