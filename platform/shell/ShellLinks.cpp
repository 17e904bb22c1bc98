#include "ShellLinks.h"

#include "platform/runtime/Error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstring>

namespace platform::shell {

namespace {

const QString source = QStringLiteral("Shell");

// Shortcut files are small; anything larger is not one.
constexpr qint64 MaximumShortcutSize = 1 << 20;

[[noreturn]] void raiseInvalid(const QString &path)
{
    runtime::raiseError(InvalidShortcut,
                        QStringLiteral("Le raccourci « %1 » est illisible ou endommagé.").arg(QDir::toNativeSeparators(path)),
                        source);
}

QByteArray readShortcut(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumShortcutSize)
        raiseInvalid(path);
    const QByteArray content = file.read(MaximumShortcutSize + 1);
    if (content.size() > MaximumShortcutSize)
        raiseInvalid(path);
    return content;
}

// An existing path as the rows keep it, or "" for one that does not exist.
QString existing(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

bool endsWithIgnoringCase(const QString &path, const QString &suffix)
{
    return path.endsWith(suffix, Qt::CaseInsensitive);
}

// --- desktop link files ------------------------------------------------------------

// The escapes of a desktop entry's string values: \s \n \t \r \\.
QString unescapeDesktopValue(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        default: text += next; break;
        }
    }
    return text;
}

// The local path a link's URL names, or "" for a URL of another computer or scheme.
QString localPathOfUrl(const QString &value)
{
    if (value.startsWith(QLatin1Char('/')))
        return value;
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return {};
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return {};
    return url.path(QUrl::FullyDecoded);
}

std::optional<QString> desktopLinkTarget(const QString &path)
{
    const QString text = QString::fromUtf8(readShortcut(path));
    bool inEntry = false, sawEntry = false;
    QString type, url;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            sawEntry |= inEntry;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntry || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeDesktopValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("URL"))
            url = value;
    }
    if (!sawEntry || type != QLatin1String("Link"))
        return std::nullopt;
    return existing(localPathOfUrl(url));
}

// --- Windows shortcuts (Shell Link binary format) ---------------------------------

enum LinkFlags : uint32_t {
    HasLinkTargetIDList = 0x1,
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    IsUnicode = 0x80,
    ForceNoLinkInfo = 0x100,
};
enum LinkInfoFlags : uint32_t { VolumeIDAndLocalBasePath = 0x1 };

constexpr int HeaderSize = 0x4C;
// {00021401-0000-0000-C000-000000000046} as the header stores it.
constexpr unsigned char LinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Reads little-endian fields of the shortcut, every read checked against its end.
class LinkReader {
public:
    LinkReader(const QByteArray &data, const QString &path) : data_(data), path_(path) {}

    uint32_t u16(qsizetype at) const { return uint32_t(byte(at)) | uint32_t(byte(at + 1)) << 8; }
    uint32_t u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }
    unsigned char byte(qsizetype at) const
    {
        if (at < 0 || at >= data_.size())
            raiseInvalid(path_);
        return static_cast<unsigned char>(data_[at]);
    }
    // A NUL-terminated text of the system code page.
    QString ansiText(qsizetype at) const
    {
        QByteArray bytes;
        for (; byte(at) != 0; ++at)
            bytes += char(byte(at));
        return QString::fromLatin1(bytes);
    }
    // A NUL-terminated UTF-16 text.
    QString unicodeText(qsizetype at) const
    {
        QString text;
        for (; u16(at) != 0; at += 2)
            text += QChar(char16_t(u16(at)));
        return text;
    }
    // A counted string of the string data; `at` moves past it.
    QString countedText(qsizetype &at, bool unicode) const
    {
        const uint32_t count = u16(at);
        at += 2;
        QString text;
        for (uint32_t i = 0; i < count; ++i, at += unicode ? 2 : 1)
            text += unicode ? QChar(char16_t(u16(at))) : QChar(QLatin1Char(char(byte(at))));
        return text;
    }
    const QByteArray &data() const { return data_; }

