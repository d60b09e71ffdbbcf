#pragma once
// One result of a ray, line or sphere cast.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/physics/BodyId.h"

namespace engine {

struct Hit {
  BodyId body;
  // Index of the hit shape in the body's shape list.
  int shape = 0;
  // The body's user value.
  std::uint64_t user = 0;
  // Where the ray meets the shape; for a sphere cast, where the sphere
  // first touches it.
  glm::vec3 point{0.0f};
  // Unit surface normal at the hit, pointing back towards the caster.
  glm::vec3 normal{0.0f};
  // Along the cast direction, from the origin to the hit (for a sphere
  // cast, how far the sphere's centre travelled).
  float distance = 0.0f;
};

}  // namespace engine
