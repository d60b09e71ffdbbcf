#pragma once
// The little world the navigation tests walk in: a 10 x 10 m floor centred
// on the origin, cut by a wall along z = 0 from the west edge to x = 2.5,
// so that the only way from the south half to the north half is the 2.5 m
// gap at the east end.
#include "engine/nav/NavGeometry.h"

namespace navtest {

inline constexpr float kWallEndX = 2.5f;
inline constexpr float kWallHalfThickness = 0.1f;

inline engine::NavGeometry floorWithWall() {
  engine::NavGeometry g;
  g.addBox({-5, -0.2f, -5}, {5, 0, 5}, engine::NavSurface::Walkable);
  g.addBox({-5, 0, -kWallHalfThickness}, {kWallEndX, 2.5f, kWallHalfThickness}, engine::NavSurface::Obstacle);
  return g;
}

inline float pathLength(const std::vector<engine::Vec3>& path) {
  float d = 0;
  for (size_t i = 1; i < path.size(); ++i) d += glm::distance(path[i - 1], path[i]);
  return d;
}

// Whether the step from a to b passes through the wall (crosses z = 0 west
// of its end).
inline bool crossesWall(engine::Vec3 a, engine::Vec3 b) {
  if ((a.z < 0) == (b.z < 0) || a.z == b.z) return false;
  float t = a.z / (a.z - b.z);
  return a.x + t * (b.x - a.x) < kWallEndX;
}

}  // namespace navtest
