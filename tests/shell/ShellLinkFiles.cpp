#include "ShellLinkFiles.h"

namespace shelltest {

namespace {

void u16(QByteArray &out, uint32_t value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void u32(QByteArray &out, uint32_t value)
{
    u16(out, value & 0xFFFF);
    u16(out, value >> 16);
}

QByteArray ansiz(const QString &text) { return text.toLatin1() + '\0'; }

QByteArray unicodez(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        u16(out, c.unicode());
    u16(out, 0);
    return out;
}

void counted(QByteArray &out, const QString &text, bool unicode)
{
    u16(out, uint32_t(text.size()));
    for (QChar c : text) {
        if (unicode)
            u16(out, c.unicode());
        else
            out += char(c.toLatin1());
    }
}

QByteArray linkInfo(const WindowsShortcut &link)
{
    const uint32_t headerSize = link.unicodeLinkInfo ? 0x24 : 0x1C;
    // A volume ID of a fixed disk without label.
    QByteArray volume;
    u32(volume, 0x11);
    u32(volume, 3);
    u32(volume, 0x12345678);
    u32(volume, 0x10);
    volume += '\0';
    const QByteArray base = ansiz(link.localBasePath), suffix = ansiz(link.commonPathSuffix);
    const uint32_t volumeAt = headerSize, baseAt = volumeAt + uint32_t(volume.size()),
                   suffixAt = baseAt + uint32_t(base.size());
    QByteArray body = volume + base + suffix;
    uint32_t unicodeBaseAt = 0, unicodeSuffixAt = 0;
    if (link.unicodeLinkInfo) {
        unicodeBaseAt = headerSize + uint32_t(body.size());
        body += unicodez(link.localBasePath);
        unicodeSuffixAt = headerSize + uint32_t(body.size());
        body += unicodez(link.commonPathSuffix);
    }
    QByteArray info;
    u32(info, headerSize + uint32_t(body.size()));
    u32(info, headerSize);
    u32(info, 0x1); // VolumeIDAndLocalBasePath
    u32(info, volumeAt);
    u32(info, baseAt);
    u32(info, 0); // no network link
    u32(info, suffixAt);
    if (link.unicodeLinkInfo) {
        u32(info, unicodeBaseAt);
        u32(info, unicodeSuffixAt);
    }
    return info + body;
}

} // namespace

QByteArray windowsShortcut(const WindowsShortcut &link)
{
    uint32_t flags = 0;
    if (link.withIdList)
        flags |= 0x1;
    if (!link.localBasePath.isEmpty())
        flags |= 0x2;
    if (!link.name.isEmpty())
        flags |= 0x4;
    if (!link.relativePath.isEmpty())
        flags |= 0x8;
    if (link.unicodeStrings)
        flags |= 0x80;

    QByteArray out;
    u32(out, 0x4C);
    out += QByteArray::fromHex("0114020000000000C000000000000046");
    u32(out, flags);
    u32(out, 0x20); // archive
    out += QByteArray(3 * 8, '\0');
    u32(out, 1234); // target size
    u32(out, 0);
    u32(out, 1); // normal window
    out += QByteArray(2 + 2 + 4 + 4, '\0');
    if (link.withIdList) {
        // One opaque item and the terminator.
        QByteArray items;
        u16(items, 6);
        items += QByteArray::fromHex("1F500000");
        u16(items, 0);
        u16(out, uint32_t(items.size()));
        out += items;
    }
    if (!link.localBasePath.isEmpty())
        out += linkInfo(link);
    if (!link.name.isEmpty())
        counted(out, link.name, link.unicodeStrings);
    if (!link.relativePath.isEmpty())
        counted(out, link.relativePath, link.unicodeStrings);
    u32(out, 0); // end of the extra data
    return out;
}

} // namespace shelltest
