/*
 * Turns the names of a folder's children into identifiers that fit ISO 9660, Joliet or UDF. Names
 * are decoded from UTF-8 to code points, mapped one by one by the target's rule, split into base
 * and extension, cut to length and tagged until unique among the siblings. One routine does this
 * for the three systems, driven by a set of rules and a function giving the length limit. Volume
 * names take a shorter path, without extension or tags.
 */
#include "platform/fsimage/Names.h"

#include <algorithm>
#include <functional>
#include <set>

namespace fsimage::names {

// A sequence that is cut short, overlong, a surrogate or above 0x10FFFF is rejected at its first
// byte, and decoding resumes at the next byte. The bytes C0 80 thus become "%C0%80", and "caf"
// followed by a lone E9 becomes "caf%E9".
std::u32string decode(std::string_view bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::u32string out;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            valid = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // The smallest code point each length may encode; a lower value is an overlong form. Entry
        // 0 is not consulted, since a length of 0 is already invalid.
        valid = valid && cp >= minimum[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!valid) {
            out += U'%';
            out += char32_t(hex[c >> 4]);
            out += char32_t(hex[c & 15]);
            ++i;
            continue;
        }
        out += cp;
        i += length;
    }
    return out;
}

// Code points above 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
// D83D DE00. Surrogates in the input would pass through unchanged, but decode() lets none out.
std::u16string toUtf16(const std::u32string &text)
{
    std::u16string out;
    for (char32_t cp : text) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string toUtf8(const std::u16string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one is joined and both units are consumed; a
        // surrogate without its partner becomes U+FFFD.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// The base letter of a Latin-1 letter with an accent, 0 when it has none.
char32_t latinBase(char32_t cp)
{
    // Both tables are indexed from the start of their range: 0xC9 is entry 9 of the first, "E".
    // The "x" and "/" entries stand at the multiplication and division signs, which are not
    // letters and yield 0.
    static const char32_t upper[] = U"AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs";
    static const char32_t lower[] = U"aaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (cp >= 0xC0 && cp <= 0xDF)
        return upper[cp - 0xC0] == U'x' ? 0 : upper[cp - 0xC0];
    if (cp >= 0xE0 && cp <= 0xFF)
        return lower[cp - 0xE0] == U'/' ? 0 : lower[cp - 0xE0];
    return 0;
}

struct Rules {
    size_t maxBase;       // units before the extension
    size_t maxExtension;  // units of the extension (0: names have none)
    size_t maxTotal;      // base, dot and extension
    bool dotAlways;       // a file's identifier always holds the dot, and no other
    std::u16string fileSuffix;
    char tagMark;         // begins the tag that makes a name unique
    std::function<std::u16string(char32_t)> map; // one code point to its units
};

bool isHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }

// Never ends on half a surrogate pair, so the result may be one unit shorter than n.
std::u16string cut(const std::u16string &s, size_t n)
{
    if (s.size() <= n)
        return s;
    if (n > 0 && isHigh(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::u16string ascii(const std::string &s) { return std::u16string(s.begin(), s.end()); }

// Files and folders share one set of used identifiers, and results return in the order of
// children. At ISO level 1, "longfilename.txt" becomes "LONGFILE.TXT;1"; "longfilename2.txt" maps
// to the same and becomes "LONGFI_1.TXT;1".
std::vector<std::u16string> identifiers(const std::vector<const Node *> &children, const Rules &fileRules,
                                        const Rules &folderRules, size_t (*limitOf)(const std::u16string &, size_t))
{
    std::vector<std::u16string> result(children.size());
    std::set<std::u16string> used;
    // Names are given out in byte order, so the outcome does not depend on the
    // order items were added in.
    std::vector<size_t> order(children.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return children[a]->name < children[b]->name; });
    for (size_t index : order) {
        const Node &node = *children[index];
        const Rules &rules = node.directory ? folderRules : fileRules;
        const std::u32string name = decode(node.name);
        size_t dot = std::u32string::npos;
        if (rules.maxExtension > 0 && !node.directory) {
            dot = name.rfind(U'.');
            // A leading dot starts no extension, so ".profile" is all base. With dot at npos, each
            // index below compares as smaller and goes to the base.
            if (dot == 0)
                dot = std::u32string::npos;
        }
        std::u16string base, extension;
        for (size_t i = 0; i < name.size(); ++i) {
            if (i == dot)
                continue;
            std::u16string units = rules.map(name[i]);
            if (i < dot && rules.dotAlways)
                std::replace(units.begin(), units.end(), u'.', u'_');
            (i < dot ? base : extension) += units;
        }
        extension = cut(extension, rules.maxExtension);
        // leave the base room for at least eight units
        const size_t total = std::min(limitOf(base, rules.maxTotal), limitOf(extension, rules.maxTotal));
        // The 9 is eight base units and the dot. A Joliet extension of 64 units is cut to 55,
        // which leaves 64 - 1 - 55 = 8 for the base.
        if (total > 9 && extension.size() + 9 > total)
            extension = cut(extension, total - 9);
        const bool withDot = !node.directory && (rules.dotAlways || !extension.empty());
        auto assemble = [&](std::u16string id) {
            if (withDot)
                id += u'.';
            id += extension;
            if (!node.directory)
                id += rules.fileSuffix;
            return id;
        };
        // reserve keeps room for the tag, so the base is shortened rather than the tag or the
        // extension. The file suffix is not counted in total.
        auto fitBase = [&](const std::u16string &b, size_t reserve) {
            const size_t room = total - (withDot ? 1 : 0) - extension.size();
            return cut(b, std::min(rules.maxBase, room) - reserve);
        };
        if (base.empty() && extension.empty())
            base.push_back(u'_');
        std::u16string candidate = assemble(fitBase(base, 0));
        // Each try cuts the original base afresh, so a longer tag such as "~10" takes one more
        // unit from the base instead of piling onto "~9".
        for (unsigned n = 1; used.count(candidate); ++n) {
            const std::u16string tag = ascii(rules.tagMark + std::to_string(n));
            std::u16string tagged = fitBase(base, tag.size());
            tagged += tag;
            candidate = assemble(std::move(tagged));
        }
        used.insert(candidate);
        result[index] = candidate;
    }
    return result;
}

size_t fixedLimit(const std::u16string &, size_t limit) { return limit; }

// UDF compresses to 8 bits a name whose units all fit in them.
size_t udfLimit(const std::u16string &name, size_t)
{
    // Both limits come to 254 bytes: 254 units of one byte or 127 of two. The limit passed in is
    // ignored.
    return std::all_of(name.begin(), name.end(), [](char16_t u) { return u < 0x100; }) ? 254 : 127;
}

// Accents go first, so that the base letter then follows the case rule: "é" gives "E" when
// restricted and "e" otherwise. A dot becomes "_" here; the one before the extension is added by
// identifiers().
std::u16string isoUnit(char32_t cp, bool restricted)
{
    if (const char32_t base = latinBase(cp))
        cp = base;
    if (cp >= U'a' && cp <= U'z')
        return std::u16string(1, char16_t(restricted ? cp - 32 : cp));
    if ((cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9') || cp == U'_')
        return std::u16string(1, char16_t(cp));
    if (cp == U'-' && !restricted)
        return u"-";
    return u"_";
}

// Joliet is UCS-2: characters beyond 16 bits have no place in it.
std::u16string jolietUnits(char32_t cp)
{
    if (cp < 0x20 || cp > 0xFFFF || cp == U'*' || cp == U'/' || cp == U':' || cp == U';' || cp == U'?' || cp == U'\\')
        return u"_";
    return toUtf16(std::u32string(1, cp));
}

std::u16string udfUnits(char32_t cp)
{
    if (cp == 0 || cp == U'/')
        return u"_";
    return toUtf16(std::u32string(1, cp));
}

} // namespace

// The file limits count the dot but not ";1": at level 1, 8 + 1 + 3 = 12. Folders have no
// extension, so their dots become "_".
std::vector<std::string> isoIdentifiers(const std::vector<const Node *> &children, const IsoRules &iso)
{
    const bool level1 = iso.level == 1;
    const bool restricted = iso.restricted;
    const auto map = [restricted](char32_t cp) { return isoUnit(cp, restricted); };
    const Rules fileRules{level1 ? 8u : 30u, level1 ? 3u : 10u, level1 ? 12u : 30u, true, u";1", '_', map};
    const Rules folderRules{level1 ? 8u : 31u, 0, level1 ? 8u : 31u, false, u"", '_', map};
    std::vector<std::string> result;
    // Narrowing each unit to a char loses nothing, since isoUnit(), the tags and the suffix yield
    // only ASCII.
    for (const std::u16string &id : identifiers(children, fileRules, folderRules, fixedLimit))
        result.emplace_back(id.begin(), id.end());
    return result;
}

// The 64 units cover base, dot and extension together. Earlier dots stay in the base: "a.b.c"
// splits into "a.b" and "c".
std::vector<std::u16string> jolietIdentifiers(const std::vector<const Node *> &children)
{
    const Rules rules{64, 64, 64, false, u"", '~', jolietUnits};
    return identifiers(children, rules, rules, fixedLimit);
}

std::vector<std::u16string> udfIdentifiers(const std::vector<const Node *> &children)
{
    const Rules rules{254, 254, 254, false, u"", '~', udfUnits};
    return identifiers(children, rules, rules, udfLimit);
}

// Unlike file identifiers, accented letters are not reduced to their base here: "é" becomes "_".
// One character is written per code point, so the 32 are counted after decoding.
std::string isoVolumeName(const std::string &volumeName)
{
    std::string id;
    for (char32_t cp : decode(volumeName)) {
        if (id.size() == 32)
            break;
        if (cp >= U'a' && cp <= U'z')
            id += char(cp - 32);
        else if ((cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9'))
            id += char(cp);
        else
            id += '_';
    }
    return id;
}

// Only the length is limited; no character is replaced. A surrogate pair across the limit is
// dropped whole, leaving 15 units.
std::u16string jolietVolumeName(const std::string &volumeName)
{
    return cut(toUtf16(decode(volumeName)), 16);
}

std::u16string udfVolumeName(const std::string &volumeName, size_t maxUnits)
{
    return cut(toUtf16(decode(volumeName)), maxUnits);
}

} // namespace fsimage::names
