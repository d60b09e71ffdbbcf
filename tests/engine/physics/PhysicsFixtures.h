#pragma once
// Small builders for bodies used across the physics tests.
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine::test {

inline glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

inline BodyDesc body(Shape shape, glm::vec3 position, BodyKind kind = BodyKind::Static) {
  BodyDesc desc;
  desc.shapes.push_back(std::move(shape));
  desc.position = position;
  desc.kind = kind;
  return desc;
}

inline BodyDesc box(glm::vec3 position, glm::vec3 halfExtents, BodyKind kind = BodyKind::Static) {
  return body(Shape{BoxShape{halfExtents}}, position, kind);
}

inline BodyDesc sphere(glm::vec3 position, float radius, BodyKind kind = BodyKind::Static) {
  return body(Shape{SphereShape{radius}}, position, kind);
}

// A character's capsule: origin at the feet, centre `height / 2` above.
inline BodyDesc character(glm::vec3 feet, float radius = 0.5f, float height = 2.0f) {
  BodyDesc desc = body(Shape{CapsuleShape{radius, height}, {0, height / 2, 0}}, feet, BodyKind::Kinematic);
  desc.mover = true;
  return desc;
}

// A cube as a hull of its eight corners.
inline ConvexHullShape cubeHull(float half) {
  ConvexHullShape hull;
  for (int i = 0; i < 8; ++i) {
    hull.points.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
  }
  return hull;
}

// A floor whose top lies at y = 0.
inline BodyId addFloor(PhysicsWorld& world, float half = 20.0f) {
  return world.createBody(box({0, -0.5f, 0}, {half, 0.5f, half}));
}

}  // namespace engine::test
