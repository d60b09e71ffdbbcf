/*
 * Supplies a mesh collider's shape from geometry loaded on first use and kept until the mesh name
 * changes. The shape, its key and the load check go through the same lookup, so they agree on the
 * geometry.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/MeshRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/ColliderMesh.h"

namespace engine {

void MeshCollider::awake() {
  if (!mesh->empty()) return;
  if (auto* renderer = object().getComponent<MeshRenderer>()) mesh = renderer->mesh;
}

const ColliderMesh& MeshCollider::geometry() const {
  if (mesh->empty()) throw ContentError("MeshCollider on '" + object().path() + "' has no mesh");
  if (!geometry_ || loadedFrom_ != mesh.get()) {
    // A failed load throws before loadedFrom_ changes, so the next call tries again.
    geometry_ = ColliderMesh::load(scene().content(), mesh);
    loadedFrom_ = mesh;
  }
  return *geometry_;
}

Shape MeshCollider::shape() const { return geometry().shape(convex); }

ShapeKey MeshCollider::shapeKey() const { return {4, Vec3(0), Vec3(0), &geometry(), convex}; }

std::string MeshCollider::problem() const {
  if (mesh->empty() && !object().getComponent<MeshRenderer>())
    return "has no mesh: set 'mesh' or put a MeshRenderer before it on the object";
  // The renderer's mesh is taken only in awake, so there is no name to load yet.
  if (mesh->empty()) return "";
  try {
    geometry();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace engine
