#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Triangle mesh in the engine's space. Each triangle (a, b, c) faces where
// cross(b - a, c - a) points; only that side is drawn. Texture coordinates
// have v = 0 at the bottom of the image.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  // Light baked into each vertex (see StillLight), or none.
  std::vector<glm::vec3> colours;
};

}  // namespace engine
