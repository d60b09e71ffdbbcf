#include "engine/nav/NavGeometry.h"

#include <array>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Corners of the unit box: bit 0 is +x, bit 1 is +y, bit 2 is +z.
Vec3 unitCorner(int i) { return {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f}; }

// Two triangles a face, each winding so that cross(b - a, c - a) points out
// of the box.
constexpr std::array<std::array<int, 3>, 12> kBoxTriangles{{
    {2, 6, 7},
    {2, 7, 3},  // +y
    {0, 1, 5},
    {0, 5, 4},  // -y
    {1, 3, 7},
    {1, 7, 5},  // +x
    {0, 4, 6},
    {0, 6, 2},  // -x
    {4, 5, 7},
    {4, 7, 6},  // +z
    {0, 2, 3},
    {0, 3, 1},  // -z
}};

}  // namespace

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c, NavSurface surface) {
  auto first = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {first, first + 1, first + 2});
  surfaces.push_back(surface);
}

void NavGeometry::addBox(const Mat4& toWorld, NavSurface surface) {
  std::vector<Vec3> corners;
  for (int i = 0; i < 8; ++i) corners.push_back(unitCorner(i));
  std::vector<std::uint32_t> tris;
  for (const auto& t : kBoxTriangles)
    for (int i : t) tris.push_back(static_cast<std::uint32_t>(i));
  addMesh(toWorld, corners, tris, surface);
}

void NavGeometry::addBox(Vec3 min, Vec3 max, NavSurface surface) {
  Mat4 m = glm::translate(Mat4(1), (min + max) * 0.5f);
  addBox(glm::scale(m, max - min), surface);
}

void NavGeometry::addMesh(const Mat4& toWorld, const std::vector<Vec3>& meshVertices,
                          const std::vector<std::uint32_t>& meshIndices, NavSurface surface) {
  auto first = static_cast<std::uint32_t>(vertices.size());
  for (Vec3 v : meshVertices) vertices.push_back(Vec3(toWorld * Vec4(v, 1)));
  for (std::uint32_t i : meshIndices) indices.push_back(first + i);
  surfaces.insert(surfaces.end(), meshIndices.size() / 3, surface);
}

}  // namespace engine
