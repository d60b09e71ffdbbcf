/*
 * Drives a capsule character through PhysicsWorld::moveCharacter and checks where it ends up
 * against floors, walls, steps, a ramp and a door. Most cases go through walk, which turns the
 * grounded flag of one move into the fall speed of the next and steps the world after each move.
 * The expected numbers share one rule: the origin is at the feet, so a wall stops it at the wall's
 * face less the capsule's radius (0.5 by default) less kSkin, and a floor holds it kSkin above its
 * top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "PhysicsFixtures.h"

namespace engine::test {
namespace {

constexpr float kDt = 0.02f;
constexpr float kStepOffset = 0.3f;
constexpr float kSkin = 0.02f;

// Walks the character by `perFrame` for `frames` frames with gravity.
MoveResult walk(PhysicsWorld& world, BodyId who, glm::vec3 perFrame, int frames) {
  MoveResult result;
  float fallSpeed = 0;
  for (int i = 0; i < frames; ++i) {
    // The speed grows before it is used: the first airborne frame reaches 9.81 * 0.02 = 0.196 and
    // moves down by 0.196 * 0.02 = 0.0039. After a grounded move the pull is zero, so the next
    // move has no downward part.
    fallSpeed = result.grounded ? 0.0f : fallSpeed + 9.81f * kDt;
    result = world.moveCharacter(who, perFrame - glm::vec3(0, fallSpeed * kDt, 0), kStepOffset, kSkin);
    world.step(kDt);
  }
  return result;
}

TEST(MoveCharacter, SlidesAlongAWall) {
  PhysicsWorld world;
  addFloor(world);
  // The wall's face at x = 1.
  world.createBody(box({1.5f, 1, 0}, {0.5f, 2, 10}));
  const BodyId who = world.createBody(character({0, 0, 0}));

  // 40 frames of 0.05 would carry it 2.0 along both axes. The wall ends x at 1 - 0.5 - 0.02 = 0.48
  // after about 10 frames, while z must still reach 2.0.
  const MoveResult result = walk(world, who, {0.05f, 0, 0.05f}, 40);
  EXPECT_TRUE(result.hitWall);
  EXPECT_TRUE(result.grounded);
  EXPECT_NEAR(result.newPosition.x, 0.5f - kSkin, 0.01f);
  EXPECT_NEAR(result.newPosition.z, 2.0f, 0.05f) << "the part along the wall is kept";
  EXPECT_NEAR(result.newPosition.y, kSkin, 0.01f);
  EXPECT_EQ(world.pose(who).position, result.newPosition);
}

// A character keeps its mover from move to move: what changed on its body
// in between must still count.
TEST(MoveCharacter, AWiderOrScaledCapsuleStopsFartherFromTheWall) {
  struct Case {
    const char* name;
    void (*change)(PhysicsWorld&, BodyId);
    // Where the centre stops before the skin is taken off, the wall's face less the radius: 1 -
    // 0.5, then 1 - 0.8 = 0.2, then 1 - 0.5 * 1.5 = 0.25.
    float stopX;
  };
  const Case cases[] = {
      {"as it was", [](PhysicsWorld&, BodyId) {}, 0.5f},
      {"new shapes",
       [](PhysicsWorld& w, BodyId who) {
         w.setShapes(who, {Shape{CapsuleShape{0.8f, 2}, {0, 1, 0}}});
       },
       0.2f},
      {"scaled",
       [](PhysicsWorld& w, BodyId who) {
         w.setScale(who, {1.5f, 1, 1.5f});
       },
       0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    addFloor(world);
    world.createBody(box({1.5f, 1, 0}, {0.5f, 2, 10}));
    const BodyId who = world.createBody(character({-1, 0, 0}));
    // Moves before the change, so that the body already has a mover made for the old capsule.
    walk(world, who, {0, 0, 0.01f}, 2);
    c.change(world, who);
    const MoveResult result = walk(world, who, {0.1f, 0, 0}, 40);
    EXPECT_NEAR(result.newPosition.x, c.stopX - kSkin, 0.02f);
  }
}

TEST(MoveCharacter, StopsInACorner) {
  PhysicsWorld world;
  addFloor(world);
  world.createBody(box({1.5f, 1, 0}, {0.5f, 2, 10}));
  world.createBody(box({0, 1, 1.5f}, {10, 2, 0.5f}));
  const BodyId who = world.createBody(character({0, 0, 0}));
  const MoveResult result = walk(world, who, {0.05f, 0, 0.04f}, 40);
  EXPECT_NEAR(result.newPosition.x, 0.5f - kSkin, 0.01f);
  EXPECT_NEAR(result.newPosition.z, 0.5f - kSkin, 0.01f);
}

struct StepCase {
  const char* name;
  float height;
  bool climbs;
};

class StepUp : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepUp, ClimbsStepsUpToTheStepOffset) {
  PhysicsWorld world;
  addFloor(world);
  const float h = GetParam().height;
  // The step's near edge at z = 1.
  world.createBody(box({0, h / 2, 3}, {2, h / 2, 2}));
  const BodyId who = world.createBody(character({0, 0, 0}));

  // 60 frames of 0.05 make 3.0, and the step spans z = 1 to 5, so a climber ends on top of it; the
  // bound of 2.5 lets the climb cost up to 0.5.
  const MoveResult result = walk(world, who, {0, 0, 0.05f}, 60);
  EXPECT_TRUE(result.grounded);
  if (GetParam().climbs) {
    EXPECT_NEAR(result.newPosition.y, h + kSkin, 0.01f);
    EXPECT_GT(result.newPosition.z, 2.5f) << "well onto the step";
  } else {
    EXPECT_NEAR(result.newPosition.y, kSkin, 0.01f);
    EXPECT_NEAR(result.newPosition.z, 0.5f - kSkin, 0.01f);
    EXPECT_TRUE(result.hitWall);
  }
}

// "atOffset" equals kStepOffset: the limit itself can still be climbed.
INSTANTIATE_TEST_SUITE_P(Heights, StepUp,
                         ::testing::Values(StepCase{"low", 0.1f, true}, StepCase{"atOffset", 0.3f, true},
                                           StepCase{"tooHigh", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveCharacter, WalksUpARamp) {
  PhysicsWorld world;
  addFloor(world);
  // 20 degrees steep, rising towards +z out of the floor at z = 1.1.
  const float slope = std::tan(glm::radians(20.0f));
  // Height of the ramp's top at z. The half thickness of 0.05, measured straight up, is 0.05 /
  // cos(20°) = 0.053 above the centre plane, which passes y = 1 at z = 4. At z = 1.1 the sum is
  // about 0.
  const auto surface = [&](float z) { return (z - 4) * slope + 1 + 0.05f / std::cos(glm::radians(20.0f)); };
  BodyDesc ramp = box({0, 1, 4}, {2, 0.05f, 4});
  ramp.rotation = glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0));
  world.createBody(ramp);
  const BodyId who = world.createBody(character({0, 0, -1}));
  const MoveResult result = walk(world, who, {0, 0, 0.05f}, 100);
  EXPECT_TRUE(result.grounded);
  EXPECT_FALSE(result.hitWall);
  EXPECT_GT(result.newPosition.z, 3.0f);
  // The capsule rests on the ramp by its round bottom, a little above the
  // surface under its centre.
  EXPECT_GT(result.newPosition.y, surface(result.newPosition.z));
  // On this slope the round bottom hangs 0.5 / cos(20°) - 0.5 = 0.032 above the surface under the
  // centre, and the skin adds about 0.02.
  EXPECT_LT(result.newPosition.y, surface(result.newPosition.z) + 0.1f);
}

TEST(MoveCharacter, FallsUnderGravityAndLands) {
  PhysicsWorld world;
  addFloor(world);
  const BodyId who = world.createBody(character({0, 3, 0}));
  MoveResult result = walk(world, who, {0, 0, 0}, 10);
  EXPECT_FALSE(result.grounded);
  EXPECT_LT(result.newPosition.y, 2.9f);
  // Each walk starts with no fall speed, so this fall begins anew from rest at about y = 2.8.
  result = walk(world, who, {0, 0, 0}, 50);
  EXPECT_TRUE(result.grounded);
  EXPECT_NEAR(result.newPosition.y, kSkin, 0.01f);
  const float restY = result.newPosition.y;
  result = world.moveCharacter(who, {0, 0.5f, 0}, kStepOffset, kSkin);
  EXPECT_FALSE(result.grounded) << "moving up leaves the ground";
  EXPECT_NEAR(result.newPosition.y, restY + 0.5f, 1e-4f);
}

TEST(MoveCharacter, PassesWhatItMayNotTouch) {
  struct Case {
    const char* name;
    bool trigger;
    bool ignored;
    bool otherLayer;
    bool blocked;
  };
  for (const Case& c : {Case{"wall", false, false, false, true}, Case{"trigger", true, false, false, false},
                        Case{"ignored", false, true, false, false}, Case{"layerApart", false, false, true, false}}) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    addFloor(world);
    BodyDesc wallDesc = box({0, 1, 2}, {2, 2, 0.5f});
    wallDesc.isTrigger = c.trigger;
    wallDesc.layer = c.otherLayer ? 4 : 0;
    const BodyId wall = world.createBody(wallDesc);
    const BodyId who = world.createBody(character({0, 0, 0}));
    if (c.ignored) world.ignoreCollision(who, wall);
    if (c.otherLayer) world.setLayerCollision(0, 4, false);
    const MoveResult result = walk(world, who, {0, 0, 0.1f}, 30);
    // The wall's face is at z = 1.5, so a blocked character stops at 1.5 - 0.5 - 0.02 = 0.98; a
    // free one covers 30 * 0.1 = 3.0.
    EXPECT_EQ(result.newPosition.z < 1.0f, c.blocked);
  }
}

TEST(MoveCharacter, PushesOutOfWhatMovedIntoIt) {
  PhysicsWorld world;
  addFloor(world);
  const BodyId who = world.createBody(character({0, 0, 0}));
  // A door swings into the character's capsule.
  world.createBody(box({0, 1, 0.6f}, {1, 1, 0.3f}));
  // A move of zero must still resolve the overlap. The door's face is at 0.6 - 0.3 = 0.3 and the
  // capsule reaches 0.5, so it has to back off by 0.2, or 0.22 with the skin.
  const MoveResult result = world.moveCharacter(who, {0, 0, 0}, kStepOffset, kSkin);
  EXPECT_LT(result.newPosition.z, -0.2f + 1e-3f);
  EXPECT_GT(result.newPosition.z, -0.3f);
}

TEST(MoveCharacter, RejectsBodiesThatAreNoCharacter) {
  PhysicsWorld world;
  // Kinematic like a character, but box() sets no mover; the next body has the mover but is
  // dynamic.
  const BodyId crate = world.createBody(box({0, 0, 0}, {1, 1, 1}, BodyKind::Kinematic));
  BodyDesc falling = character({0, 5, 0});
  falling.kind = BodyKind::Dynamic;
  const BodyId dynamic = world.createBody(falling);
  const BodyId who = world.createBody(character({5, 0, 0}));
  EXPECT_THROW(world.moveCharacter(crate, {0, 0, 1}, kStepOffset, kSkin), std::invalid_argument);
  EXPECT_THROW(world.moveCharacter(dynamic, {0, 0, 1}, kStepOffset, kSkin), std::invalid_argument);
  EXPECT_THROW(world.moveCharacter(who, {0, 0, 1}, -1, kSkin), std::invalid_argument);
  world.setEnabled(who, false);
  EXPECT_THROW(world.moveCharacter(who, {0, 0, 1}, kStepOffset, kSkin), std::invalid_argument);
}

}  // namespace
}  // namespace engine::test
