#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What a triangle is to the navmesh: floor that agents may walk on, or
// something in the way that they walk around.
enum class NavSurface : std::uint8_t { Walkable, Obstacle };

// A triangle soup handed to the navmesh bake, in world space.
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  std::vector<NavSurface> surfaces;    // one per triangle

  size_t triangleCount() const { return surfaces.size(); }
  bool empty() const { return surfaces.empty(); }

  void addTriangle(Vec3 a, Vec3 b, Vec3 c, NavSurface surface);
  // The twelve triangles of a box of size 1 centred on the origin, placed by
  // `toWorld` (so scale gives its size); faces wind outwards.
  void addBox(const Mat4& toWorld, NavSurface surface);
  // The twelve triangles of an axis-aligned box.
  void addBox(Vec3 min, Vec3 max, NavSurface surface);
  // A mesh given in its own space, placed by `toWorld`.
  void addMesh(const Mat4& toWorld, const std::vector<Vec3>& meshVertices,
               const std::vector<std::uint32_t>& meshIndices, NavSurface surface);
};

}  // namespace engine
