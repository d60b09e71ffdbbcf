#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths) around `center`, in its object's space.
class BoxCollider : public Collider {
 public:
  ShapingField<Vec3> center = Vec3(0.0f);
  ShapingField<Vec3> size = Vec3(1.0f);

  Shape shape() const override;
  ShapeKey shapeKey() const override;
  std::string problem() const override;
};

}  // namespace engine
