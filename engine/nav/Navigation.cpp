/*
 * Keeps the scene's navmesh in step with its geometry and moves the agents each frame. Both bake()
 * and takeOrBake() collect the geometry, store its hash and end in bakeFrom(), unless loadKept()
 * finds a file with the same hash. The hash must be set before loadKept() runs, since that
 * compares the file with it.
 */
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <memory>

#include "engine/content/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavBakeFile.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSceneGeometry.h"

namespace engine {

namespace {

bool anyFloor(const NavGeometry& g) {
  return std::find(g.surfaces.begin(), g.surfaces.end(), NavSurface::Walkable) != g.surfaces.end();
}

}  // namespace

void Navigation::bake() {
  NavGeometry g = collectNavGeometry(scene_);
  inputHash_ = anyFloor(g) ? navInputHash(g, settings) : 0;
  bakeFrom(g);
}

void Navigation::bakeFrom(const NavGeometry& g) {
  if (!anyFloor(g)) {
    mesh_.clear();
    return;
  }
  try {
    mesh_.bake(g, settings);
  } catch (const ContentError& e) {
    mesh_.clear();
    scene_.reportError(nullptr, "navigation", e.what());
  }
}

bool Navigation::takeOrBake(const std::filesystem::path& file, std::string& why) {
  NavGeometry g = collectNavGeometry(scene_);
  inputHash_ = anyFloor(g) ? navInputHash(g, settings) : 0;
  if (anyFloor(g) && loadKept(file, why)) return true;
  if (!anyFloor(g)) why = "the scene has no walkable floor";
  bakeFrom(g);
  return false;
}

// A scene made in code has no file to keep a bake beside.
void Navigation::bakeForScene() {
  if (scene_.sceneIndex() < 0) return bake();
  const std::string scene = scene_.content().scenePath(scene_.sceneIndex());
  std::string why;
  // The log line is only for a fresh bake that gave a mesh: a scene without floor has nothing to
  // tell, and a failed bake has already been reported.
  if (takeOrBake(scene_.content().root() / navBakePath(scene), why) || !mesh_.baked()) return;
  scene_.log().line("navmesh of " + scene + ": " + why + "; baked at load");
}

bool Navigation::loadKept(const std::filesystem::path& file, std::string& why) {
  try {
    std::optional<NavBake> b = readNavBake(file);
    if (!b) {
      why = file.filename().string() + " is missing";
      return false;
    }
    if (b->inputHash != inputHash_) {
      why = file.filename().string() + " was baked from other geometry or settings";
      return false;
    }
    mesh_.load(b->mesh);
    return true;
  } catch (const ContentError& e) {
    // A file that cannot be read or loaded counts as a miss, so the caller bakes afresh instead of
    // failing the scene.
    why = e.what();
    return false;
  }
}

void Navigation::add(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(&agent);
}

void Navigation::remove(NavMeshAgent& agent) {
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) { return !r || r == &agent; });
}

void Navigation::lateUpdate(float dt) {
  // Goes by index because an agent added during advance() may reallocate the vector, which would
  // break iterators.
  for (size_t i = 0; i < agents_.size(); ++i)
    if (NavMeshAgent* a = agents_[i].get()) scene_.guard(a, "advance", [&] { a->advance(dt); });
  // Dead references go only after the loop, as erasing inside it would shift agents not yet
  // advanced.
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
}

void installNavigation(Scene& scene) { scene.addService(std::make_unique<Navigation>(scene)); }

}  // namespace engine
