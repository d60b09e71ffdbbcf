/*
 * Writes and reads light bakes as one flat binary: a header, then for each mesh a 32-bit vertex
 * count and three bytes per vertex. Header and counts are copied as they lie in memory, so the
 * byte order is that of the machine that wrote them. The reader checks each size against the bytes
 * left before using it, and hands inputHash back without comparing it.
 */
#include "engine/content/LightBakeFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/ContentError.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'P', 'H', 'L', 'B'};
constexpr float kScale = 127.5f;

// Copied to and from the file whole, so changing a field's order or size changes the format.
struct Header {
  char magic[4];
  std::uint32_t meshes;
  std::uint64_t inputHash;
};

// Light 1.0 becomes 127.5, rounds to 128 and reads back as about 1.004; below 0 and above 2 it
// clamps to 0 and 255.
std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(std::lround(v * kScale), 0l, 255l)); }

}  // namespace

std::string lightBakePath(std::string_view scenePath) {
  std::string_view stem = scenePath;
  if (stem.ends_with(".json")) stem.remove_suffix(5);
  return std::string(stem) + ".light";
}

void writeLightBake(const std::filesystem::path& file, const LightBake& bake) {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.meshes = std::uint32_t(bake.light.size());
  h.inputHash = bake.inputHash;
  std::vector<std::uint8_t> bytes(sizeof h);
  std::memcpy(bytes.data(), &h, sizeof h);
  for (const auto& mesh : bake.light) {
    const std::uint32_t n = std::uint32_t(mesh.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(&n);
    bytes.insert(bytes.end(), p, p + sizeof n);
    for (glm::vec3 v : mesh) bytes.insert(bytes.end(), {toByte(v.r), toByte(v.g), toByte(v.b)});
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw ContentError(file.filename().string() + ": the light bake cannot be written");
}

std::optional<LightBake> readLightBake(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string name = file.filename().string();
  Header h{};
  if (bytes.size() < sizeof h) throw ContentError(name + ": too short for a light bake");
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) throw ContentError(name + ": not a light bake");
  LightBake bake;
  bake.inputHash = h.inputHash;
  std::size_t at = sizeof h;
  for (std::uint32_t m = 0; m < h.meshes; ++m) {
    std::uint32_t n = 0;
    if (bytes.size() - at < sizeof n) throw ContentError(name + ": cut short at mesh " + std::to_string(m));
    std::memcpy(&n, bytes.data() + at, sizeof n);
    at += sizeof n;
    // Dividing the bytes left avoids overflow in n * 3, and refuses a huge count before memory is
    // taken for it. With 10 bytes left, 3 vertices pass and 4 do not.
    if ((bytes.size() - at) / 3 < n) throw ContentError(name + ": cut short at mesh " + std::to_string(m));
    std::vector<glm::vec3>& light = bake.light.emplace_back(n);
    for (std::uint32_t i = 0; i < n; ++i, at += 3)
      light[i] = glm::vec3(bytes[at], bytes[at + 1], bytes[at + 2]) / kScale;
  }
  if (at != bytes.size()) throw ContentError(name + ": " + std::to_string(bytes.size() - at) + " bytes past the end");
  return bake;
}

}  // namespace engine
