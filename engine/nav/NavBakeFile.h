#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class NavMesh;

// A navmesh baked when the content was built, kept beside its scene with the
// hash of the triangles and settings it was baked from, so a load can tell a
// bake that still fits its scene from one that does not.
struct NavBake {
  std::uint64_t inputHash = 0;
  std::vector<std::uint8_t> mesh;  // as NavMesh::save() gives it
};

// Changes with any bit of the triangles, their surfaces, the settings or the
// way the mesh is baked.
std::uint64_t navInputHash(const NavGeometry& geometry, const NavBakeSettings& settings);

// "scenes/gameplay.json" → "scenes/gameplay.navmesh".
std::string navBakePath(std::string_view scenePath);

// Throws a ContentError naming the file when it cannot be written.
void writeNavBake(const std::filesystem::path& file, std::uint64_t inputHash, const NavMesh& mesh);
// Nothing when there is no such file; a ContentError naming the file when it
// cannot be read or is not a bake. The mesh bytes are NavMesh::load()'s to check.
std::optional<NavBake> readNavBake(const std::filesystem::path& file);

}  // namespace engine
