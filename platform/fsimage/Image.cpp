/*
 * Builds the tree of folders and files that an image is laid out from, taking names, sizes and
 * times from the disk but no file data. A single addition resolves its parent with find and ends
 * in makeChild; a whole folder goes through addTree, which hands the walk to the recursive
 * addTreeContent; nodes of an earlier session are merged by addImported. Parents own their
 * children, and children point back with a raw pointer that has to be kept in step. An error
 * raised part way through a tree leaves the nodes added so far in place.
 */
#include "platform/fsimage/Image.h"

#include "platform/fsimage/Names.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace fsimage {

namespace fs = std::filesystem;

Timestamp Timestamp::now()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return {ns / 1000000000, static_cast<int32_t>(ns % 1000000000)};
}

namespace {

// Folders deeper than this are refused (paths of the disk end long before).
constexpr size_t MaxTreeDepth = 1024;

Timestamp modificationTime(const struct stat &st)
{
    return {st.st_mtim.tv_sec, static_cast<int32_t>(st.st_mtim.tv_nsec)};
}

// The parts are views into path, so they live no longer than its characters. Empty parts are
// dropped: "/a//b/" gives "a" and "b", and "" or "/" gives none.
std::vector<std::string_view> splitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find returns npos; the cut to path.size() makes the rest the
        // last part, and start then passes the size and ends the loop.
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Dot names are refused rather than resolved, because lookups match names literally and know no
// current or parent folder.
void checkName(std::string_view name, std::string_view path)
{
    if (name == "." || name == "..")
        fail(errors::InvalidPath, "Chemin non valide dans l'image : " + std::string(path));
}

} // namespace

Node *Node::child(std::string_view childName) const
{
    for (const auto &c : children)
        if (c->name == childName)
            return c.get();
    return nullptr;
}

// Climbs to the root by recursion. The root gives "/", so the size test keeps "a" directly below
// it from becoming "//a"; a "b" below that gives "/a/b".
std::string Node::path() const
{
    if (!parent)
        return "/";
    std::string up = parent->path();
    if (up.size() > 1)
        up += '/';
    return up + name;
}

Image::Image()
{
    root_.directory = true;
    root_.modified = Timestamp::now();
}

// A missing last part returns nullptr so that callers can raise their own error, while an earlier
// one raises here: with "a/b/c" and no "b", i is 1 and 2 < 3. The folder test runs before each
// step down, so a file may be the result but not a way through.
Node *Image::find(Node &from, std::string_view path)
{
    const auto parts = splitPath(path);
    Node *node = &from;
    for (size_t i = 0; i < parts.size(); ++i) {
        checkName(parts[i], path);
        if (!node->directory)
            fail(errors::NotDir, "Ce n'est pas un dossier de l'image : " + node->path());
        Node *next = node->child(parts[i]);
        if (!next) {
            if (i + 1 < parts.size())
                fail(errors::DirNotFound, "Dossier introuvable dans l'image : " + std::string(path));
            return nullptr;
        }
        node = next;
    }
    return node;
}

// Does not look for a duplicate name; callers check first. The node lives on the heap, so the
// returned reference stays valid when the parent's vector grows. Callers that know the disk's time
// replace the one set here.
Node &Image::makeChild(Node &parent, std::string_view name, bool directory)
{
    auto node = std::make_unique<Node>();
    node->name = std::string(name);
    node->directory = directory;
    node->parent = &parent;
    node->modified = Timestamp::now();
    parent.children.push_back(std::move(node));
    return *parent.children.back();
}

static std::pair<Node *, std::string_view> parentAndName(Image &image, Node &from, std::string_view path)
{
    const auto parts = splitPath(path);
    if (parts.empty())
        fail(errors::InvalidPath, "Chemin vide dans l'image");
    checkName(parts.back(), path);
    // The last part holds no slash and only slashes can follow it, so its last occurrence is the
    // part itself: "a/b/a/" is cut at 4 and leaves "a/b/" as the parent's path.
    const size_t cut = path.rfind(parts.back());
    Node *parent = image.find(from, path.substr(0, cut));
    if (!parent)
        fail(errors::DirNotFound, "Dossier introuvable dans l'image : " + std::string(path.substr(0, cut)));
    // find also returns a file when the path ends at one, so the parent has to be tested here.
    if (!parent->directory)
        fail(errors::NotDir, "Ce n'est pas un dossier de l'image : " + parent->path());
    if (parent->child(parts.back()))
        fail(errors::DupName, "Cet élément existe déjà dans l'image : " + std::string(path));
    return {parent, parts.back()};
}

Node &Image::addDirectory(Node &parent, std::string_view path)
{
    auto [folder, name] = parentAndName(*this, parent, path);
    return makeChild(*folder, name, true);
}

// The source and then the image path are checked before the node is made, so either failure leaves
// the tree unchanged. stat follows links, so a link to a regular file is taken as that file.
Node &Image::addFile(Node &parent, std::string_view path, const fs::path &source)
{
    struct stat st{};
    if (::stat(source.c_str(), &st) != 0)
        fail(errors::FileNotFound, "Fichier introuvable : " + source.string());
    if (!S_ISREG(st.st_mode))
        fail(errors::FileNotFound, "Ce n'est pas un fichier ordinaire : " + source.string());
    auto [folder, name] = parentAndName(*this, parent, path);
    Node &file = makeChild(*folder, name, false);
    file.source = source.string();
    file.size = static_cast<uint64_t>(st.st_size);
    file.modified = modificationTime(st);
    announce(file);
    return file;
}

