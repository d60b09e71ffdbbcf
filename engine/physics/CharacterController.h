#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/MoveResult.h"

namespace engine {

// An upright capsule that walks: `move` slides it along walls, climbs steps
// up to `stepOffset` and keeps `skinWidth` away from surfaces. It pushes no
// one and is hit by queries like any collider; it reports trigger overlaps
// as a moving body. The caller adds gravity to the motion.
class CharacterController : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float skinWidth = 0.02f;

  // Moves the object by `motion` (world space, metres) as far as the scene
  // lets it, at once.
  MoveResult move(Vec3 motion);
  // Whether the last move ended on walkable ground.
  bool isGrounded() const { return grounded_; }

  Shape shape() const override;
  ShapeKey shapeKey() const override;
  std::string problem() const override;

 private:
  bool grounded_ = false;
};

}  // namespace engine
