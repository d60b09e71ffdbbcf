#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;
class Scene;

// The navmesh of the loaded scene and the agents that walk on it. The mesh
// is baked when a scene has been built, from the static colliders that are
// marked walkable (floor) and the other static colliders (in the way);
// triggers and colliders of rigid bodies take no part. A scene with no
// walkable surface has an empty mesh, and its agents stand off it. Agents
// advance after the components' update and the due sequences.
class Navigation : public Service {
 public:
  static constexpr const char* kServiceName = "navigation";
  explicit Navigation(Scene& scene) : scene_(scene) {}

  // The bake settings of every scene of the run.
  NavBakeSettings settings;

  const NavMesh& mesh() const { return mesh_; }
  // Bakes again from the scene as it stands; agents find their place on
  // the new mesh at their next frame. A bake that fails is reported as an
  // error and leaves an empty mesh.
  void bake();
  // The nearest point of the mesh within maxDistance of pos.
  std::optional<Vec3> nearestPoint(Vec3 pos, float maxDistance) const { return mesh_.nearestPoint(pos, maxDistance); }

  void add(NavMeshAgent& agent);
  void remove(NavMeshAgent& agent);

  // The hash of what the mesh of the loaded scene was baked from; 0 when
  // the scene has no walkable surface.
  std::uint64_t inputHash() const { return inputHash_; }

  // Takes the bake kept in `file` when it was baked from the scene as it
  // stands (true); otherwise bakes, and `why` says why the kept one was
  // not taken.
  bool takeOrBake(const std::filesystem::path& file, std::string& why);

  // A scene just built takes the bake kept beside its file when that was
  // baked from the scene as it stands; a stale or missing one is baked
  // again here, with one log line saying why.
  void sceneBuilt() override { bakeForScene(); }
  void lateUpdate(float dt) override;

 private:
  void bakeForScene();
  void bakeFrom(const NavGeometry& geometry);
  // True when the bake kept in `file` fits; otherwise the reason it does not.
  bool loadKept(const std::filesystem::path& file, std::string& why);

  Scene& scene_;
  NavMesh mesh_;
  std::uint64_t inputHash_ = 0;
  std::vector<Ref<NavMeshAgent>> agents_;
};

// Adds the navigation service to a run.
void installNavigation(Scene& scene);

}  // namespace engine
