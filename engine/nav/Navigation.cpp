/*
 * Rebakes the navmesh from the scene's geometry and advances the registered agents. Agents are
 * held as Refs, so one destroyed without remove() reads as null and is swept out by remove or
 * lateUpdate.
 */
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <memory>

#include "engine/core/ContentError.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSceneGeometry.h"

namespace engine {

void Navigation::bake() {
  NavGeometry g = collectNavGeometry(scene_);
  bool anyFloor = std::find(g.surfaces.begin(), g.surfaces.end(), NavSurface::Walkable) != g.surfaces.end();
  // A scene without floor is a normal case, so the mesh is emptied without reporting an error.
  if (!anyFloor) {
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

void Navigation::add(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(&agent);
}

void Navigation::remove(NavMeshAgent& agent) {
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) { return !r || r == &agent; });
}

void Navigation::lateUpdate(float dt) {
  // Indexing stays valid if advance() adds an agent and the vector reallocates.
  for (size_t i = 0; i < agents_.size(); ++i)
    if (NavMeshAgent* a = agents_[i].get()) scene_.guard(a, "advance", [&] { a->advance(dt); });
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
}

void installNavigation(Scene& scene) {
  scene.addService(std::make_unique<Navigation>(scene));
}

}  // namespace engine
