#pragma once
#include <glm/vec3.hpp>

namespace engine {

// Outcome of PhysicsWorld::moveCharacter.
struct MoveResult {
  // The body's new position (its origin, as given to setPose).
  glm::vec3 newPosition{0.0f};
  // Standing on a walkable surface (at most 45 degrees steep) after the move.
  bool grounded = false;
  // A steep surface stopped or deflected the sideways part of the move.
  bool hitWall = false;
};

}  // namespace engine
