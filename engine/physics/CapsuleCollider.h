#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule around `center`: `height` is its full height, caps
// included, along the object's y axis.
class CapsuleCollider : public Collider {
 public:
  ShapingField<Vec3> center = Vec3(0.0f);
  ShapingField<float> radius = 0.5f;
  ShapingField<float> height = 2.0f;

  Shape shape() const override;
  ShapeKey shapeKey() const override;
  std::string problem() const override;
};

}  // namespace engine
