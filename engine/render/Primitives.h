#pragma once
#include <optional>
#include <string_view>

#include "engine/render/MeshData.h"

namespace engine {

// The built-in meshes, centred on the origin:
//   "box"      1 × 1 × 1
//   "plane"    1 × 1 on the xz plane, facing +y (u along +x, v along +z)
//   "sphere"   diameter 1
//   "capsule"  diameter 1, height 2 along y
//   "cylinder" diameter 1, height 2 along y
std::optional<MeshData> builtinMesh(std::string_view name);

}  // namespace engine