private:
    const QByteArray &data_;
    QString path_;
};

struct WindowsLink {
    QString localPath;    // "X:\..." or empty
    QString relativePath; // from the shortcut's folder, or empty
};

WindowsLink parseWindowsLink(const QByteArray &data, const QString &path)
{
    const LinkReader read(data, path);
    if (data.size() < HeaderSize || read.u32(0) != HeaderSize || std::memcmp(data.constData() + 4, LinkClsid, sizeof LinkClsid) != 0)
        raiseInvalid(path);
    const uint32_t flags = read.u32(0x14);
    qsizetype at = HeaderSize;
    if (flags & HasLinkTargetIDList)
        at += 2 + read.u16(at);

    WindowsLink link;
    if ((flags & HasLinkInfo) && !(flags & ForceNoLinkInfo)) {
        const qsizetype info = at;
        const uint32_t size = read.u32(info);
        const uint32_t headerSize = read.u32(info + 4);
        if (size < 0x1C || headerSize < 0x1C || headerSize > size)
            raiseInvalid(path);
        read.byte(info + size - 1); // the whole block lies in the file
        if (read.u32(info + 8) & VolumeIDAndLocalBasePath) {
            // Newer shortcuts carry the texts in UTF-16 as well.
            const uint32_t unicodeBase = headerSize >= 0x24 ? read.u32(info + 0x1C) : 0;
            const uint32_t unicodeSuffix = headerSize >= 0x24 ? read.u32(info + 0x20) : 0;
            const QString base = unicodeBase ? read.unicodeText(info + unicodeBase) : read.ansiText(info + read.u32(info + 0x10));
            const QString suffix =
                unicodeSuffix ? read.unicodeText(info + unicodeSuffix) : read.ansiText(info + read.u32(info + 0x18));
            link.localPath = base + suffix;
        }
        at = info + size;
    }
    const bool unicode = flags & IsUnicode;
    if (flags & HasName)
        read.countedText(at, unicode);
    if (flags & HasRelativePath)
        link.relativePath = read.countedText(at, unicode);
    return link;
}

// "X:\a\b" through the Wine prefix's drive folder; a path already in this
// system's form is taken as it is.
QString mapWindowsPath(const QString &windowsPath)
{
    if (windowsPath.startsWith(QLatin1Char('/')))
        return windowsPath;
    if (windowsPath.size() < 2 || windowsPath[1] != QLatin1Char(':') || !windowsPath[0].isLetter())
        return {};
    QString prefix = QFile::decodeName(qgetenv("WINEPREFIX"));
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    const QString drive = prefix + QStringLiteral("/dosdevices/") + windowsPath[0].toLower() + QLatin1Char(':');
    if (!QFileInfo(drive).isDir())
        return {};
    QString rest = windowsPath.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return drive + (rest.startsWith(QLatin1Char('/')) ? rest : QLatin1Char('/') + rest);
}

QString windowsLinkTarget(const QString &path)
{
    const WindowsLink link = parseWindowsLink(readShortcut(path), path);
    if (const QString mapped = existing(mapWindowsPath(link.localPath)); !mapped.isEmpty())
        return QFileInfo(mapped).canonicalFilePath();
    if (link.relativePath.isEmpty())
        return {};
    QString relative = link.relativePath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(relative))
        return {};
    return existing(QFileInfo(path).absolutePath() + QLatin1Char('/') + relative);
}

} // namespace

std::optional<QString> shortcutTarget(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return std::nullopt;
    if (info.isSymLink())
        return info.exists() ? info.canonicalFilePath() : QString(); // a dangling link or a loop: nowhere
    if (!info.isFile())
        return std::nullopt;
    if (endsWithIgnoringCase(path, QStringLiteral(".lnk")))
        return windowsLinkTarget(path);
    if (endsWithIgnoringCase(path, QStringLiteral(".desktop")))
        return desktopLinkTarget(path);
    return std::nullopt;
}

} // namespace platform::shell
