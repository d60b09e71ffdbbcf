#include "engine/render/FlatFaces.h"

#include <cmath>

namespace engine {
namespace {

// Past this many planes, testing them costs more than the lights save.
constexpr std::size_t kMostPlanes = 32;
// How close a normal must be to its triangle's facing to count as flat.
constexpr float kFlat = 1e-5f;
// Metres: on this side of a plane, a point counts as in front of it.
constexpr float kMargin = 1e-3f;

bool samePlane(const FacePlane& a, const FacePlane& b) {
  return glm::all(glm::lessThan(glm::abs(a.normal - b.normal), glm::vec3(1e-6f))) &&
         std::abs(a.offset - b.offset) < 1e-6f;
}

}  // namespace

std::vector<FacePlane> flatFaces(const MeshData& mesh, std::span<const glm::vec3> normals) {
  if (normals.size() != mesh.positions.size()) return {};
  std::vector<FacePlane> planes;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    const glm::vec3& p = mesh.positions[a];
    const glm::vec3 facing = glm::cross(mesh.positions[b] - p, mesh.positions[c] - p);
    // A triangle of no area draws no pixel.
    if (glm::dot(facing, facing) <= 0) continue;
    const glm::vec3 unit = glm::normalize(facing);
    for (std::uint32_t v : {a, b, c})
      if (glm::dot(normals[v], unit) < 1 - kFlat) return {};
    const FacePlane plane{normals[a], -glm::dot(normals[a], p)};
    bool known = false;
    for (const FacePlane& q : planes) known = known || samePlane(q, plane);
    if (known) continue;
    if (planes.size() == kMostPlanes) return {};
    planes.push_back(plane);
  }
  return planes;
}

bool lightsAFace(std::span<const FacePlane> faces, const glm::mat4& world, glm::vec3 eye, glm::vec3 light) {
  if (faces.empty()) return true;
  const glm::mat3 linear(world);
  // A matrix that flattens the mesh leaves no sides to tell apart.
  if (std::abs(glm::determinant(linear)) < 1e-12f) return true;
  const glm::mat4 toLocal = glm::inverse(world);
  const glm::vec3 localEye(toLocal * glm::vec4(eye, 1));
  const glm::vec3 localLight(toLocal * glm::vec4(light, 1));
  // A plane's world normal is the inverse transpose's image of its own; its
  // length turns local distances into metres.
  const glm::mat3 normals = glm::transpose(glm::mat3(toLocal));
  for (const FacePlane& face : faces) {
    const float metres = glm::length(normals * face.normal);
    const float margin = kMargin * metres;
    const bool shows = glm::dot(face.normal, localEye) + face.offset > -margin;
    if (shows && glm::dot(face.normal, localLight) + face.offset > -margin) return true;
  }
  return false;
}

}  // namespace engine
