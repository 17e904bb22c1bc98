// The reader's fuzzing input: a small sparse medium described as chunks of
// [block number: 2 bytes][length: 2 bytes][that many bytes of the block];
// blocks not given read as zeros. Shared by the fuzz target and the test that
// replays damaged images through the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace fuzzmedium {

inline constexpr uint32_t MediumBlocks = 4096;

// Reads the medium's file systems; returns whether a tree came out. Errors of
// the reader are expected; anything else (a crash, a hang) is the fault.
bool readMedium(const uint8_t *data, size_t size);

// The chunks of an image file (blocks below MediumBlocks, zeros left out).
std::vector<uint8_t> chunksOf(const std::filesystem::path &image);

} // namespace fuzzmedium
