#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/MeshData.h"

namespace engine {

// A mesh from a content file: {"positions": [[x, y, z], ...], "indices":
// [a, b, c, ...], optional "normals": [[x, y, z], ...] and "uvs": [[u, v],
// ...]}, triangles facing as MeshData says. Throws ContentError naming the
// file and the place in it.
MeshData meshFromJson(const nlohmann::json& j, const std::string& file);

}  // namespace engine
