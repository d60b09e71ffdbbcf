#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Light baked into a scene's still geometry when the content was built,
// kept beside the scene with the hash of what it was baked from: per still
// mesh, in the scene's order, the light at each vertex of its split faces.
// Light is kept in bytes of 1/127.5 (so 0 to 2, the lit shader's range).
struct LightBake {
  std::uint64_t inputHash = 0;
  std::vector<std::vector<glm::vec3>> light;
};

// "scenes/gameplay.json" → "scenes/gameplay.light".
std::string lightBakePath(std::string_view scenePath);
// Throws ContentError naming the file when it cannot be written.
void writeLightBake(const std::filesystem::path& file, const LightBake& bake);
// Empty when there is no file; throws ContentError naming the file when it
// is not a light bake of this version or is cut short.
std::optional<LightBake> readLightBake(const std::filesystem::path& file);

}  // namespace engine
