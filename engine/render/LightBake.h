#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Lights.h"
#include "engine/render/MeshData.h"
#include "engine/render/RayTree.h"

namespace engine {

// How still light is baked: rays per vertex for each light and for the
// sky's share (ambient occlusion). More rays, softer and smoother shadows.
struct LightBakeSettings {
  // Longest edge of a piece of a face, in metres.
  float cell = 0.5f;
  int sunRays = 12;
  // The share of the sun that reaches its shade all the same, thrown back
  // by the sunlit rooms around it: without it a room under a roof would
  // see only the sky.
  float sunFill = 0.6f;
  // The sun's half width, in radians: how soft its shadows are.
  float sunSpread = 0.03f;
  int lampRays = 12;
  // A lamp's bulb radius, in metres.
  float lampRadius = 0.2f;
  int skyRays = 24;
  // How far an occluder darkens the ambient light, in metres, and how
  // much of it a fully closed corner takes away.
  float skyReach = 1.0f;
  float skyShade = 0.6f;
};

// A still mesh to bake: already split (splitFaces), placed by `world`.
struct BakeSurface {
  const MeshData* mesh = nullptr;
  glm::mat4 world{1.0f};
};

// The light falling on every vertex of every surface, as the lit shader
// would light it (ambient, sun and lamps, Lambert) but with the shadows
// the occluders cast and the ambient dimmed in corners. A vertex buried in
// a solid (a floor's under a wall) takes its neighbours' light, so no dark
// rim creeps out from under the wall. Point light i passes the occluders
// of group i: its fixture (shade, cord) casts no shadow of it. The same
// input gives the same result.
std::vector<std::vector<glm::vec3>> bakeLight(std::span<const BakeSurface> surfaces, const RayTree& occluders,
                                              const Lights& lights, const LightBakeSettings& settings = {});

}  // namespace engine
