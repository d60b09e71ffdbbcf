#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Service.h"
#include "engine/render/LightBake.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshData.h"
#include "engine/render/RayTree.h"

namespace engine {

class MeshRenderer;
class Scene;

// A mesh that never moves and is always there: on an object (and under
// parents) that carries nothing but renderers, colliders, walkable marks and
// lights, active when the scene is built, drawn opaque.
struct StillMesh {
  const MeshRenderer* renderer = nullptr;
  MeshData source;  // as the renderer draws it
  MeshData split;   // its faces cut for baking (splitFaces)
  glm::mat4 world{1.0f};
  // The lamp (index in Lights::points) whose fixture it is, or -1.
  int lamp = -1;
};

// The still meshes of a scene and the light that falls on them, as the
// scene file builds them; the hash covers all of it and the bake settings.
struct StillScene {
  std::vector<StillMesh> meshes;
  Lights lights;
  std::uint64_t hash = 0;

  // The source triangles in world space, each of its lamp's group.
  std::vector<RayTree::Triangle> occluders() const;
  // The light of every split mesh.
  std::vector<std::vector<glm::vec3>> bake() const;
};

const LightBakeSettings& stillBakeSettings();
// Throws ContentError for a mesh that cannot be read.
StillScene gatherStill(Scene& scene);

// A still renderer's split mesh with its baked light in its colours, and
// a key that is the same for the same mesh of the same bake in any load.
struct BakedMesh {
  MeshData mesh;
  std::pair<std::uint64_t, std::size_t> key;
};

// The window build's service that hands the renderer the baked light of
// the scene just built: each still renderer's split mesh with the light in
// its colours. A missing, damaged or stale bake (the scene's still
// geometry or lights changed since) leaves the scene lit the old way, with
// one log line naming the bake and why.
class StillLight : public Service {
 public:
  static constexpr const char* kServiceName = "still light";
  explicit StillLight(Scene& scene) : scene_(scene) {}

  void sceneBuilt() override;
  // Null for a renderer without baked light.
  const BakedMesh* baked(const MeshRenderer& renderer) const;
  // Rises with every scene built: meshes of earlier ones are gone.
  int serial() const { return serial_; }

 private:
  void take(StillScene& still);

  Scene& scene_;
  std::map<const MeshRenderer*, BakedMesh> baked_;
  int serial_ = 0;
};

}  // namespace engine
