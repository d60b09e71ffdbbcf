#include "engine/render/Primitives.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

using glm::vec2;
using glm::vec3;

constexpr int kSegments = 32;
constexpr int kCapRings = 8;

std::uint32_t addVertex(MeshData& mesh, vec3 position, vec3 normal, vec2 uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  return std::uint32_t(mesh.positions.size() - 1);
}

// Adds the triangle wound so that it faces along its vertex normals; skips
// triangles without area (the tips of a lathe).
void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto& p = mesh.positions;
  vec3 facing = glm::cross(p[b] - p[a], p[c] - p[a]);
  if (glm::dot(facing, facing) < 1e-12f) return;
  vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
  if (glm::dot(facing, normal) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// One square side of size 1 around `centre`, facing `normal`, whose image
// reads upright with `up` towards its top.
void addSquare(MeshData& mesh, vec3 centre, vec3 normal, vec3 up) {
  vec3 right = glm::cross(normal, up);
  vec3 h = right * 0.5f, v = up * 0.5f;
  std::uint32_t a = addVertex(mesh, centre - h - v, normal, {0, 0});
  std::uint32_t b = addVertex(mesh, centre + h - v, normal, {1, 0});
  std::uint32_t c = addVertex(mesh, centre + h + v, normal, {1, 1});
  std::uint32_t d = addVertex(mesh, centre - h + v, normal, {0, 1});
  addTriangle(mesh, a, b, c);
  addTriangle(mesh, a, c, d);
}

MeshData box() {
  MeshData mesh;
  const vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  for (vec3 side : {x, -x, z, -z}) addSquare(mesh, side * 0.5f, side, y);
  for (vec3 side : {y, -y}) addSquare(mesh, side * 0.5f, side, z);
  return mesh;
}

MeshData plane() {
  MeshData mesh;
  addSquare(mesh, vec3(0), {0, 1, 0}, {0, 0, 1});
  return mesh;
}

// A point of a lathe profile: distance from the y axis, height, the
// normal's outward and upward parts, and the texture's v.
struct ProfilePoint {
  float radius, y, normalOut, normalUp, v;
};

// Revolves the profile (listed top to bottom) once around the y axis.
MeshData lathe(const std::vector<ProfilePoint>& profile) {
  MeshData mesh;
  const int columns = kSegments + 1;
  for (const ProfilePoint& p : profile) {
    for (int j = 0; j < columns; ++j) {
      float u = float(j) / kSegments;
      float angle = u * glm::two_pi<float>();
      vec3 around{std::cos(angle), 0, std::sin(angle)};
      addVertex(mesh, around * p.radius + vec3(0, p.y, 0),
                glm::normalize(around * p.normalOut + vec3(0, p.normalUp, 0)), {u, p.v});
    }
  }
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    for (int j = 0; j < kSegments; ++j) {
      auto top = std::uint32_t(k * columns + j), bottom = top + columns;
      addTriangle(mesh, top, bottom, bottom + 1);
      addTriangle(mesh, top, bottom + 1, top + 1);
    }
  }
  return mesh;
}

// Quarter circle of radius 0.5 from the pole (+up or -up) to the equator,
// raised by `centreY`; v runs from vPole to vEquator.
void addCap(std::vector<ProfilePoint>& profile, float centreY, float up, float vPole, float vEquator) {
  for (int i = 0; i <= kCapRings; ++i) {
    float t = float(i) / kCapRings;
    if (up < 0) t = 1.0f - t;  // the lower cap is listed from equator to pole
    float angle = t * glm::half_pi<float>();
    float out = std::sin(angle), vertical = std::cos(angle) * up;
    profile.push_back({0.5f * out, centreY + 0.5f * vertical, out, vertical, vPole + (vEquator - vPole) * t});
  }
}

MeshData sphere() {
  std::vector<ProfilePoint> profile;
  addCap(profile, 0.0f, 1.0f, 1.0f, 0.5f);
  profile.pop_back();  // the lower cap starts on the same equator
  addCap(profile, 0.0f, -1.0f, 0.0f, 0.5f);
  return lathe(profile);
}

MeshData capsule() {
  std::vector<ProfilePoint> profile;
  addCap(profile, 0.5f, 1.0f, 1.0f, 0.75f);
  addCap(profile, -0.5f, -1.0f, 0.0f, 0.25f);
  return lathe(profile);
}

MeshData cylinder() {
  // Each rim is listed twice, once with the cap's normal and once with the
  // side's, so the edges stay sharp.
  return lathe({{0.0f, 1.0f, 0, 1, 1.0f},
                {0.5f, 1.0f, 0, 1, 0.75f},
                {0.5f, 1.0f, 1, 0, 0.75f},
                {0.5f, -1.0f, 1, 0, 0.25f},
                {0.5f, -1.0f, 0, -1, 0.25f},
                {0.0f, -1.0f, 0, -1, 0.0f}});
}

}  // namespace

std::optional<MeshData> builtinMesh(std::string_view name) {
  if (name == "box") return box();
  if (name == "plane") return plane();
  if (name == "sphere") return sphere();
  if (name == "capsule") return capsule();
  if (name == "cylinder") return cylinder();
  return std::nullopt;
}

}  // namespace engine
