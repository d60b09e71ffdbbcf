/*
 * Checks the queries of PhysicsWorld: raycast, raycastAll, sphereCast and linecast. Most tests
 * place a few bodies, cast from near the origin along +z and compare the body, the distance and
 * sometimes the normal of the hit. Bodies can be queried as soon as they are created, posed or
 * removed, without a step in between. The rules under test are which shapes a query passes over
 * (those it starts in, those outside its layer mask, triggers when switched off, back sides of
 * meshes) and how distances are measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "PhysicsFixtures.h"

namespace engine::test {
namespace {

constexpr glm::vec3 kForward{0, 0, 1};

TEST(Raycast, ClosestHitIsTheNearestAndAWallHidesWhatStandsBehind) {
  PhysicsWorld world;
  const BodyId far = world.createBody(box({0, 0, 8}, {0.5f, 0.5f, 0.5f}));
  const BodyId wall = world.createBody(box({0, 0, 3}, {2, 2, 0.1f}));

  const auto hit = world.raycast({0, 0, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, wall);
  EXPECT_NEAR(hit->distance, 2.9f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 2.9f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

  world.remove(wall);
  const auto behind = world.raycast({0, 0, 0}, kForward);
  ASSERT_TRUE(behind);
  EXPECT_EQ(behind->body, far);
  // The far box begins at 8 - 0.5 = 7.5, so a range of 7 ends before it.
  EXPECT_FALSE(world.raycast({0, 0, 0}, kForward, 7.0f)) << "the far box lies beyond the range";
}

struct InsideCase {
  const char* name;
  Shape shape;
};

class RayFromInside : public ::testing::TestWithParam<InsideCase> {};

TEST_P(RayFromInside, SkipsTheShapeThatContainsTheOrigin) {
  PhysicsWorld world;
  const BodyId inner = world.createBody(body(GetParam().shape, {0, 0, 0}));
  const BodyId wall = world.createBody(box({0, 0, 5}, {2, 2, 0.1f}));

  // The height 0.2 lies inside each of the shapes, also the offset capsule, which spans y = -0.4
  // to 1.4, while the ray still meets the wall behind.
  const auto fromInside = world.raycast({0, 0.2f, 0}, kForward);
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside->body, wall);
  for (const Hit& hit : world.raycastAll({0, 0.2f, 0}, kForward)) EXPECT_NE(hit.body, inner);

  const auto fromOutside = world.raycast({0, 0.2f, -3}, kForward);
  ASSERT_TRUE(fromOutside);
  EXPECT_EQ(fromOutside->body, inner) << "the same shape blocks a ray that starts outside it";
}

INSTANTIATE_TEST_SUITE_P(Shapes, RayFromInside,
                         ::testing::Values(InsideCase{"box", Shape{BoxShape{{0.5f, 1, 0.5f}}}},
                                           InsideCase{"sphere", Shape{SphereShape{0.6f}}},
                                           InsideCase{"capsule", Shape{CapsuleShape{0.4f, 1.8f}}},
                                           InsideCase{"offsetCapsule", Shape{CapsuleShape{0.4f, 1.8f}, {0, 0.5f, 0}}},
                                           InsideCase{"hull", Shape{cubeHull(0.5f)}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, EachShapeOfABodyIsItsOwnCollider) {
  PhysicsWorld world;
  BodyDesc desc = box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  // Shapes are numbered in the order of this list, so the sphere is shape 1. Being inside shape 0
  // must not hide the rest of the body; the sphere's near side is at 4 - 0.5 = 3.5.
  desc.shapes.push_back(Shape{SphereShape{0.5f}, {0, 0, 4}});
  const BodyId id = world.createBody(desc);

  const auto hit = world.raycast({0, 0, 0}, kForward);
  ASSERT_TRUE(hit) << "from inside the box the ray still meets the body's sphere";
  EXPECT_EQ(hit->body, id);
  EXPECT_EQ(hit->shape, 1);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
}

struct DoorCase {
  const char* name;
  BodyKind kind;
};

class DoorLeaf : public ::testing::TestWithParam<DoorCase> {};

TEST_P(DoorLeaf, BlocksARayWhereSetPoseLeftIt) {
  PhysicsWorld world;
  // Open: the leaf stands edge-on along the corridor, clear of the ray.
  const BodyId leaf = world.createBody(box({0, 1, 3}, {0.6f, 1, 0.05f}, GetParam().kind));
  world.setPose(leaf, {0, 1, 3}, yaw(90));
  const glm::vec3 eye{0.3f, 1, 0};
  // Edge-on, the leaf fills only x = -0.05 to 0.05, and the ray runs at 0.3. Closed, it spans -0.6
  // to 0.6 and blocks the ray at 3 - 0.05 = 2.95.
  EXPECT_FALSE(world.raycast(eye, kForward));

  world.setPose(leaf, {0, 1, 3}, yaw(0));
  const auto hit = world.raycast(eye, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, leaf);
  EXPECT_NEAR(hit->distance, 2.95f, 1e-3f);

  world.step(0.02f);
  EXPECT_TRUE(world.raycast(eye, kForward)) << "the step keeps the leaf where it was put";
}

// Static bodies are included because setPose has to move them for queries too, not only the
// kinematic ones.
INSTANTIATE_TEST_SUITE_P(Kinds, DoorLeaf,
                         ::testing::Values(DoorCase{"static", BodyKind::Static},
                                           DoorCase{"kinematic", BodyKind::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MaskCase {
  const char* name;
  int layer;
  std::uint32_t mask;
  bool hits;
};

class LayerMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LayerMask, DecidesWhichLayersACastSees) {
  PhysicsWorld world;
  BodyDesc desc = box({0, 0, 3}, {1, 1, 1});
  desc.layer = GetParam().layer;
  world.createBody(desc);
  // Bit n of the mask stands for layer n. Rays and spheres must agree, so both run with the same
  // mask.
  EXPECT_EQ(world.raycast({0, 0, 0}, kForward, 10, GetParam().mask).has_value(), GetParam().hits);
  EXPECT_EQ(world.sphereCast({0, 0, 0}, 0.2f, kForward, 10, GetParam().mask).has_value(), GetParam().hits);
}

// The pairs show each mask from both sides: layer 2 is skipped by the default mask but seen by
// kAllLayers, and bit 3 sees layer 3 but not 0. Layer 31 is the top bit of the 32-bit mask; the
// unsigned 1u keeps that shift well defined.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerMask,
    ::testing::Values(MaskCase{"defaultSeesDefault", 0, PhysicsWorld::kDefaultQueryMask, true},
                      MaskCase{"defaultSkipsIgnoreRaycast", 2, PhysicsWorld::kDefaultQueryMask, false},
                      MaskCase{"allSeesIgnoreRaycast", 2, PhysicsWorld::kAllLayers, true},
                      MaskCase{"otherLayerOnly", 0, 1u << 3, false}, MaskCase{"thatLayerOnly", 3, 1u << 3, true},
                      MaskCase{"topLayer", 31, 1u << 31, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, DefaultMaskSkipsIgnoreRaycastWhenLeftOut) {
  PhysicsWorld world;
  BodyDesc hidden = box({0, 0, 2}, {1, 1, 0.1f});
  hidden.layer = PhysicsWorld::kIgnoreRaycastLayer;
  world.createBody(hidden);
  const BodyId wall = world.createBody(box({0, 0, 4}, {1, 1, 0.1f}));
  // The mask argument is omitted, unlike in LayerMask above, so this covers the default of the
  // parameter itself.
  const auto hit = world.raycast({0, 0, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, wall);
}

TEST(Queries, HitTriggersOrNotByTheGlobalSetting) {
  PhysicsWorld world;
  BodyDesc zone = box({0, 0, 2}, {1, 1, 0.5f});
  zone.isTrigger = true;
  const BodyId trigger = world.createBody(zone);
  const BodyId wall = world.createBody(box({0, 0, 5}, {2, 2, 0.1f}));

  EXPECT_TRUE(world.queriesHitTriggers());
  EXPECT_EQ(world.raycast({0, 0, 0}, kForward)->body, trigger);
  EXPECT_EQ(world.sphereCast({0, 0, 0}, 0.2f, kForward)->body, trigger);
  EXPECT_EQ(world.raycastAll({0, 0, 0}, kForward).size(), 2u);

  // The setting belongs to the world and counts for the queries that follow. The trigger stays in
  // place, yet the wall behind it becomes the closest hit and raycastAll drops from two hits to
  // one.
  world.setQueriesHitTriggers(false);
  EXPECT_EQ(world.raycast({0, 0, 0}, kForward)->body, wall);
  EXPECT_EQ(world.sphereCast({0, 0, 0}, 0.2f, kForward)->body, wall);
  EXPECT_EQ(world.linecast({0, 0, 0}, {0, 0, 10})->body, wall);
  EXPECT_EQ(world.raycastAll({0, 0, 0}, kForward).size(), 1u);
}

TEST(RaycastAll, ReturnsEveryColliderOnTheRayOnce) {
  PhysicsWorld world;
  std::vector<std::pair<BodyId, float>> onRay;
  // Created out of order along the ray. Each body is paired with its expected distance, its near
  // face at z - 0.5.
  for (float z : {9.0f, 3.0f, 12.0f, 6.0f, 15.0f}) {
    onRay.emplace_back(world.createBody(box({0, 0, z}, {0.5f, 0.5f, 0.5f})), z - 0.5f);
  }
  world.createBody(box({3, 0, 6}, {0.5f, 0.5f, 0.5f}));

  const std::vector<Hit> hits = world.raycastAll({0, 0, 0}, kForward, 20);
  ASSERT_EQ(hits.size(), onRay.size());
  for (const auto& [id, distance] : onRay) {
    // Hits are looked up by body because no order is expected of them. With equal counts and every
    // body found, none can appear twice. The init capture is needed before C++20, where a lambda
    // cannot capture the structured binding id by name.
    const auto it = std::find_if(hits.begin(), hits.end(), [&body = id](const Hit& h) { return h.body == body; });
    ASSERT_NE(it, hits.end());
    EXPECT_NEAR(it->distance, distance, 1e-3f);
  }
  // The near faces are at 2.5, 5.5, 8.5, 11.5 and 14.5; three of them lie within 10.
  EXPECT_EQ(world.raycastAll({0, 0, 0}, kForward, 10).size(), 3u);
}

TEST(SphereCast, ReportsTheBodyAndHowFarTheCentreTravelled) {
  PhysicsWorld world;
  // A thin pole beside the line: a ray passes it, a sphere does not.
  const BodyId pole = world.createBody(box({0.4f, 0, 3}, {0.05f, 2, 0.05f}));
  const BodyId wall = world.createBody(box({0, 0, 5}, {2, 2, 0.5f}));
  EXPECT_EQ(world.raycast({0, 0, 0}, kForward)->body, wall);

  const auto hit = world.sphereCast({0, 0, 0}, 0.5f, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, pole);
  // Touches the pole's near face (z = 2.95) at x = 0.35: sqrt(0.25 - 0.35²) before it.
  EXPECT_NEAR(hit->distance, 2.95f - std::sqrt(0.25f - 0.35f * 0.35f), 5e-3f);

  world.remove(pole);
  const auto wallHit = world.sphereCast({0, 0, 0}, 0.5f, kForward);
  ASSERT_TRUE(wallHit);
  EXPECT_EQ(wallHit->body, wall);
  // The wall's face is at 4.5 and the centre stops one radius before it. The range limits the same
  // centre travel, so 3.9 falls short of 4.0.
  EXPECT_NEAR(wallHit->distance, 4.0f, 5e-3f);
  EXPECT_NEAR(wallHit->normal.z, -1.0f, 1e-2f);
  EXPECT_FALSE(world.sphereCast({0, 0, 0}, 0.5f, kForward, 3.9f));
}

struct StartCase {
  const char* name;
  Shape shape;
  glm::vec3 dir;
};

class SphereCastStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(SphereCastStart, SkipsTheShapeItStartsIn) {
  PhysicsWorld world;
  const BodyId inner = world.createBody(body(GetParam().shape, {0, 0, 0}));
  const glm::vec3 dir = GetParam().dir;
  // Builds a wall across any axis direction: the half extents are 0.1 along dir and 3 across it,
  // for example (3, 3, 0.1) for +z. Its near face is 4.1 - 0.1 = 4.0 away, so a sphere of radius
  // 0.3 travels 3.7. dir has to be a unit vector along an axis.
  const BodyId wall = world.createBody(box(dir * 4.1f, glm::vec3(3) - glm::abs(dir) * 2.9f));
  const auto hit = world.sphereCast({0, 0, 0}, 0.3f, dir, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, wall);
  EXPECT_NEAR(hit->distance, 3.7f, 5e-3f);
  EXPECT_NE(hit->body, inner);
}

// The same shape appears with opposite directions, since the skip must not depend on which way the
// sphere leaves it.
INSTANTIATE_TEST_SUITE_P(Shapes, SphereCastStart,
                         ::testing::Values(StartCase{"boxForward", Shape{BoxShape{{0.5f, 1, 0.5f}}}, {0, 0, 1}},
                                           StartCase{"boxBack", Shape{BoxShape{{0.5f, 1, 0.5f}}}, {0, 0, -1}},
                                           StartCase{"sphereForward", Shape{SphereShape{0.6f}}, {0, 0, 1}},
                                           StartCase{"capsuleForward", Shape{CapsuleShape{0.4f, 1.8f}}, {0, 0, 1}},
                                           StartCase{"capsuleBack", Shape{CapsuleShape{0.4f, 1.8f}}, {0, 0, -1}},
                                           StartCase{"capsuleUp", Shape{CapsuleShape{0.4f, 1.8f}}, {0, 1, 0}},
                                           StartCase{"hullBack", Shape{cubeHull(0.5f)}, {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SphereCast, SkipsWhatItAlreadyTouchesAtTheStart) {
  PhysicsWorld world;
  // The camera's sphere sits half in the player's capsule and looks back.
  const BodyId player = world.createBody(character({0, 0, 0}, 0.4f, 1.8f));
  const BodyId wall = world.createBody(box({0, 1.5f, -4}, {3, 3, 0.1f}));
  const glm::vec3 back{0, 0, -1};
  // The centre is 0.51 from the middle of the capsule's top cap at (0, 1.4, 0): outside the
  // capsule's 0.4, but within 0.4 + 0.3 = 0.7, so the sphere overlaps without its centre being
  // inside. To the wall's face at z = -3.9 it travels 3.9 - 0.5 - 0.3 = 3.1.
  const glm::vec3 start{0, 1.5f, -0.5f};
  const auto hit = world.sphereCast(start, 0.3f, back, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, wall);
  EXPECT_NEAR(hit->distance, 3.1f, 5e-3f);
  // Even moving into the player, the sphere skips it. No hit at all is also accepted.
  const auto towards = world.sphereCast(start, 0.3f, -back, 10);
  EXPECT_FALSE(towards && towards->body == player);
}

TEST(Linecast, HitsOnlyBetweenItsEnds) {
  PhysicsWorld world;
  const BodyId wall = world.createBody(box({0, 0, 5}, {1, 1, 0.1f}));
  EXPECT_EQ(world.linecast({0, 0, 0}, {0, 0, 6})->body, wall);
  // The wall's face is at 4.9, so this line ends 0.1 before it.
  EXPECT_FALSE(world.linecast({0, 0, 0}, {0, 0, 4.8f}));
  EXPECT_FALSE(world.linecast({0, 0, 0}, {0, 0, 0})) << "a line of no length hits nothing";
}

// A 2 x 2 quad in the plane z = 0. With `facingBack` its front side looks
// towards -z, where a ray from z = -5 starts.
MeshShape quad(bool facingBack) {
  // Both triangles share the diagonal from vertex 0 to vertex 2. Swapping the last two indices of
  // each reverses the winding and turns the front from +z to -z.
  MeshShape mesh;
  mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  // cross(v1 - v0, v2 - v0) of (0, 1, 2) is +z.
  mesh.indices = facingBack ? std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}
                            : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
  return mesh;
}

struct FaceCase {
  const char* name;
  bool facingBack;
  // A negative factor mirrors the mesh, which reverses the winding of its triangles in world
  // space. The front side must stay where it was all the same.
  glm::vec3 scale;
  bool hitFromBehind;  // from z = -5 towards +z
};

class MeshFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(MeshFace, IsHitFromItsFrontSideOnly) {
  PhysicsWorld world;
  BodyDesc desc = body(Shape{quad(GetParam().facingBack)}, {0, 0, 0});
  desc.scale = GetParam().scale;
  world.createBody(desc);
  const bool fromBehind = GetParam().hitFromBehind;

  // The point (0.2, 0.1) lies inside the quad for each scale used and off the diagonal, so the ray
  // meets one triangle and not their shared edge. From either side, exactly one of the two
  // directions may hit, for rays and spheres alike.
  EXPECT_EQ(world.raycast({0.2f, 0.1f, -5}, kForward).has_value(), fromBehind);
  EXPECT_EQ(world.raycast({0.2f, 0.1f, 5}, -kForward).has_value(), !fromBehind);
  EXPECT_EQ(world.sphereCast({0.2f, 0.1f, -5}, 0.3f, kForward).has_value(), fromBehind);
  EXPECT_EQ(world.sphereCast({0.2f, 0.1f, 5}, 0.3f, -kForward).has_value(), !fromBehind);
  const auto hit = world.raycast({0.2f, 0.1f, fromBehind ? -5.0f : 5.0f}, fromBehind ? kForward : -kForward);
  ASSERT_TRUE(hit);
  // The scales leave the plane at z = 0, so the distance is 5 in all the cases.
  EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Windings, MeshFace,
                         ::testing::Values(FaceCase{"frontTowardsPlusZ", false, {1, 1, 1}, false},
                                           FaceCase{"frontTowardsMinusZ", true, {1, 1, 1}, true},
                                           FaceCase{"mirroredKeepsItsFront", false, {-1, 1, 1}, false},
                                           FaceCase{"scaledKeepsItsFront", true, {2, 2, 2}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Queries, RejectBadInputAndIgnoreEmptyDirections) {
  PhysicsWorld world;
  world.createBody(box({0, 0, 3}, {1, 1, 1}));
  // Two kinds of odd input are kept apart. A radius of zero or less and a NaN in the origin or the
  // range throw, while a direction of no length and a negative range just find nothing. An
  // infinite range is valid.
  EXPECT_THROW(world.sphereCast({0, 0, 0}, 0.0f, kForward), std::invalid_argument);
  EXPECT_THROW(world.sphereCast({0, 0, 0}, -1.0f, kForward), std::invalid_argument);
  EXPECT_THROW(world.raycast({NAN, 0, 0}, kForward), std::invalid_argument);
  EXPECT_THROW(world.raycastAll({0, 0, 0}, kForward, NAN), std::invalid_argument);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.raycast({0, 0, 0}, kForward, -1));
  EXPECT_TRUE(world.raycast({0, 0, 0}, kForward * 7.0f, INFINITY)) << "direction length does not matter";
}

}  // namespace
}  // namespace engine::test
