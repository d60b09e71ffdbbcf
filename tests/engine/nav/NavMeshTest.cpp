/*
 * Bakes small floors into a NavMesh and checks what can be asked of it: paths, nearest points, and
 * saving and loading. The fixture bakes the floor with the wall anew for each of its tests, while
 * the bake tests build their own geometry. Failures are expected as ContentError with a telling
 * message, and a failed bake must leave the earlier mesh in place. Several expected distances
 * follow from the agent radius of 0.35 m, by which the mesh keeps away from edges and obstacles.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestGeometry.h"
#include "engine/core/ContentError.h"

using namespace engine;
using navtest::crossesWall;
using navtest::floorWithWall;
using navtest::kWallEndX;
using navtest::pathLength;

namespace {

class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { mesh.bake(floorWithWall()); }
  NavMesh mesh;
};

// Start and goal face each other across the wall, so the path needs at least one corner between
// its ends. From x = -3 to the wall's end is 5.5 m along and 3 m across, about 6.26 m, and twice
// that less 0.5 m of slack sets the lower bound near 12 m.
TEST_F(NavMeshTest, PathGoesRoundTheWallThroughTheGap) {
  ASSERT_GT(mesh.polygonCount(), 0);
  auto path = mesh.findPath({-3, 0, -3}, {-3, 0, 3});
  ASSERT_GE(path.size(), 3u);
  EXPECT_NEAR(path.front().x, -3, 0.01f);
  EXPECT_NEAR(path.back().z, 3, 0.01f);
  for (size_t i = 1; i < path.size(); ++i) EXPECT_FALSE(crossesWall(path[i - 1], path[i])) << "segment " << i;
  // Round the wall's end and back: far longer than the 6 m straight line.
  EXPECT_GT(pathLength(path), 2 * std::hypot(kWallEndX + 3, 3.0f) - 0.5f);
  for (Vec3 p : path) EXPECT_NEAR(p.y, 0, 0.25f);
}

// Both points lie south of the wall with nothing between them, so the path must hold just its two
// ends, without extra points where it passes from one polygon to the next.
TEST_F(NavMeshTest, PathOnOpenFloorIsStraight) {
  auto path = mesh.findPath({-3, 0, -3}, {3, 0, -1});
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(pathLength(path), std::hypot(6.0f, 2.0f), 0.05f);
}

// An end with no mesh near it gives an empty path. This differs from a goal that lies on the mesh
// but cannot be reached, which gives a path that stops short.
TEST_F(NavMeshTest, NoPathFromOffTheMesh) {
  EXPECT_TRUE(mesh.findPath({30, 0, 30}, {-3, 0, 3}).empty());
  EXPECT_TRUE(mesh.findPath({-3, 0, -3}, {30, 0, 30}).empty());
}

struct NearestCase {
  const char* name;
  Vec3 pos;
  float maxDistance;
  bool found;
};

// The mesh ends near x = 4.65, so the point at 5.6 is 0.95 m away and found within 1.5, while the
// one at 8 is 3.35 m away and is not. Inside the wall the mesh begins near z = 0.45, about 0.54 m
// from a point 0.3 m up.
TEST_F(NavMeshTest, NearestPointLiesOnTheMeshWithinTheDistance) {
  // The mesh keeps the agent radius (0.35) from the floor's edge at x = 5.
  const NearestCase cases[] = {
      {"above the floor", {1, 0.5f, -2}, 1, true}, {"beside the edge", {5.6f, 0, -2}, 1.5f, true},
      {"inside the wall", {-2, 0.3f, 0}, 1, true}, {"too far above", {1, 3, -2}, 1, false},
      {"too far beside", {8, 0, -2}, 1.5f, false}, {"negative distance", {1, 0, -2}, -1, false},
  };
  for (const auto& c : cases) {
    auto p = mesh.nearestPoint(c.pos, c.maxDistance);
    ASSERT_EQ(p.has_value(), c.found) << c.name;
    if (!p) continue;
    EXPECT_LE(glm::distance(*p, c.pos), c.maxDistance) << c.name;
    EXPECT_NEAR(p->y, 0, 0.25f) << c.name;
    // The bounds of 0.3 here and below sit a little under the radius of 0.35, which leaves room
    // for the precision of the bake.
    EXPECT_LE(p->x, 5 - 0.3f) << c.name;
    EXPECT_GE(std::abs(p->z), 0.3f) << c.name << ": must keep clear of the wall";
    // A point on the mesh is its own nearest point.
    auto again = mesh.nearestPoint(*p, 0.01f);
    ASSERT_TRUE(again) << c.name;
    EXPECT_NEAR(glm::distance(*again, *p), 0, 0.01f) << c.name;
  }
}

TEST(NavMeshBake, FloorWoundEitherWayIsWalkable) {
  for (bool upward : {true, false}) {
    NavGeometry g;
    Vec3 a{-5, 0, -5}, b{-5, 0, 5}, c{5, 0, 5}, d{5, 0, -5};
    if (upward) {
      g.addTriangle(a, b, c, NavSurface::Walkable);
      g.addTriangle(a, c, d, NavSurface::Walkable);
    } else {
      g.addTriangle(a, c, b, NavSurface::Walkable);
      g.addTriangle(a, d, c, NavSurface::Walkable);
    }
    // Checks the test's own input: the first triangle's normal must point up in one round and down
    // in the other, or both rounds would test the same winding.
    ASSERT_EQ(glm::cross(g.vertices[1] - g.vertices[0], g.vertices[2] - g.vertices[0]).y > 0, upward);
    NavMesh mesh;
    mesh.bake(g);
    EXPECT_GT(mesh.polygonCount(), 0) << (upward ? "up" : "down");
    EXPECT_TRUE(mesh.nearestPoint({0, 0, 0}, 0.1f)) << (upward ? "up" : "down");
  }
}

TEST(NavMeshBake, ObstacleTopIsNotWalkableAndIsWalkedRound) {
  NavGeometry g;
  g.addBox({-5, -0.2f, -5}, {5, 0, 5}, NavSurface::Walkable);
  g.addBox({-1, 0, -1}, {1, 1, 1}, NavSurface::Obstacle);
  NavMesh mesh;
  mesh.bake(g);
  // The search box is too low to reach from the top at y = 1 down to the floor at y = 0, so a hit
  // could come from the box top alone.
  EXPECT_FALSE(mesh.locate({0, 1, 0}, {0.5f, 0.3f, 0.5f})) << "the box top";
  auto path = mesh.findPath({0, 0, -3}, {0, 0, 3});
  ASSERT_GE(path.size(), 3u);
  // The larger of |x| and |z| measures the distance from a square. The obstacle reaches 1 m and
  // the radius adds 0.35, so each point must lie outside a square of about 1.35.
  for (Vec3 p : path) EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), 1.3f);
}

// Two floors with a 2 m gap between them. The goal is on the mesh but out of reach, so the path
// ends at the rim of the first floor, at -1 - 0.35 = -1.35.
TEST(NavMeshBake, UnreachableGoalEndsThePathAtTheNearestReachablePoint) {
  NavGeometry g;
  g.addBox({-5, -0.2f, -2}, {-1, 0, 2}, NavSurface::Walkable);
  g.addBox({1, -0.2f, -2}, {5, 0, 2}, NavSurface::Walkable);
  NavMesh mesh;
  mesh.bake(g);
  auto path = mesh.findPath({-4, 0, 0}, {3, 0, 0});
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.back().x, -1 - 0.35f, 0.25f);
  EXPECT_NEAR(path.back().z, 0, 0.1f);
}

struct BadBake {
  const char* name;
  NavGeometry geometry;
  NavBakeSettings settings;
  const char* message;
};

TEST(NavMeshBake, BadInputIsAClearErrorAndKeepsTheMesh) {
  NavGeometry broken = floorWithWall();
  // Index 4 belongs to triangle 4 / 3 = 1, the number the message has to name.
  broken.indices[4] = 999;
  NavGeometry uneven = floorWithWall();
  uneven.indices.pop_back();
  NavGeometry notFinite = floorWithWall();
  notFinite.vertices[2].y = std::numeric_limits<float>::quiet_NaN();
  NavGeometry onlyObstacles;
  onlyObstacles.addBox({-5, -0.2f, -5}, {5, 0, 5}, NavSurface::Obstacle);
  NavGeometry tooSmall;
  // The floor is 0.4 m wide, and the radius takes 0.35 m from each side, so nothing is left to
  // walk on.
  tooSmall.addBox({-0.2f, -0.2f, -0.2f}, {0.2f, 0, 0.2f}, NavSurface::Walkable);
  NavGeometry huge;
  huge.addBox({-500, -0.2f, -500}, {500, 0, 500}, NavSurface::Walkable);

  const BadBake cases[] = {
      {"empty", {}, {}, "no triangles"},
      {"index out of range", broken, {}, "triangle 1 uses vertex 999"},
      {"indices not in threes", uneven, {}, "three per triangle"},
      {"NaN vertex", notFinite, {}, "vertex 2 is not a finite point"},
      {"zero cell size", floorWithWall(), {.cellSize = 0}, "cell size must be above 0"},
      {"slope of 90", floorWithWall(), {.maxSlope = 90}, "max slope"},
      {"short agent", floorWithWall(), {.agentHeight = 0.1f}, "agent height"},
      {"obstacles only", onlyObstacles, {}, "no walkable floor"},
      {"floor smaller than the agent", tooSmall, {}, "no walkable floor"},
      {"too large a grid", huge, {}, "too large"},
  };
  NavMesh mesh;
  // A good mesh is baked first, so that each failing bake below has something it could destroy.
  mesh.bake(floorWithWall());
  int polygons = mesh.polygonCount();
  for (const auto& c : cases) {
    try {
      mesh.bake(c.geometry, c.settings);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.name;
    }
    EXPECT_EQ(mesh.polygonCount(), polygons) << c.name;
  }
}

TEST(NavMeshBake, EmptyMeshFindsNothing) {
  NavMesh fresh;
  NavMesh cleared;
  cleared.bake(floorWithWall());
  unsigned before = cleared.generation();
  cleared.clear();
  // Clearing counts as a change of the mesh, so anyone comparing generation numbers can tell that
  // theirs is out of date.
  EXPECT_NE(cleared.generation(), before);
  for (const NavMesh* mesh : {&fresh, &cleared}) {
    EXPECT_FALSE(mesh->baked());
    EXPECT_EQ(mesh->polygonCount(), 0);
    EXPECT_FALSE(mesh->nearestPoint({0, 0, 0}, 10));
    EXPECT_TRUE(mesh->findPath({0, 0, 0}, {1, 0, 1}).empty());
    EXPECT_TRUE(mesh->save().empty());
  }
}

TEST_F(NavMeshTest, SavedMeshLoadsBackTheSame) {
  auto bytes = mesh.save();
  NavMesh loaded;
  loaded.load(bytes);
  EXPECT_EQ(loaded.polygonCount(), mesh.polygonCount());
  // The generation tells meshes apart even when their content is equal; it must not be carried
  // over by the saved bytes.
  EXPECT_NE(loaded.generation(), mesh.generation());
  auto a = mesh.findPath({-3, 0, -3}, {-3, 0, 3});
  auto b = loaded.findPath({-3, 0, -3}, {-3, 0, 3});
  ASSERT_EQ(a.size(), b.size());
  // Compared exactly, without a tolerance: loading has to restore the same data, so the same query
  // must give identical floats.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

TEST_F(NavMeshTest, DamagedSavedMeshIsAClearError) {
  auto good = mesh.save();
  auto flipped = good;
  // One flipped bit in the middle leaves the length and the beginning intact, so it takes the
  // checksum to notice it.
  flipped[flipped.size() / 2] ^= 0x40;
  auto truncated = good;
  // Cutting the end off breaks the checksum too, but the length error is the one expected, so the
  // size has to be checked first.
  truncated.resize(good.size() - 8);
  std::vector<std::uint8_t> garbage(200, 7);
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"checksum", flipped}, {"holds", truncated}, {"not a saved navmesh", garbage}, {"too few", {1, 2}}};
  for (const auto& [message, bytes] : cases) {
    NavMesh loaded;
    try {
      loaded.load(bytes);
      ADD_FAILURE() << message << ": no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(loaded.baked()) << message;
  }
}

}  // namespace
