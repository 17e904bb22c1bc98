#include "SizeAndPaths.h"

#include "Dec.h"
#include "Drives.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace common {

using platform::runtime::Variant;
namespace rt = platform::runtime;

namespace {

constexpr double twoToThe32 = 4294967296.0;
constexpr double gigabyte = 1024.0 * 1024.0 * 1024.0;
const QChar separator = QLatin1Char('/');

QString integerPart(double value) { return QString::number(std::floor(value), 'f', 0); }

QString gigabytesText(double size)
{
    return rt::Format(size / 1e9, QStringLiteral("##############0.00")) + QStringLiteral(" Go");
}

int32_t lowHalf(uint64_t value) { return int32_t(uint32_t(value)); }
int32_t highHalf(uint64_t value) { return int32_t(uint32_t(value >> 32)); }

// Raises the error of a failed look-up by `routine`: access denied, else `missing`.
[[noreturn]] void raiseFor(int error, int32_t missing, const char *routine)
{
    const int32_t number = error == EACCES || error == EPERM ? rt::PermissionDenied : missing;
    rt::raiseError(number, {}, QLatin1String(routine));
}

// The bytes of the regular files below a folder; each folder is entered once.
struct FolderWalk {
    double size = 0;
    std::set<std::pair<dev_t, ino_t>> entered;
    std::vector<std::string> pending; // folders still to read, opened one at a time

    // Adds the files of one open folder and notes its sub-folders; closes it.
    void read(DIR *dir, const std::string &folder)
    {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat child;
            if (::fstatat(::dirfd(dir), name.c_str(), &child, 0) != 0)
                continue; // a dangling link, or an entry that cannot be examined
            if (S_ISREG(child.st_mode))
                size += double(child.st_size);
            else if (S_ISDIR(child.st_mode) && entered.insert({child.st_dev, child.st_ino}).second)
                pending.push_back(folder + '/' + name);
        }
        ::closedir(dir);
    }
};

} // namespace

void ListFixedDrives()
{
    Dec::FixedDrives.clear();
    for (const QString &root : fixedDriveRoots(currentMounts()))
        Dec::FixedDrives.append(root + QLatin1Char('|') + DriveSpaceText(root));
}

QString DriveSpaceText(QString &path)
{
    path = mountRootOf(path, currentMounts());
    uint64_t freeBytes = 0, totalBytes = 0;
    struct statvfs space;
    if (::statvfs(QFile::encodeName(path).constData(), &space) == 0) {
        freeBytes = uint64_t(space.f_bavail) * space.f_frsize;
        totalBytes = uint64_t(space.f_blocks) * space.f_frsize;
    }
    return DriveSpaceFigures(UnsignedPairToDouble(lowHalf(freeBytes), highHalf(freeBytes)),
                             UnsignedPairToDouble(lowHalf(totalBytes), highHalf(totalBytes)));
}

QString DriveSpaceText(const QString &path)
{
    QString shortened = path;
    return DriveSpaceText(shortened);
}

QString DriveSpaceFigures(double freeBytes, double totalBytes)
{
    const QString pattern = QStringLiteral("0.00");
    return rt::Format(freeBytes / gigabyte, pattern).rightJustified(8, QLatin1Char(' ')) + QStringLiteral(" Go libres (")
           + rt::Format(totalBytes / gigabyte, pattern) + QStringLiteral(" Go Taille totale) ");
}

double UnsignedPairToDouble(int32_t low, int32_t high)
{
    const auto unsignedHalf = [](int32_t half) { return half < 0 ? half + twoToThe32 : double(half); };
    return unsignedHalf(high) * twoToThe32 + unsignedHalf(low);
}

Variant GetTempDir()
{
    QString path = QDir::tempPath();
    return Variant(AddBackslash(path));
}

namespace {

QString folderProblem(int error)
{
    switch (error) {
    case EROFS: return QStringLiteral("le disque est en lecture seule");
    case EACCES:
    case EPERM: return QStringLiteral("l'accès est refusé");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("le disque est plein");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("le dossier qui doit le contenir n'existe pas");
    default: return QStringLiteral("erreur système %1").arg(error);
    }
}

} // namespace

