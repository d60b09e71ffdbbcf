/*
 * Keeps a baked navmesh on disk as a fixed header followed by the bytes of NavMesh::save().
 * navInputHash condenses the bake's input to one number, which writeNavBake stores with the mesh.
 * readNavBake hands both back without comparing anything, so the caller has to hash its present
 * geometry and settings and match the two itself.
 */
#include "engine/nav/NavBakeFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/ContentError.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'P', 'H', 'N', 'B'};
// Raise when the bake itself changes (Recast's settings, how the tile is
// built), so every kept bake reads as stale.
constexpr std::uint32_t kBakeVersion = 1;

// Written and read as raw memory, so the order and size of the fields are the file format: 4 + 4 +
// 8 = 16 bytes, in the machine's own byte order.
struct FileHeader {
  char magic[4];
  std::uint32_t version;
  std::uint64_t inputHash;
};

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T> void all(const std::vector<T>& v) {
    // The count goes in first, so that the same bytes split differently between two neighbouring
    // lists give the hash different input.
    std::uint64_t n = v.size();
    bytes(&n, sizeof n);
    if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
  }
};

}  // namespace

std::uint64_t navInputHash(const NavGeometry& geometry, const NavBakeSettings& settings) {
  Fnv f;
  f.bytes(&kBakeVersion, sizeof kBakeVersion);
  // A setting added to NavBakeSettings has to be listed here too, or changing it would leave old
  // bakes looking current.
  const float s[] = {settings.cellSize,    settings.cellHeight, settings.agentRadius,
                     settings.agentHeight, settings.maxClimb,   settings.maxSlope};
  f.bytes(s, sizeof s);
  f.all(geometry.vertices);
  f.all(geometry.indices);
  f.all(geometry.surfaces);
  return f.h;
}

std::string navBakePath(std::string_view scenePath) {
  std::string_view stem = scenePath;
  if (stem.ends_with(".json")) stem.remove_suffix(5);
  return std::string(stem) + ".navmesh";
}

void writeNavBake(const std::filesystem::path& file, std::uint64_t inputHash, const NavMesh& mesh) {
  FileHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kBakeVersion;
  h.inputHash = inputHash;
  std::vector<std::uint8_t> body = mesh.save();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&h), sizeof h);
  out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  // Closing flushes what is still buffered, so the check after it also sees a write that fails
  // late, as on a full disk.
  out.close();
  if (!out) throw ContentError(file.filename().string() + ": the navmesh bake cannot be written");
}

std::optional<NavBake> readNavBake(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string name = file.filename().string();
  if (in.bad()) throw ContentError(name + ": cannot be read");
  FileHeader h;
  if (bytes.size() < sizeof h) throw ContentError(name + ": too short for a navmesh bake");
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) throw ContentError(name + ": not a navmesh bake");
  if (h.version != kBakeVersion)
    throw ContentError(name + ": a bake of version " + std::to_string(h.version) + ", not " +
                       std::to_string(kBakeVersion));
  return NavBake{h.inputHash, std::vector<std::uint8_t>(bytes.begin() + sizeof h, bytes.end())};
}

}  // namespace engine
