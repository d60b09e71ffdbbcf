#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

// A mesh uploaded to the renderer; 0 means none.
struct MeshId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const MeshId&) const = default;
};

// A texture uploaded to the renderer; 0 means none (plain colour).
struct TextureId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const TextureId&) const = default;
};

// One mesh to draw in a view: the surface colour is colour × texture,
// lit by ambient, directional and point light (Lambert). Items whose alpha
// is below 1 are blended after the opaque ones, farthest first.
struct DrawItem {
  MeshId mesh;
  glm::mat4 world{1.0f};
  glm::vec4 colour{1.0f};
  TextureId texture;
  // The mesh's colours hold all the light it gets (baked): no light of
  // the view shades it.
  bool baked = false;
};

}  // namespace engine
