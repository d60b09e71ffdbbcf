#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

// A point on the navmesh together with the polygon that holds it.
struct NavPoint {
  Vec3 position{0};
  std::uint64_t polygon = 0;
};

// The walkable surface of a scene, baked from its triangles, and the queries
// that agents and game code make on it. bake() and load() throw a
// ContentError naming what is wrong with their input and then leave the
// mesh as it was; every query on a mesh that holds nothing finds nothing.
class NavMesh {
 public:
  // How far path ends may lie from the mesh: 2 m across, 4 m up or down.
  static constexpr Vec3 kPathEndExtents{2, 4, 2};

  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;

  void bake(const NavGeometry& geometry, const NavBakeSettings& settings = {});
  // Leaves a mesh that holds nothing.
  void clear();
  bool baked() const;
  int polygonCount() const;
  // Changes with every bake or load: an agent holding a polygon of an
  // older mesh must find its place again.
  unsigned generation() const;

  // The nearest point of the mesh no farther than maxDistance from pos.
  std::optional<Vec3> nearestPoint(Vec3 pos, float maxDistance) const;
  // The nearest point of the mesh inside the box of these half extents.
  std::optional<NavPoint> locate(Vec3 pos, Vec3 halfExtents) const;
  // Corners of the shortest path, the start first. When `to` cannot be
  // reached the path ends at the reachable point nearest to it; when either
  // end is off the mesh there is no path and the result is empty.
  std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
  std::vector<Vec3> findPath(const NavPoint& from, const NavPoint& to) const;
  // Moves from a point of the mesh straight towards `to`, sliding along the
  // mesh's border; the result lies on the mesh surface.
  NavPoint moveAlongSurface(const NavPoint& from, Vec3 to) const;

  // The baked mesh as bytes, to keep beside a scene; load() takes them back.
  std::vector<std::uint8_t> save() const;
  void load(std::span<const std::uint8_t> bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
