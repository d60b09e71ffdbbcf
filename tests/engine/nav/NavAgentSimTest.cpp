/*
 * Steps a navigation agent over a baked mesh in fixed frames of 1/60 s and compares its place,
 * speed, heading and arrival time with figures worked out from its parameters. The fixture bakes
 * the floor with the wall and hands the agent a pointer to that mesh, so a later bake reaches the
 * agent too. A test places the agent with warp, gives it a destination, which finds the path, and
 * then calls update until the path is gone or enough frames have run.
 */
#include "engine/nav/NavAgentSim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "NavTestGeometry.h"

using namespace engine;
using navtest::crossesWall;
using navtest::floorWithWall;

namespace {

constexpr float kDt = 1.0f / 60;
const Vec3 kStart{-3, 0, -3};
const Vec3 kGoal{-3, 0, 3};

// The mesh lies a little above the floor it was baked from (Recast rounds
// heights up to its cells), so places are compared across only.
float across(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

class NavAgentSimTest : public ::testing::Test {
 protected:
  // At speed 2 and acceleration 8 the agent is at full speed after 0.25 s, which is 15 frames; the
  // expected times and speeds below build on these values.
  void SetUp() override {
    mesh.bake(floorWithWall());
    agent.setMesh(&mesh);
    agent.params.speed = 2;
    agent.params.acceleration = 8;
    agent.params.angularSpeed = 360;
  }

  // Runs frames until the agent has no path left; returns the time taken.
  float walk(float limit, bool setEveryFrame = false) {
    // The limit ends the loop for an agent that never arrives; the caller then sees that hasPath
    // is still true or that the place is wrong.
    float t = 0;
    while (agent.hasPath() && t < limit) {
      if (setEveryFrame) agent.setDestination(kGoal);
      Vec3 before = agent.position();
      agent.update(kDt);
      t += kDt;
      EXPECT_FALSE(crossesWall(before, agent.position())) << "at " << t << " s";
      EXPECT_NEAR(agent.position().y, 0, 0.25f) << "at " << t << " s";
      EXPECT_LE(agent.currentSpeed(), agent.params.speed + 1e-4f);
    }
    return t;
  }

  // Declared before the agent that points to it, so it is destroyed after the agent.
  NavMesh mesh;
  NavAgentSim agent;
};

struct ArrivalCase {
  const char* name;
  bool autoBraking;
  float stoppingDistance;
  bool setEveryFrame;
};

TEST_F(NavAgentSimTest, WalksRoundTheWallAndArrivesInTime) {
  const ArrivalCase cases[] = {
      {"braking", true, 0, false},
      {"no braking", false, 0, false},
      {"stopping 1 m short", true, 1, false},
      {"destination set every frame", true, 0, true},
  };
  for (const auto& c : cases) {
    agent.params.autoBraking = c.autoBraking;
    agent.params.stoppingDistance = c.stoppingDistance;
    ASSERT_TRUE(agent.warp(kStart)) << c.name;
    ASSERT_TRUE(agent.setDestination(kGoal)) << c.name;
    // Read before the first update, so this is the length of the whole path. The straight line is
    // 6 m, so more than 12 m proves the detour.
    float length = agent.remainingDistance();
    ASSERT_GT(length, 12) << c.name << ": the path must go round the wall";
    float v = agent.params.speed, a = agent.params.acceleration;
    // Speeding up costs v / 2a over running at full speed; braking as much.
    float expected = (length - c.stoppingDistance) / v + (c.autoBraking ? v / a : v / (2 * a));

    // With v = 2 and a = 8, speeding up and braking cost 0.25 s together and speeding up alone
    // 0.125 s: 12 m take 6.25 s with braking and 6.125 s without.
    float t = walk(3 * expected, c.setEveryFrame);
    EXPECT_FALSE(agent.hasPath()) << c.name;
    EXPECT_NEAR(t, expected, 0.1f * expected) << c.name;
    EXPECT_NEAR(across(agent.position(), kGoal), c.stoppingDistance, 0.05f) << c.name;
    EXPECT_NEAR(agent.remainingDistance(), c.stoppingDistance, 0.05f) << c.name;
    // Without braking the agent reaches its goal at speed, so rest is checked after one more
    // update.
    agent.update(kDt);
    EXPECT_EQ(agent.velocity(), Vec3(0)) << c.name << ": at rest after arriving";
    // Runs for the last case only: naming a destination already reached must not give the agent a
    // new path and set it moving again.
    for (int i = 0; c.setEveryFrame && i < 10; ++i) {
      agent.setDestination(kGoal);
      EXPECT_FALSE(agent.hasPath()) << c.name << ": already there";
      agent.update(kDt);
    }
  }
}

TEST_F(NavAgentSimTest, SpeedsUpAtItsAcceleration) {
  agent.warp(kStart);
  agent.setDestination({3, 0, -3});
  for (int frame = 1; frame <= 20; ++frame) {
    agent.update(kDt);
    // Speed grows by 8/60, about 0.133, a frame: 0.133 after frame 1, 2.0 after frame 15, and
    // capped there for the last five.
    EXPECT_NEAR(agent.currentSpeed(), std::min(frame * kDt * 8, 2.0f), 1e-4f) << "frame " << frame;
  }
  EXPECT_NEAR(glm::length(agent.velocity()), 2, 1e-3f);
  EXPECT_NEAR(agent.velocity().z, 0, 1e-3f);
}

TEST_F(NavAgentSimTest, TurnsTowardsItsMotionAtItsAngularSpeed) {
  agent.params.angularSpeed = 90;
  agent.warp({2, 0, -3});
  agent.setYaw(0);
  // The path lies along z = -3, clear of the wall, so the heading wanted stays the same for the
  // whole walk.
  agent.setDestination({-4, 0, -3});  // due west: a yaw of 270
  float t = 0;
  while (t < 0.5f) {
    float before = agent.yaw();
    agent.update(kDt);
    t += kDt;
    // deltaAngle copes with the wrap at 0: a step from 0 to 358.5 counts as 1.5 degrees, which is
    // one frame's turn at 90 degrees a second.
    EXPECT_LE(std::abs(deltaAngle(before, agent.yaw())), 90 * kDt + 1e-3f);
  }
  // The short way round: anticlockwise, through 315.
  EXPECT_NEAR(agent.yaw(), 360 - 90 * t, 1.0f);
  // About 45 of the 90 degrees are left, half a second of turning, and the walk lasts much longer
  // than that.
  walk(5);
  EXPECT_NEAR(deltaAngle(agent.yaw(), 270), 0, 0.5f);
}

TEST_F(NavAgentSimTest, StoppedAgentKeepsItsPathAndStandsStill) {
  agent.warp(kStart);
  agent.setDestination(kGoal);
  for (int i = 0; i < 30; ++i) agent.update(kDt);
  Vec3 where = agent.position();
  agent.setStopped(true);
  for (int i = 0; i < 60; ++i) agent.update(kDt);
  EXPECT_EQ(agent.position(), where);
  EXPECT_EQ(agent.velocity(), Vec3(0));
  EXPECT_TRUE(agent.hasPath());

  agent.setStopped(false);
  walk(20);
  EXPECT_NEAR(across(agent.position(), kGoal), 0, 0.05f);
}

TEST_F(NavAgentSimTest, NewDestinationRedirectsAWalkingAgent) {
  agent.warp(kStart);
  agent.setDestination(kGoal);
  for (int i = 0; i < 60; ++i) agent.update(kDt);
  const Vec3 elsewhere{-4, 0, -4};
  ASSERT_TRUE(agent.setDestination(elsewhere));
  walk(10);
  EXPECT_NEAR(across(agent.position(), elsewhere), 0, 0.05f);
}

TEST_F(NavAgentSimTest, AgentOffTheMeshReportsItAndDoesNotMove) {
  const Vec3 far{20, 0, 20};
  EXPECT_FALSE(agent.warp(far));
  EXPECT_FALSE(agent.onNavMesh());
  EXPECT_FALSE(agent.setDestination(kGoal));
  agent.update(kDt);
  // The failed warp still puts the agent at the place asked for; update then leaves it there.
  EXPECT_EQ(agent.position(), far);
  EXPECT_FALSE(agent.hasPath());

  NavAgentSim noMesh;
  EXPECT_FALSE(noMesh.warp(kStart));
  EXPECT_FALSE(noMesh.setDestination(kGoal));
}

TEST_F(NavAgentSimTest, WarpSnapsOntoTheMeshAndKeepsTheDestination) {
  agent.warp(kStart);
  agent.setDestination(kGoal);
  for (int i = 0; i < 30; ++i) agent.update(kDt);
  ASSERT_TRUE(agent.warp({3, 0.6f, -3}));
  EXPECT_NEAR(agent.position().x, 3, 1e-3f);
  EXPECT_NEAR(agent.position().y, 0, 0.25f);
  // Warping takes away the speed but not the destination, so the agent sets off from rest on a
  // path from its new place.
  EXPECT_EQ(agent.currentSpeed(), 0);
  EXPECT_TRUE(agent.hasPath());
  walk(20);
  EXPECT_NEAR(across(agent.position(), kGoal), 0, 0.05f);
}

TEST_F(NavAgentSimTest, AgentFindsItsPlaceOnARebakedMesh) {
  agent.warp(kStart);
  agent.setDestination(kGoal);
  NavGeometry open;
  open.addBox({-5, -0.2f, -5}, {5, 0, 5}, NavSurface::Walkable);
  mesh.bake(open);
  // The agent is not told about the new bake; it finds out in this update, takes its place on the
  // new mesh and plans its path again.
  agent.update(kDt);
  EXPECT_TRUE(agent.onNavMesh());
  // With the wall gone the way is straight.
  EXPECT_NEAR(agent.remainingDistance(), 6, 0.1f);
}

TEST_F(NavAgentSimTest, SameCallsGiveTheSameMotion) {
  auto run = [this] {
    // Both runs use the same agent, so place, speed and heading have to be put back first: warp
    // resets the first two and setYaw the third. The tracks are then compared exactly, without a
    // tolerance.
    agent.warp(kStart);
    agent.setYaw(0);
    agent.setDestination(kGoal);
    std::vector<Vec3> track;
    for (int i = 0; i < 300; ++i) {
      agent.update(kDt);
      track.push_back(agent.position());
    }
    return track;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
