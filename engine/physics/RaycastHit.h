#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

// A hit of a scene query: the collider met, and where.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  // Unit surface normal, pointing back towards the caster.
  Vec3 normal{0.0f};
  // From the cast's origin along its direction (for a sphere cast, how far
  // the sphere's centre travelled).
  float distance = 0.0f;

  Object& object() const { return collider->object(); }
  Transform& transform() const { return collider->object().transform(); }
};

}  // namespace engine
