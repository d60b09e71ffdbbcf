#pragma once

namespace engine {

// How the navmesh is baked: the voxel grid and the agent it is baked for.
// A bake whose settings break a limit below fails with a ContentError
// naming the setting; so does geometry wider or deeper than 4000 cells.
struct NavBakeSettings {
  float cellSize = 0.2f;      // horizontal voxel size, metres, > 0
  float cellHeight = 0.1f;    // vertical voxel size, metres, > 0
  float agentRadius = 0.35f;  // the mesh keeps this far from walls, metres, >= 0
  float agentHeight = 1.8f;   // headroom the floor needs, metres, >= 3 * cellHeight
  float maxClimb = 0.4f;      // highest step an agent walks up, metres, >= 0
  float maxSlope = 45.0f;     // steepest walkable floor, degrees, in [0, 90)
};

}  // namespace engine
