#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FaceSplit.h"
#include "engine/render/LightBake.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

glm::mat4 boxAt(glm::vec3 centre, glm::vec3 size) { return glm::scale(glm::translate(glm::mat4(1), centre), size); }

// A room of boxes: each is an occluder and a surface to bake.
struct Room {
  std::vector<glm::mat4> boxes;
  std::vector<MeshData> split;
  std::vector<std::vector<glm::vec3>> light;

  void bake(const Lights& lights) {
    const MeshData box = *builtinMesh("box");
    std::vector<RayTree::Triangle> triangles;
    std::vector<BakeSurface> surfaces;
    for (const glm::mat4& world : boxes) {
      for (std::size_t t = 0; t < box.indices.size(); t += 3) {
        auto at = [&](std::size_t k) { return glm::vec3(world * glm::vec4(box.positions[box.indices[t + k]], 1)); };
        triangles.push_back({at(0), at(1), at(2)});
      }
      split.push_back(splitFaces(box, world, 0.25f));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) surfaces.push_back({&split[i], boxes[i]});
    light = bakeLight(surfaces, RayTree(std::move(triangles)), lights);
  }

  // The light of the upward-facing vertex of box `i` nearest to `p`.
  glm::vec3 at(std::size_t i, glm::vec3 p) const {
    float best = 1e9f;
    glm::vec3 out(0.0f);
    for (std::size_t v = 0; v < split[i].positions.size(); ++v) {
      if (split[i].normals[v].y < 0.5f) continue;
      float d = glm::distance(glm::vec3(boxes[i] * glm::vec4(split[i].positions[v], 1)), p);
      if (d < best) best = d, out = light[i][v];
    }
    return out;
  }
};

Lights sunAndSky() {
  Lights l;
  l.ambient = glm::vec3(0.4f);
  l.sun = DirectionalLight{glm::normalize(glm::vec3(0.2f, -1, 0.1f)), glm::vec3(1), 0.5f};
  return l;
}

TEST(LightBake, TheFloorUnderATableIsDarkerThanTheOpenFloorWhichIsLitAsTheShaderLightsIt) {
  Room room;
  room.boxes = {boxAt({0, -0.05f, 0}, {8, 0.1f, 8}), boxAt({0, 0.75f, 0}, {1.2f, 0.05f, 0.8f})};
  const Lights lights = sunAndSky();
  room.bake(lights);
  const glm::vec3 under = room.at(0, {0, 0, 0}), open = room.at(0, {3, 0, -3});
  const float shader = lights.ambient.r + 0.5f * glm::dot(glm::vec3(0, 1, 0), -lights.sun->direction);
  EXPECT_NEAR(open.r, shader, 0.02f);
  EXPECT_LT(under.r, open.r - 0.15f);
  // In the table's shade, the sky still lights it: no black faces.
  EXPECT_GT(under.r, 0.5f * lights.ambient.r);
}

TEST(LightBake, AWallKeepsALampsLightFromTheFarRoom) {
  Room room;
  room.boxes = {boxAt({0, -0.05f, 0}, {10, 0.1f, 10}), boxAt({0, 1.5f, 0}, {10, 3, 0.2f})};
  Lights lights;
  lights.ambient = glm::vec3(0.3f);
  lights.points.push_back({{0, 1.5f, -2}, glm::vec3(1), 1.0f, 9.0f});
  room.bake(lights);
  const glm::vec3 near = room.at(0, {0, 0, -2}), far = room.at(0, {0, 0, 2});
  EXPECT_GT(near.r, 0.6f);
  // Only the sky's share: nothing of the lamp behind the wall.
  EXPECT_LE(far.r, lights.ambient.r + 1e-4f);
  EXPECT_GT(far.r, 0.25f);
}

TEST(LightBake, AFloorVertexBuriedUnderAWallTakesItsNeighboursLight) {
  Room room;
  room.boxes = {boxAt({0, -0.05f, 0}, {6, 0.1f, 6}), boxAt({0, 1.5f, 0}, {6, 3, 0.6f})};
  Lights lights = sunAndSky();
  lights.sun->direction = {0, -1, 0};
  room.bake(lights);
  // The floor vertices at z 0 and 0.25 lie inside the wall; at 0.5, by the
  // wall's foot, the sun falls on the floor. Dark inside, they would darken
  // the floor at the foot as far as the next vertex.
  const float foot = room.at(0, {1, 0, 0.5f}).r;
  EXPECT_GT(foot, 0.6f);
  EXPECT_NEAR(room.at(0, {1, 0, 0.25f}).r, foot, 0.05f);
  EXPECT_NEAR(room.at(0, {1, 0, 0}).r, foot, 0.05f);
}

TEST(FaceSplit, BigFacesAreCutToTheCellAndKeepTheirFacingAndArea) {
  const MeshData box = *builtinMesh("box");
  const glm::mat4 world = boxAt({0, 0, 0}, {4, 0.2f, 2.3f});
  const MeshData split = splitFaces(box, world, 0.5f);
  float area = 0;
  for (std::size_t t = 0; t < split.indices.size(); t += 3) {
    glm::vec3 p[3], n(0.0f);
    for (int k = 0; k < 3; ++k) {
      p[k] = glm::vec3(world * glm::vec4(split.positions[split.indices[t + k]], 1));
      n += split.normals[split.indices[t + k]];
    }
    const glm::vec3 facing = glm::cross(p[1] - p[0], p[2] - p[0]);
    area += glm::length(facing) / 2;
    EXPECT_GT(glm::dot(facing, n), 0) << "triangle " << t / 3;
    // A cell's diagonal is the longest edge a grid cut leaves.
    for (int k = 0; k < 3; ++k) EXPECT_LE(glm::distance(p[k], p[(k + 1) % 3]), 0.5f * std::sqrt(2.0f) + 1e-4f);
  }
  EXPECT_NEAR(area, 2 * (4 * 0.2f + 4 * 2.3f + 0.2f * 2.3f), 1e-3f);
  EXPECT_EQ(split.positions.size(), split.uvs.size());
}

TEST(FaceSplit, ATriangleAloneIsCutIntoLikeTriangles) {
  MeshData tri;
  tri.positions = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}};
  tri.indices = {0, 1, 2};
  const MeshData split = splitFaces(tri, glm::mat4(1), 0.5f);
  // The 2.83 m edge makes 6 pieces a side.
  EXPECT_EQ(split.indices.size() / 3, 36u);
  EXPECT_EQ(split.positions.size(), 28u);
}

}  // namespace
}  // namespace engine
