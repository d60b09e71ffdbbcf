#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
 public:
  ShapingField<Vec3> center = Vec3(0.0f);
  ShapingField<float> radius = 0.5f;

  Shape shape() const override;
  ShapeKey shapeKey() const override;
  std::string problem() const override;
};

}  // namespace engine
