/*
 * Runs a PhysicsWorld directly, with no scene or components around it, and checks how bodies fall,
 * rest, push, collide and answer rays. Tests describe a body, create it, and use the BodyId they
 * get back to change it or read its pose. The Simulation tests advance time with run() or step();
 * the Bodies tests never step, so they also show that enabling, removing and scaling take effect
 * on rays at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "PhysicsFixtures.h"

namespace engine::test {
namespace {

constexpr float kStep = 0.02f;

// Angle of the turn that leads from one rotation to the other. The absolute value is needed
// because q and -q are the same rotation, and the cap at 1 because rounding could push the dot
// product above it and make acos return NaN. A dot of 0.966 gives 2 * 15 = 30 degrees.
float degreesApart(glm::quat a, glm::quat b) {
  return glm::degrees(2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)));
}

// Rounds to the nearest whole number of steps, so that a quotient a hair below 25 for 0.5 s still
// gives 25 steps and not 24.
void run(PhysicsWorld& world, float seconds) {
  for (int i = 0; i < int(seconds / kStep + 0.5f); ++i) world.step(kStep);
}

TEST(Simulation, ADynamicBoxFallsAndRestsOnTheFloor) {
  PhysicsWorld world;
  addFloor(world);
  const BodyId crate = world.createBody(box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic));

  // The exact fall is 1.226 units, to y 1.774. Integrating in 25 steps with the speed updated
  // first would fall 0.049 further, which the tolerance of 0.05 still admits.
  run(world, 0.5f);
  // Free fall: 3 - g t² / 2 with t = 0.5.
  EXPECT_NEAR(world.pose(crate).position.y, 3.0f - 0.5f * 9.81f * 0.25f, 0.05f);
  run(world, 2.5f);
  EXPECT_NEAR(world.pose(crate).position.y, 0.5f, 0.02f);
  EXPECT_NEAR(world.pose(crate).position.x, 0.0f, 1e-3f);
}

TEST(Simulation, AConvexHullAddedLaterFallsToo) {
  PhysicsWorld world;
  addFloor(world);
  run(world, 1.0f);
  const BodyId hull = world.createBody(body(Shape{cubeHull(0.25f)}, {1, 2, 1}, BodyKind::Dynamic));
  // Free fall covers about 0.2 units in this time, from y 2 to 1.8, so a hull that failed to start
  // moving would stay above the limit of 1.9.
  run(world, 0.2f);
  EXPECT_LT(world.pose(hull).position.y, 1.9f);
  run(world, 2.8f);
  EXPECT_NEAR(world.pose(hull).position.y, 0.25f, 0.03f);
}

TEST(Simulation, BodiesWithoutGravityOrWithLockedRotationKeepStill) {
  PhysicsWorld world;
  addFloor(world);
  BodyDesc floating = box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
  floating.useGravity = false;
  const BodyId balloon = world.createBody(floating);
  // Dropped on its corner, an unlocked box would tip over.
  BodyDesc tilted = box({4, 2, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
  tilted.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  BodyDesc locked = tilted;
  locked.position.x = -4;
  locked.lockRotation = {true, true, true};
  const BodyId free = world.createBody(tilted);
  const BodyId upright = world.createBody(locked);

  run(world, 2.0f);
  EXPECT_NEAR(world.pose(balloon).position.y, 3.0f, 1e-4f);
  // Lying flat is 30 degrees away from the starting tilt, well over the limit of 10.
  EXPECT_GT(degreesApart(world.pose(free).rotation, tilted.rotation), 10.0f);
  EXPECT_LT(degreesApart(world.pose(upright).rotation, locked.rotation), 0.1f);
}

TEST(Simulation, LayerRulesAndIgnoredPairsLetBodiesPassThrough) {
  struct Case {
    const char* name;
    bool splitLayers;
    bool ignorePair;
    bool fallsThrough;
  };
  for (const Case& c : {Case{"collide", false, false, false}, Case{"layersApart", true, false, true},
                        Case{"pairIgnored", false, true, true}}) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDesc floorDesc = box({0, -0.5f, 0}, {5, 0.5f, 5});
    floorDesc.layer = 9;
    const BodyId floor = world.createBody(floorDesc);
    BodyDesc crateDesc = box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
    crateDesc.layer = 8;
    const BodyId crate = world.createBody(crateDesc);
    if (c.splitLayers) world.setLayerCollision(8, 9, false);
    if (c.ignorePair) world.ignoreCollision(crate, floor);
    // Asked with the layers in the other order than they were set, so the rule has to be
    // symmetric. An ignored pair leaves the rule of its layers as it was.
    EXPECT_EQ(world.layersCollide(9, 8), !c.splitLayers);
    run(world, 1.5f);
    // Unhindered, the crate falls about 11 units in 1.5 s, far past -1; held by the floor it stays
    // near 0.5.
    EXPECT_EQ(world.pose(crate).position.y < -1.0f, c.fallsThrough);
  }
}

TEST(Bodies, DisabledOrRemovedBodiesLeaveTheWorld) {
  PhysicsWorld world;
  const BodyId wall = world.createBody(box({0, 0, 3}, {1, 1, 0.1f}));
  world.setEnabled(wall, false);
  EXPECT_FALSE(world.enabled(wall));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}));
  world.setEnabled(wall, true);
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}));

  world.remove(wall);
  EXPECT_FALSE(world.contains(wall));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_THROW(world.pose(wall), std::invalid_argument);
  EXPECT_THROW(world.setPose(wall, {0, 0, 0}, {1, 0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(world.remove(BodyId{}), std::invalid_argument);

  const BodyId reused = world.createBody(box({0, 0, 5}, {1, 1, 0.1f}));
  // The slot is used again under the same index, so a handle needs more than its index to tell the
  // old body from the new one.
  EXPECT_EQ(reused.index, wall.index);
  EXPECT_FALSE(world.contains(wall)) << "a stale handle never reaches the slot's new body";
}

TEST(Bodies, ScaleResizesTheShapes) {
  PhysicsWorld world;
  BodyDesc desc = box({0, 0, 5}, {0.5f, 0.5f, 0.5f});
  desc.shapes.push_back(Shape{SphereShape{0.25f}, {0, 0, -1}});
  const BodyId id = world.createBody(desc);
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 3.75f, 1e-3f);
  world.setScale(id, {2, 2, 2});
  // The sphere's centre moves to z = 3 and its radius grows to 0.5.
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 2.5f, 1e-3f);
  // At x 0.8 the ray passes the sphere of radius 0.5 and meets the box, whose half extent has
  // grown from 0.5 to 1: its face is at 5 - 1 = 4. Unscaled, the box would be missed.
  EXPECT_NEAR(world.raycast({0.8f, 0, 0}, {0, 0, 1})->distance, 4.0f, 1e-3f);
  EXPECT_THROW(world.setScale(id, {NAN, 1, 1}), std::invalid_argument);
}

TEST(Bodies, UserValueComesBackWithHits) {
  PhysicsWorld world;
  BodyDesc desc = box({0, 0, 3}, {1, 1, 1});
  // Wider than 32 bits, so a value cut short on its way through the world would show.
  desc.user = 0xfeedbeefcafeull;
  const BodyId id = world.createBody(desc);
  EXPECT_EQ(world.user(id), desc.user);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1})->user, desc.user);
}

TEST(Simulation, KinematicBodyPushesWhatStandsInItsWay) {
  PhysicsWorld world;
  addFloor(world);
  const BodyId crate = world.createBody(box({0, 0.5f, 1}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic));
  const BodyId pusher = world.createBody(box({0, 0.5f, -1}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic));
  run(world, 0.5f);
  // The pusher goes 0.03 a step from z -1 to 2. Its front ends at 2.5, so the crate's centre has
  // to be near 3 or beyond; the crate must not hold the pusher back either.
  for (int i = 1; i <= 100; ++i) {
    world.setPose(pusher, {0, 0.5f, -1 + 0.03f * i}, {1, 0, 0, 0});
    world.step(kStep);
  }
  EXPECT_NEAR(world.pose(pusher).position.z, 2.0f, 1e-4f);
  EXPECT_GT(world.pose(crate).position.z, 2.9f);
}

TEST(Simulation, RejectsANonPositiveStep) {
  PhysicsWorld world;
  EXPECT_THROW(world.step(0), std::invalid_argument);
  EXPECT_THROW(world.step(-0.02f), std::invalid_argument);
}

}  // namespace
}  // namespace engine::test
