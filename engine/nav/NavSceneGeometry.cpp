#include "engine/nav/NavSceneGeometry.h"

#include <algorithm>
#include <variant>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ColliderMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// In a scene just built nothing is active in hierarchy yet, so the flags
// of the object and its parents decide.
bool activeChain(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

// Colliders that move with a rigid body or an agent are not part of the
// house.
bool moves(const Object& o) {
  for (const Object* p = &o; p; p = p->parent()) {
    if (auto* body = p->getComponent<Rigidbody>(); body && body->enabled()) return true;
    if (p->getComponent<NavMeshAgent>()) return true;
  }
  return false;
}

bool solidStatic(const Collider& c) {
  return c.enabled() && !c.isTrigger && !dynamic_cast<const CharacterController*>(&c);
}

// A mesh collider left without a mesh takes its renderer's when it wakes,
// which a scene just built has not done yet.
Shape shapeOf(Scene& scene, const Collider& c) {
  auto* mc = dynamic_cast<const MeshCollider*>(&c);
  auto* renderer = c.object().getComponent<MeshRenderer>();
  if (mc && mc->mesh->empty() && renderer)
    return ColliderMesh::load(scene.content(), renderer->mesh)->shape(mc->convex);
  return c.shape();
}

// Round shapes and hulls stand in as their bounding boxes: close enough for
// walking round them.
void add(NavGeometry& g, const Mat4& m, const BoxShape& box, NavSurface surface) {
  g.addBox(glm::scale(m, 2.0f * box.halfExtents), surface);
}

void add(NavGeometry& g, const Mat4& m, const SphereShape& sphere, NavSurface surface) {
  g.addBox(glm::scale(m, Vec3(2 * sphere.radius)), surface);
}

void add(NavGeometry& g, const Mat4& m, const CapsuleShape& capsule, NavSurface surface) {
  float d = 2 * capsule.radius;
  g.addBox(glm::scale(m, {d, std::max(capsule.height, d), d}), surface);
}

void add(NavGeometry& g, const Mat4& m, const MeshShape& mesh, NavSurface surface) {
  g.addMesh(m, mesh.vertices, mesh.indices, surface);
}

void add(NavGeometry& g, const Mat4& m, const ConvexHullShape& hull, NavSurface surface) {
  if (hull.points.empty()) return;
  Vec3 lo = hull.points.front(), hi = lo;
  for (Vec3 p : hull.points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  g.addBox(glm::scale(glm::translate(m, (lo + hi) * 0.5f), hi - lo), surface);
}

void addShape(NavGeometry& g, const Mat4& toWorld, const Shape& s, NavSurface surface) {
  Mat4 m = glm::translate(toWorld, s.center);
  std::visit([&](const auto& geometry) { add(g, m, geometry, surface); }, s.geometry);
}

// The object's solid static colliders, walkable when it carries an enabled
// NavWalkable; with none, the NavWalkable's own footprint.
void addObject(Scene& scene, NavGeometry& g, Object& o) {
  auto* walkable = o.getComponent<NavWalkable>();
  NavSurface surface = walkable && walkable->enabled() ? NavSurface::Walkable : NavSurface::Obstacle;
  bool anyCollider = false;
  for (const auto& c : o.components()) {
    auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider || !solidStatic(*collider)) continue;
    anyCollider = true;
    scene.guard(collider, "navmesh",
                [&] { addShape(g, o.transform().localToWorld(), shapeOf(scene, *collider), surface); });
  }
  if (!anyCollider && surface == NavSurface::Walkable) walkable->addFootprint(g);
}

}  // namespace

NavGeometry collectNavGeometry(Scene& scene) {
  NavGeometry g;
  scene.forEachObject([&](Object& o) {
    if (activeChain(o) && !moves(o)) addObject(scene, g, o);
  });
  return g;
}

}  // namespace engine
