#pragma once
// Scratch files for fuzz targets whose readers take a path: one private
// folder per fuzzing process, removed at exit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// The process's scratch folder, made on first use.
const std::filesystem::path& scratch();
// Writes the bytes to `path`, replacing what was there.
void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size);

}  // namespace fuzz
