#pragma once
#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace engine {

// The mesh with its big faces cut into small ones, so that light kept per
// vertex can show a shadow's edge or a corner's dusk: no edge of the result
// is longer than `cell` (metres, measured after `world` places the mesh).
// Two triangles that make a parallelogram (a box's side) are cut on a
// grid; any other triangle into like triangles. Positions, normals and
// texture coordinates are interpolated; the facing of every piece is its
// triangle's. The same mesh, placement and cell always give the same result.
MeshData splitFaces(const MeshData& mesh, const glm::mat4& world, float cell);

}  // namespace engine
