#pragma once
#include <array>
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

// Past this many planes, testing them costs more than the lights save.
constexpr std::size_t kMostFacePlanes = 32;

// The planes of a mesh drawn with `normals` (one a vertex) whose every
// triangle is flat (its three normals are its facing), one per plane; empty
// for any other mesh, and for one of more planes than pays to test.
std::vector<FacePlane> flatFaces(const MeshData& mesh, std::span<const glm::vec3> normals);

// The faces of a flat mesh placed by `world` and drawn with its back faces
// culled that show to an eye at `eye` (a world point): a face shows only to
// an eye in front of it. Made once per item, asked once per light.
class ShownFaces {
 public:
  ShownFaces(std::span<const FacePlane> faces, const glm::mat4& world, glm::vec3 eye);
  // Whether a point light at `light` (a world point) can light any pixel
  // of them. The lit shader gives a light behind a face nothing for it, so
  // a light behind every face that shows adds exactly nothing to the
  // picture. Within a millimetre of a plane counts as in front, for the
  // shader's rounding; a mesh without planes, or with more than
  // kMostFacePlanes, is lit by every light.
  bool litBy(glm::vec3 light) const;

 private:
  struct Shown {
    FacePlane plane;
    float margin;  // the millimetre, in the mesh's own units
  };
  bool everyLight_ = true;
  glm::mat4 toLocal_{1.0f};
  std::array<Shown, kMostFacePlanes> shown_{};
  std::size_t count_ = 0;
};

}  // namespace engine
