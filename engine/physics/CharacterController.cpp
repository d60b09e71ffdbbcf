/*
 * Passes the character's motion to the scene's Physics service and keeps whether it ended
 * grounded, which isGrounded() returns until the next move.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace engine {

MoveResult CharacterController::move(Vec3 motion) {
  const MoveResult result = scene().service<Physics>().moveCharacter(*this, motion);
  grounded_ = result.grounded;
  return result;
}

Shape CharacterController::shape() const { return Shape{CapsuleShape{radius, height}, center}; }

// stepOffset and skinWidth stay out of the key because shape() does not use them.
ShapeKey CharacterController::shapeKey() const { return {5, center, Vec3(radius, height, 0)}; }

std::string CharacterController::problem() const {
  if (radius < 0 || height < 0) return "radius and height must not be negative";
  if (stepOffset < 0 || skinWidth < 0) return "stepOffset and skinWidth must not be negative";
  return "";
}

}  // namespace engine
