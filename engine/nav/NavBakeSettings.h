#pragma once

namespace engine {

// How the navmesh is baked: the voxel grid and the agent it is baked for.
// Lengths in metres, the slope in degrees.
struct NavBakeSettings {
  float cellSize = 0.2f;     // horizontal voxel size
  float cellHeight = 0.1f;   // vertical voxel size
  float agentRadius = 0.35f; // the mesh keeps this far from walls
  float agentHeight = 1.8f;  // headroom the floor needs
  float maxClimb = 0.4f;     // highest step an agent walks up
  float maxSlope = 45.0f;    // steepest floor that counts as walkable
};

}  // namespace engine