QString MakeStagingFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
        return folderProblem(errno);
    struct stat made;
    if (::stat(name.constData(), &made) != 0 || !S_ISDIR(made.st_mode))
        return QStringLiteral("un fichier porte déjà ce nom");
    // Permissions alone do not tell a read-only mount: a file is made and removed.
    QByteArray probe = name + "/.staging-XXXXXX";
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return folderProblem(errno);
    ::close(descriptor);
    ::unlink(probe.constData());
    return {};
}

QString AddBackslash(QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == QLatin1Char(' '))
        --end;
    path.truncate(end);
    if (!path.endsWith(separator))
        path += separator;
    return path;
}

QString LastPathPart(const QString &path)
{
    if (!path.contains(separator))
        return path;
    if (path.endsWith(separator)) {
        const QString inner = path.left(path.size() - 1);
        return inner.mid(inner.lastIndexOf(separator) + 1) + separator;
    }
    return path.mid(path.lastIndexOf(separator) + 1);
}

QString ParentPath(const QString &path)
{
    const qsizetype last = path.lastIndexOf(separator);
    return last < 0 ? QString() : path.left(last);
}

QString StripBackslash(const QString &path)
{
    return path.endsWith(separator) ? path.left(path.size() - 1) : path;
}

bool FileExists(const QString &path)
{
    struct stat info;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void PumpMessages(int16_t count)
{
    for (int i = 0; i <= count; ++i)
        rt::DoEvents();
}

double FolderSize(const QString &path)
{
    rt::Screen::setMousePointer(rt::Screen::Hourglass);
    struct ArrowAfterwards {
        ~ArrowAfterwards() { rt::Screen::setMousePointer(rt::Screen::Arrow); }
    } arrowAfterwards;

    const std::string top = QFile::encodeName(path).toStdString();
    struct stat info;
    if (::stat(top.c_str(), &info) != 0)
        raiseFor(errno, rt::PathNotFound, "FolderSize");
    if (!S_ISDIR(info.st_mode))
        rt::raiseError(rt::PathNotFound, {}, QStringLiteral("FolderSize"));
    DIR *topDir = ::opendir(top.c_str());
    if (!topDir)
        raiseFor(errno, rt::PathNotFound, "FolderSize");

    FolderWalk walk;
    walk.entered.insert({info.st_dev, info.st_ino});
    walk.read(topDir, top);
    while (!walk.pending.empty()) {
        const std::string folder = std::move(walk.pending.back());
        walk.pending.pop_back();
        if (DIR *dir = ::opendir(folder.c_str()))
            walk.read(dir, folder);
        // a sub-folder that cannot be read counts for nothing
    }
    return walk.size;
}

double FileSize(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        raiseFor(errno, rt::FileNotFound, "FileSize");
    if (S_ISDIR(info.st_mode))
        rt::raiseError(rt::FileNotFound, {}, QStringLiteral("FileSize"));
    return double(info.st_size);
}

void WaitSeconds(const Variant &seconds)
{
    const double milliseconds = seconds.toDouble() * 1000.0;
    const QDateTime start = rt::clock().now();
    for (double waited = 0; waited < milliseconds; waited = double(start.msecsTo(rt::clock().now()))) {
        rt::DoEvents();
        rt::clock().rest((milliseconds - waited) / 1000.0);
    }
}

QString SizeTextMoGo(const Variant &size)
{
    if (size.isNull())
        return QStringLiteral("0 Mo");
    const double bytes = size.toDouble();
    if (bytes < 1e9)
        return integerPart(bytes / 1e6) + QStringLiteral(" Mo");
    return gigabytesText(bytes);
}

QString SizeText(const Variant &size)
{
    if (size.isNull())
        return QStringLiteral("0 Ko");
    const double bytes = size.toDouble();
    if (bytes < 1e6) {
        const QString text = integerPart(bytes / 1000) + QStringLiteral(" Ko");
        return text == QLatin1String("0 Ko") ? QStringLiteral("1 Ko") : text;
    }
    if (bytes < 1e9)
        return integerPart(bytes / 1e6) + QStringLiteral(" Mo");
    return gigabytesText(bytes);
}

} // namespace common
