#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths) around `center`, in its object's space.
class BoxCollider : public Collider {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  Shape shape() const override;
  ShapeKey shapeKey() const override;
  std::string problem() const override;
};

}  // namespace engine
