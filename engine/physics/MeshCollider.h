#pragma once
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class ColliderMesh;

// A mesh as a collider: a static triangle mesh (hit from its front faces
// only, see Shape.h) or, `convex`, its hull. `mesh` names it as a
// MeshRenderer does; left empty, the collider takes its object's renderer's
// mesh when it wakes. Moved by a non-kinematic Rigidbody, or sharing a
// rigid body with other colliders, it always collides as its hull.
class MeshCollider : public Collider {
 public:
  ShapingField<std::string> mesh;
  ShapingField<bool> convex = false;

  void awake() override;
  Shape shape() const override;
  ShapeKey shapeKey() const override;
  std::string problem() const override;

 private:
  const ColliderMesh& geometry() const;

  mutable std::shared_ptr<const ColliderMesh> geometry_;
  mutable std::string loadedFrom_;
};

}  // namespace engine
