#pragma once
// Everything PhysicsWorld::createBody needs to know about a new body.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

enum class BodyKind {
  // Never moved by the simulation; may still be moved by setPose.
  Static,
  // Moved only by setPose, which it follows as a target so that it pushes
  // dynamic bodies on its way.
  Kinematic,
  // Moved by gravity and contacts.
  Dynamic,
};

// Rotation about a world axis that the simulation must not change.
struct RotationLocks {
  bool x = false;
  bool y = false;
  bool z = false;
};

struct BodyDesc {
  // At least one. A triangle mesh must be the body's only shape, and a
  // dynamic body takes no triangle mesh (use a convex hull).
  std::vector<Shape> shapes;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Per axis; a negative component mirrors the shapes.
  glm::vec3 scale{1.0f};
  BodyKind kind = BodyKind::Static;
  // Kilograms; used by dynamic bodies only, must then be positive.
  float mass = 1.0f;
  bool useGravity = true;
  RotationLocks lockRotation;
  // A trigger never pushes; it reports overlaps instead.
  bool isTrigger = false;
  // Moved by code every step (characters, navigation agents): such a body
  // reports trigger overlaps even when it is static.
  bool mover = false;
  // 0..31.
  int layer = 0;
  // Opaque to the world; handed back with every hit (and by user()) so the
  // caller can map them to its own objects.
  std::uint64_t user = 0;
};

// Throws std::invalid_argument with a one-line message naming the faulty
// field (negative size, empty mesh, index out of range, bad layer or mass).
void checkBodyDesc(const BodyDesc& desc);
// The shape part of checkBodyDesc, for shapes given to a body of `kind`.
void checkShapes(const std::vector<Shape>& shapes, BodyKind kind);

}  // namespace engine
