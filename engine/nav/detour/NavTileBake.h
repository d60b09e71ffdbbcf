#pragma once
// Private to engine-nav: the bake of triangles into one Detour tile.
#include <cstdint>
#include <memory>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

// The flag every walkable polygon carries; queries include only polygons
// with it.
inline constexpr std::uint16_t kNavWalkFlag = 1;

// Tile data in Detour's layout, allocated with Detour's allocator (a mesh
// that takes it over frees it the same way).
struct NavTileData {
  struct Free {
    void operator()(unsigned char* p) const;
  };
  std::unique_ptr<unsigned char, Free> bytes;
  int size = 0;
};

// Recast's usual pipeline over the triangles. Throws a ContentError naming
// the fault for bad input or a mesh with no walkable floor.
NavTileData bakeNavTile(const NavGeometry& geometry, const NavBakeSettings& settings);

}  // namespace engine
