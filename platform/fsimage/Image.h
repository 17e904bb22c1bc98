// The image builder's model: one tree of folders and files with their sources,
// and the options that shape the file systems. The layout step (createLayout,
// Layout.h) turns the tree into an image without reading any file data.
//
// AddTree follows links to files and folders, skips a link back to a folder
// it is inside of, and leaves out devices, sockets and pipes.
//
// Names are kept as given (UTF-8, or the raw bytes of a disk name that is not
// valid UTF-8); each file system maps them to its own rules when the image is
// laid out. Lookups compare names byte for byte, as the disk does.
#pragma once

#include "platform/fsimage/Errors.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fsimage {

inline constexpr uint32_t BlockSize = 2048;

inline uint64_t blocksFor(uint64_t bytes) { return (bytes + BlockSize - 1) / BlockSize; }

enum FileSystem : unsigned {
    Iso9660 = 1,
    Joliet = 2,
    Udf = 4,
};

// A point in time: seconds since 1970-01-01 UTC and nanoseconds.
struct Timestamp {
    int64_t seconds = 0;
    int32_t nanoseconds = 0;
    bool operator==(const Timestamp &) const = default;
    static Timestamp now();
};

// A run of blocks already on the medium (files of an imported session).
struct Extent {
    uint32_t lba = 0;
    uint64_t length = 0; // bytes
};

struct Node {
    std::string name;
    bool directory = false;
    Timestamp modified;
    uint64_t size = 0;                 // files: bytes
    std::string source;                // files from disk (a path; the bytes of its name)
    std::vector<Extent> mediumExtents; // files of an imported session
    Node *parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    bool imported() const { return !directory && source.empty(); }
    Node *child(std::string_view childName) const;
    // "/a/b" from the root.
    std::string path() const;
};

struct Options {
    unsigned fileSystems = Iso9660 | Joliet;
    int isoLevel = 2;
    bool restrictedCharacterSet = false;
    bool strict = false;
    uint16_t udfRevision = 0x102; // 0x102 or 0x250
    std::string volumeName;
    uint32_t freeMediaBlocks = 0; // 0: no limit
    uint32_t sessionStart = 0;    // first block of the image on the medium
};

class Image {
public:
    using UpdateHandler = std::function<void(const std::string &file, uint32_t copied, uint32_t total)>;

    Image();

    Options options;
    Node &root() { return root_; }
    const Node &root() const { return root_; }

    // Resolves path ("a/b", "/a/b", "" for from itself) below from; nullptr when missing.
    // A path through a file raises NotDir; a missing folder on the way raises DirNotFound.
    Node *find(Node &from, std::string_view path);

    Node &addDirectory(Node &parent, std::string_view path);
    Node &addFile(Node &parent, std::string_view path, const std::filesystem::path &source);
    void addTree(Node &parent, const std::filesystem::path &folder, bool includeBaseFolder);
    // Adds a node of an imported session under parent, merging folders that exist.
    Node &addImported(Node &parent, std::unique_ptr<Node> node);

    void setUpdateHandler(UpdateHandler handler) { update_ = std::move(handler); }

    // The ISO 9660 volume identifier derived from the volume name.
    std::string volumeNameIso9660() const;

private:
    Node &makeChild(Node &parent, std::string_view name, bool directory);
    void addTreeContent(Node &target, const std::filesystem::path &folder,
                        std::vector<std::pair<dev_t, ino_t>> &ancestors);
    void announce(const Node &file);

    Node root_;
    UpdateHandler update_;
};

} // namespace fsimage
