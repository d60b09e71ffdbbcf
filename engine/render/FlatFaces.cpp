#include "engine/render/FlatFaces.h"

#include <cmath>

namespace engine {
namespace {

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
    if (planes.size() == kMostFacePlanes) return {};
    planes.push_back(plane);
  }
  return planes;
}

ShownFaces::ShownFaces(std::span<const FacePlane> faces, const glm::mat4& world, glm::vec3 eye) {
  // Without planes, or with more than are kept, every light may reach; a
  // matrix that flattens the mesh leaves no sides to tell apart.
  if (faces.empty() || faces.size() > kMostFacePlanes || std::abs(glm::determinant(glm::mat3(world))) < 1e-12f) return;
  everyLight_ = false;
  toLocal_ = glm::inverse(world);
  const glm::vec3 localEye(toLocal_ * glm::vec4(eye, 1));
  // A plane's world normal is the inverse transpose's image of its own; its
  // length turns local distances into metres.
  const glm::mat3 normals = glm::transpose(glm::mat3(toLocal_));
  for (const FacePlane& face : faces) {
    const float margin = kMargin * glm::length(normals * face.normal);
    if (glm::dot(face.normal, localEye) + face.offset > -margin) shown_[count_++] = {face, margin};
  }
}

bool ShownFaces::litBy(glm::vec3 light) const {
  if (everyLight_) return true;
  const glm::vec3 localLight(toLocal_ * glm::vec4(light, 1));
  for (std::size_t i = 0; i < count_; ++i) {
    const Shown& face = shown_[i];
    if (glm::dot(face.plane.normal, localLight) + face.plane.offset > -face.margin) return true;
  }
  return false;
}

}  // namespace engine
