#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Primitives.h"

namespace engine {
namespace {

struct Shape {
  const char* name;
  glm::vec3 size;
  // Half length of the axis segment the surface bulges out from (0: a
  // centre point; the box uses its centre too).
  float axisHalf;
  // Enclosed volume of the ideal shape; 0 for the open plane.
  float volume;
};

constexpr float kPi = 3.14159265f;

const Shape kShapes[] = {
    {"box", {1, 1, 1}, 0.0f, 1.0f},
    {"plane", {1, 0, 1}, 0.0f, 0.0f},
    {"sphere", {1, 1, 1}, 0.0f, kPi / 6.0f},
    {"capsule", {1, 2, 1}, 0.5f, kPi * 0.25f + kPi / 6.0f},
    {"cylinder", {1, 2, 1}, 0.999f, kPi * 0.5f},
};

glm::vec3 outwardFrom(const Shape& shape, glm::vec3 p) {
  if (std::string_view(shape.name) == "plane") return {0, 1, 0};
  return p - glm::vec3(0, std::clamp(p.y, -shape.axisHalf, shape.axisHalf), 0);
}

class PrimitivesTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitivesTest, HasItsSizeAroundTheOrigin) {
  const Shape& shape = GetParam();
  MeshData mesh = *builtinMesh(shape.name);
  glm::vec3 low(1e9f), high(-1e9f);
  for (glm::vec3 p : mesh.positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(high[axis] - low[axis], shape.size[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(high[axis] + low[axis], 0.0f, 1e-4f) << "axis " << axis;
  }
}

TEST_P(PrimitivesTest, NormalsAndTrianglesFaceOutwards) {
  const Shape& shape = GetParam();
  MeshData mesh = *builtinMesh(shape.name);
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f);
    EXPECT_GT(glm::dot(mesh.normals[i], outwardFrom(shape, mesh.positions[i])), 0.0f) << i;
    glm::vec2 uv = mesh.uvs[i];
    EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << i;
  }
  const auto& p = mesh.positions;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    glm::vec3 a = p[mesh.indices[t]], b = p[mesh.indices[t + 1]], c = p[mesh.indices[t + 2]];
    glm::vec3 centroid = (a + b + c) / 3.0f;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), outwardFrom(shape, centroid)), 0.0f) << "triangle " << t / 3;
  }
}

// The signed volume of a closed mesh is positive only if every face points
// out, and matches the shape only if the surface has no holes.
TEST(Primitives, ClosedShapesEncloseTheirVolume) {
  for (const Shape& shape : kShapes) {
    if (shape.volume == 0.0f) continue;  // the plane is open
    MeshData mesh = *builtinMesh(shape.name);
    float volume = 0.0f;
    const auto& p = mesh.positions;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
      volume += glm::dot(p[mesh.indices[t]], glm::cross(p[mesh.indices[t + 1]], p[mesh.indices[t + 2]])) / 6.0f;
    EXPECT_NEAR(volume, shape.volume, shape.volume * 0.02f) << shape.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Builtin, PrimitivesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, UnknownNameHasNoMesh) { EXPECT_FALSE(builtinMesh("teapot")); }

// The plane's texture reads upright when seen from above with +z up.
TEST(Primitives, PlaneTextureRunsAlongXAndZ) {
  MeshData plane = *builtinMesh("plane");
  for (std::size_t i = 0; i < plane.positions.size(); ++i) {
    EXPECT_FLOAT_EQ(plane.uvs[i].x, plane.positions[i].x + 0.5f);
    EXPECT_FLOAT_EQ(plane.uvs[i].y, plane.positions[i].z + 0.5f);
  }
}

}  // namespace
}  // namespace engine
