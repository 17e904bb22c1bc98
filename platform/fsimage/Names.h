// Mapping of the tree's names to each file system's rules.
//
// - A name that is not valid UTF-8 keeps its valid parts; each stray byte
//   becomes "%" and two hexadecimal digits, so the name stays readable and
//   distinct from its neighbours.
// - ISO 9660: d-characters (A-Z, 0-9, "_"); letters with accents lose them;
//   without the restricted character set lower-case letters and "-" are kept.
//   Level 1 names are 8.3 (folders 8), level 2 names up to 30 characters
//   (folders 31). Files carry ";1".
// - Joliet: UCS-2, at most 64 units; "*", "/", ":", ";", "?", "\", control
//   characters and characters beyond 16 bits become "_".
// - UDF: UTF-16, at most 254 bytes once compressed (127 units, or 254 when every
//   unit fits in 8 bits); "/" and NUL become "_".
// Names that collide after mapping get "~1", "~2"... ("_1", "_2"... in ISO
// 9660) before their extension, cut so that the result stays within the
// limits; none is dropped.
#pragma once

#include "platform/fsimage/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace fsimage::names {

std::u32string decode(std::string_view bytes);
std::u16string toUtf16(const std::u32string &text);
std::string toUtf8(const std::u16string &text);

struct IsoRules {
    int level = 2;
    bool restricted = false;
};

// Identifiers of children (in their order), ready to record.
std::vector<std::string> isoIdentifiers(const std::vector<const Node *> &children, const IsoRules &rules);
std::vector<std::u16string> jolietIdentifiers(const std::vector<const Node *> &children);
std::vector<std::u16string> udfIdentifiers(const std::vector<const Node *> &children);

// The volume names each file system records. ISO 9660: upper case, every
// character but A-Z, 0-9 and "_" replaced by "_", 32 at most.
std::string isoVolumeName(const std::string &volumeName);
std::u16string jolietVolumeName(const std::string &volumeName); // 16 units at most
std::u16string udfVolumeName(const std::string &volumeName, size_t maxUnits);

} // namespace fsimage::names
