/*
 * Makes a scratch folder on first request, keeps its path for the rest of the process, and writes
 * input bytes to files, throwing when either step fails.
 */
#include "tests/fuzz/FuzzFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path dir;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "ph-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + pattern);
    dir = pattern;
  }
  ~Scratch() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

const fs::path& scratch() {
  static Scratch s;
  return s.dir;
}

void writeFile(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace fuzz