void Image::announce(const Node &file)
{
    if (!update_)
        return;
    // Rounds up to whole blocks: 2049 bytes count as 2 sectors, an empty file as 0. The cap keeps
    // the total within a signed 32-bit number.
    const uint64_t sectors = (file.size + BlockSize - 1) / BlockSize;
    const auto total = static_cast<uint32_t>(std::min<uint64_t>(sectors, INT32_MAX));
    update_(file.source, 0, total);
    update_(file.source, total, total);
}

void Image::addTree(Node &parent, const fs::path &folder, bool includeBaseFolder)
{
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        fail(errors::DirNotFound, "Dossier introuvable : " + folder.string());
    if (!parent.directory)
        fail(errors::NotDir, "Ce n'est pas un dossier de l'image : " + parent.path());
    Node *target = &parent;
    if (includeBaseFolder) {
        std::string base = fs::path(folder).lexically_normal().filename().string();
        // A path ending in a slash has an empty file name, so "/data/photos/" takes "photos" from
        // its parent path. For "/" both attempts stay empty and the call is refused.
        if (base.empty())
            base = fs::path(folder).lexically_normal().parent_path().filename().string();
        if (base.empty())
            fail(errors::InvalidPath, "Ce dossier n'a pas de nom : " + folder.string());
        target = parent.child(base);
        if (target && !target->directory)
            fail(errors::DupName, "Un fichier de ce nom existe déjà dans l'image : " + target->path());
        if (!target) {
            target = &makeChild(parent, base, true);
            target->modified = modificationTime(st);
        }
    }
    // Device and inode identify a folder whatever path or link leads to it. The list starts with
    // the base folder, so a link back to it is recognised too.
    std::vector<std::pair<dev_t, ino_t>> ancestors{{st.st_dev, st.st_ino}};
    addTreeContent(*target, folder, ancestors);
}

void Image::addTreeContent(Node &target, const fs::path &folder, std::vector<std::pair<dev_t, ino_t>> &ancestors)
{
    if (ancestors.size() > MaxTreeDepth)
        fail(errors::InvalidPath, "Arborescence trop profonde : " + folder.string());
    std::error_code ec;
    std::vector<fs::path> entries;
    // Entries are collected before any recursion, so no directory handle stays open while
    // sub-folders are walked. The error code covers both opening and advancing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec)
        fail(errors::DirectoryReadFailure, "Lecture du dossier impossible : " + folder.string() + " (" + ec.message() + ")");
    // The disk returns entries in no set order; sorting makes the order of nodes and update calls
    // repeatable.
    std::sort(entries.begin(), entries.end());
    for (const auto &entry : entries) {
        struct stat st{};
        if (::stat(entry.c_str(), &st) != 0)
            continue; // a dangling link or a file removed meanwhile: nothing to add
        const std::string name = entry.filename().string();
        Node *existing = target.child(name);
        if (S_ISDIR(st.st_mode)) {
            // a link back to a folder on the way would repeat the tree forever
            if (std::find(ancestors.begin(), ancestors.end(), std::pair{st.st_dev, st.st_ino}) != ancestors.end())
                continue;
            if (existing && !existing->directory)
                fail(errors::DupName, "Un fichier de ce nom existe déjà dans l'image : " + existing->path());
            Node &sub = existing ? *existing : makeChild(target, name, true);
            sub.modified = modificationTime(st);
            // The folder is on the list only while its own content is walked. Two sibling links to
            // one folder are therefore both added, while a link to an enclosing folder is skipped.
            ancestors.emplace_back(st.st_dev, st.st_ino);
            addTreeContent(sub, entry, ancestors);
            ancestors.pop_back();
        } else if (S_ISREG(st.st_mode)) {
            if (existing)
                fail(errors::DupName, "Cet élément existe déjà dans l'image : " + existing->path());
            Node &file = makeChild(target, name, false);
            file.source = entry.string();
            file.size = static_cast<uint64_t>(st.st_size);
            file.modified = modificationTime(st);
            announce(file);
        }
        // Devices, sockets and pipes have no data to put on a disc.
    }
}

Node &Image::addImported(Node &parent, std::unique_ptr<Node> node)
{
    Node *existing = parent.child(node->name);
    if (existing) {
        if (existing->directory != node->directory)
            fail(errors::ImportTypeCollision, "Conflit entre un fichier et un dossier : " + existing->path());
        if (!existing->directory)
            return *existing; // what was added to the image wins over the medium's copy
        // Both sides are folders: the children move over one by one under the same rules, and the
        // existing folder keeps its own time.
        for (auto &child : node->children)
            addImported(*existing, std::move(child));
        return *existing;
    }
    node->parent = &parent;
    parent.children.push_back(std::move(node));
    Node &added = *parent.children.back();
    // A new node moves in with its whole subtree. Its direct children are pointed at it again;
    // deeper nodes keep the parent links they came with.
    for (auto &child : added.children)
        child->parent = &added;
    return added;
}

std::string Image::volumeNameIso9660() const
{
    return names::isoVolumeName(options.volumeName);
}

} // namespace fsimage
