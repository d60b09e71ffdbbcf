#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace engine {

// A plane in a mesh's own space: the points p with dot(normal, p) + offset
// = 0; `normal` is unit length and points out of the surface.
struct FacePlane {
  glm::vec3 normal{0, 1, 0};
  float offset = 0;
};

// The planes of a mesh drawn with `normals` (one a vertex) whose every
// triangle is flat (its three normals are its facing), one per plane; empty
// for any other mesh, and for one of more planes than pays to test.
std::vector<FacePlane> flatFaces(const MeshData& mesh, std::span<const glm::vec3> normals);

// Whether a point light at `light` can light any pixel of a flat mesh
// placed by `world` and drawn with its back faces culled, as seen from
// `eye` (all world points). A face shows only to an eye in front of it, and
// the lit shader gives a light behind a face nothing for it; so a light
// behind every face that shows adds exactly nothing to the picture. Within
// a millimetre of a plane counts as in front, for the shader's rounding.
bool lightsAFace(std::span<const FacePlane> faces, const glm::mat4& world, glm::vec3 eye, glm::vec3 light);

}  // namespace engine
