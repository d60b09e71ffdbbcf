#pragma once
// Collision shapes of a body, in the body's own space before its scale.
//
// Triangle meshes: the front side of triangle (v0, v1, v2) is the side that
// glm::cross(v1 - v0, v2 - v0) points to; seen from the front, in our
// left-handed space, its corners run clockwise. Ray, line and sphere casts
// hit a triangle only from its front side; bodies collide with both sides.
#include <cstdint>
#include <glm/vec3.hpp>
#include <variant>
#include <vector>

namespace engine {

struct BoxShape {
  glm::vec3 halfExtents{0.5f};
};

struct SphereShape {
  float radius = 0.5f;
};

// Upright along the body's y axis. `height` is the full height, caps
// included; a height below 2 * radius makes it a sphere.
struct CapsuleShape {
  float radius = 0.5f;
  float height = 2.0f;
};

// A static or kinematic triangle mesh: three indices per triangle.
struct MeshShape {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// The convex hull of the points (at least three). It collides and is hit
// about 1 cm outside them: Bullet's contact tests want that margin.
struct ConvexHullShape {
  std::vector<glm::vec3> points;
};

struct Shape {
  std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, ConvexHullShape> geometry;
  // Where the shape's centre sits in the body's space (scaled with it).
  glm::vec3 center{0.0f};
};

}  // namespace engine
