/*
 * Checks flatFaces, which finds the planes of a mesh's flat sides, and ShownFaces, which uses them
 * with a world matrix and an eye point to decide whether a light matters. litBy gives false for a
 * light behind every face the eye sees. Without usable planes it gives true, so the light is kept.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FlatFaces.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

std::vector<FacePlane> facesOf(const char* name) {
  MeshData mesh = *builtinMesh(name);
  return flatFaces(mesh, mesh.normals);
}

TEST(FlatFaces, FlatSolidsHaveTheirPlanesAndCurvedOnesNone) {
  EXPECT_EQ(facesOf("box").size(), 6u);
  EXPECT_EQ(facesOf("plane").size(), 1u);
  // The cylinder's caps are flat, yet its curved side leaves the whole mesh without planes.
  EXPECT_TRUE(facesOf("sphere").empty());
  EXPECT_TRUE(facesOf("cylinder").empty());
}

TEST(FlatFaces, NormalsThatDoNotFollowTheFacingLeaveNoPlanes) {
  MeshData mesh = *builtinMesh("box");
  // One reversed vertex normal voids all six planes, not just its own.
  mesh.normals[0] = -mesh.normals[0];
  EXPECT_TRUE(flatFaces(mesh, mesh.normals).empty());
}

struct LightCase {
  const char* what;
  glm::vec3 scale;
  glm::vec3 eye, light;
  // Expected result of litBy. The face seen from z = 5 lies at z = 0.5: a light at 0.4995 is
  // 0.0005 behind and still counts, one at 0.498 is 0.002 behind and does not. The margin is in
  // world units: stretched tenfold, the face lies at 5, and 4.995 is too far behind although it is
  // 0.4995 in the box's own space.
  bool lights;
};

// The unit box about the origin, scaled by `scale`.
const LightCase kLightCases[] = {
    {"in front of the face the eye sees", {1, 1, 1}, {0, 0, 5}, {0, 0, 3}, true},
    {"behind the face the eye sees", {1, 1, 1}, {0, 0, 5}, {0, 0, -3}, false},
    {"in front of a face turned away", {1, 1, 1}, {0, 0, 5}, {3, 0, 0}, false},
    {"in front of a second face the eye sees", {1, 1, 1}, {5, 0, 5}, {3, 0, 0}, true},
    {"inside the box", {1, 1, 1}, {0, 0, 5}, {0, 0, 0}, false},
    {"on the seen face's plane", {1, 1, 1}, {0, 0, 5}, {2, 0, 0.5f}, true},
    {"half a millimetre behind it", {1, 1, 1}, {0, 0, 5}, {0, 0, 0.4995f}, true},
    {"two millimetres behind it", {1, 1, 1}, {0, 0, 5}, {0, 0, 0.498f}, false},
    {"half a millimetre behind a stretched face", {1, 1, 10}, {0, 0, 20}, {0, 0, 4.9995f}, true},
    {"five millimetres behind a stretched face", {1, 1, 10}, {0, 0, 20}, {0, 0, 4.995f}, false},
    {"half a millimetre behind a shrunk face", {1, 1, 0.1f}, {0, 0, 2}, {0, 0, 0.0495f}, true},
    {"mirrored, in front of a seen face", {-1, 1, 1}, {5, 0, 0}, {3, 0, 0}, true},
    {"mirrored, behind the seen face", {-1, 1, 1}, {5, 0, 0}, {-3, 0, 0}, false},
    {"flattened: no sides to tell", {1, 0, 1}, {0, 0, 5}, {0, 0, -3}, true},
};

class LightsAFace : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightsAFace, OnlyALightBehindEverySeenFaceIsLeftOut) {
  const LightCase& c = GetParam();
  const glm::mat4 world = glm::scale(glm::mat4(1.0f), c.scale);
  EXPECT_EQ(ShownFaces(facesOf("box"), world, c.eye).litBy(c.light), c.lights) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LightsAFace, ::testing::ValuesIn(kLightCases));

TEST(FlatFaces, AMeshWithoutPlanesKeepsEveryLight) {
  // With the box's planes, this same eye and light give false.
  EXPECT_TRUE(ShownFaces({}, glm::mat4(1.0f), {0, 0, 5}).litBy({0, 0, -3}));
}

}  // namespace
}  // namespace engine
