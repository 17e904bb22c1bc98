// Helpers of the image tests: fixture trees on disk, building an image through
// the imaging objects, and the independent readers (xorriso, isoinfo, 7z,
// udfinfo) run as programs.
#pragma once

#include "platform/runtime/Error.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace imagetest {

namespace fs = std::filesystem;

// Relative path -> content ("" for a folder, whose path ends with "/").
using Tree = std::map<std::string, std::string>;

void writeFile(const fs::path &path, const std::string &content);
Tree readTree(const fs::path &root);

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};
ToolRun run(const std::string &program, const std::vector<std::string> &args);

// Builds an image of folder's content with the given file systems and saves it.
void buildImage(const fs::path &folder, const fs::path &image, int fileSystems, int level = 2,
                int mediaType = 0, bool strict = false, bool restricted = false);

// Extracts with 7z ("iso" reads Joliet when present, "udf" reads UDF).
Tree extractWith7z(const fs::path &image, const std::string &type, const fs::path &into);
Tree extractWithXorriso(const fs::path &image, const fs::path &into);
// File names listed by isoinfo -l (or -J -l), with their folders: "/DIR/NAME;1".
std::vector<std::string> listWithIsoinfo(const fs::path &image, bool joliet);

// The error a step raises (number 0 when it raises none).
platform::runtime::Error errorOf(const std::function<void()> &step);

// The tree our own reader finds in the image, with its files' contents.
Tree readWithOwnReader(const fs::path &image, unsigned *fileSystems = nullptr);

} // namespace imagetest
