#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule around `center`: `height` is its full height, caps
// included, along the object's y axis.
class CapsuleCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;

  Shape shape() const override;
  ShapeKey shapeKey() const override;
  std::string problem() const override;
};

}  // namespace engine
