/*
 * Checks how the camera rolls, dips and resets its angles as the player strafes, leans, sprints,
 * lands or is under water. The tests build a floor and a player through the fixture, drive them by
 * inputs, fields and frame steps, and compare the camera's state with the tuning values held in
 * aim and body. Parameterised suites repeat one test body over gaits, time scales, view modes and
 * kinds of landing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/KitFixture.h"

namespace kit::test {
namespace {

class ViewMotion : public KitWorld {
 protected:
  void build(engine::Vec3 feet = {0, 0, 0}) {
    floor();
    buildPlayer(feet);
    frames(2);
  }
  // Signed roll of the camera against its pivot, degrees.
  float roll() const {
    // Angles past 180 wrap to negative ones, so 357 reads as -3 and can be compared with a signed
    // roll.
    const float z = camera->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(ViewMotion, TheViewLevelsOutFastInTheFirstSecondThenAtTheKitsSpeed) {
  build();
  EXPECT_FLOAT_EQ(cam->returnSpeedAmt, 32);
  seconds(1);
  EXPECT_FLOAT_EQ(cam->returnSpeedAmt, aim->rollReturnSpeed);
  cam->viewUnderwater = true;
  frames(1);
  EXPECT_FLOAT_EQ(cam->returnSpeedAmt, aim->rollReturnSpeedSwim);
}

struct RollCase {
  // Becomes the suffix of the test's name, so it must be unique and hold no spaces or punctuation.
  const char* name;
  bool sprint;
  float timeScale;
  bool underwater;
  // lookRollAmt as a factor of btLookRoll, lookRoll or swimLookRoll.
  float btFactor, lookFactor, swimFactor;
};

class LookRoll : public ViewMotion, public ::testing::WithParamInterface<RollCase> {};

TEST_P(LookRoll, TheLookRollDependsOnGaitTimeScaleAndWater) {
  const RollCase c = GetParam();
  build();
  if (c.sprint) {
    hold("Sprint");
    axis("Vertical", 1);
  }
  cam->viewUnderwater = c.underwater;
  scene.clock().setTimeScale(c.timeScale);
  frames(3);
  ASSERT_EQ(body->sprintActive, c.sprint);
  EXPECT_FLOAT_EQ(cam->rollAmt, c.sprint ? aim->sprintStrafeRoll : aim->walkStrafeRoll);
  // No row has more than one non-zero factor, so the sum picks a single setting: WalkHalfSpeed
  // expects -250 times btLookRoll.
  const float expected = c.btFactor * aim->btLookRoll + c.lookFactor * aim->lookRoll + c.swimFactor * aim->swimLookRoll;
  EXPECT_NEAR(cam->lookRollAmt, expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookRoll,
                         ::testing::Values(RollCase{"SprintFullSpeed", true, 1, false, 0, 0, 0},
                                           RollCase{"SprintHalfSpeed", true, 0.5f, false, -500, 0, 0},
                                           RollCase{"WalkHalfSpeed", false, 0.5f, false, -250, 0, 0},
                                           RollCase{"WalkFullSpeed", false, 1, false, 0, -100, 0},
                                           RollCase{"UnderWaterHalfSpeed", false, 0.5f, true, 0, 0, -100},
                                           RollCase{"UnderWaterFullSpeed", false, 1, true, 0, 0, -100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewMotion, StrafingAndLeaningRollTheViewAndLeaningMovesTheEye) {
  build();
  // Keeps the animated bob out of the roll measured below.
  pivot->get<CameraAnimation>().angleBob = engine::Vec3(0);
  seconds(1);
  axis("Horizontal", 1);
  seconds(2);
  EXPECT_NEAR(roll(), -aim->walkStrafeRoll, 0.05f) << "the strafe roll settles at walkStrafeRoll degrees";
  axis("Horizontal", 0);
  seconds(2);
  EXPECT_NEAR(roll(), 0, 0.05f);
  // Taken after the strafe, which may have moved the player, because the eye's offset is measured
  // from here.
  const engine::Vec3 feet = player->transform().position();
  hold("Lean Right");
  seconds(2);
  EXPECT_FLOAT_EQ(body->leanAmt, 1);
  EXPECT_NEAR(roll(), -3, 0.05f);
  const engine::Vec3 eye = camera->transform().position() - feet;
  EXPECT_NEAR(eye.x, body->leanDistance, 0.01f) << "the eye leans out along the player's right";
  EXPECT_NEAR(eye.y, body->standEyeHeight, 0.01f);
}

class AnglesReset : public ViewMotion, public ::testing::WithParamInterface<bool> {};

// The camera's controller state lasts one second and does not loop.
TEST_P(AnglesReset, TheCameraAnglesGoBackToZeroOnceTheAnimationHasPlayed) {
  build();
  if (GetParam()) toThirdPerson();
  // The values must survive at 0.5 s and be exactly zero at 1.1 s, just past the end of the state.
  cam->CameraAnglesAnim = {1, 2, 3};
  seconds(0.5f);
  EXPECT_EQ(cam->CameraAnglesAnim, engine::Vec3(1, 2, 3));
  seconds(0.6f);
  EXPECT_EQ(cam->CameraAnglesAnim, engine::Vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Modes, AnglesReset, ::testing::Values(false, true));

struct LandCase {
  bool aiming;
  bool forcedMove;
  // Against a view dip of -0.175, the gun dips by 0.3 of it normally (-0.0525) and by 0.1 when
  // aiming (-0.0175).
  float gunDip;
};

class Landing : public ViewMotion, public ::testing::WithParamInterface<LandCase> {};

// Dropped from 8 units, the player lands after about 0.9 s.
TEST_P(Landing, ALandingDipsTheViewAndTheHand) {
  const LandCase c = GetParam();
  build({0, 8, 0});
  if (c.aiming) hold("Zoom");
  bool fell = false;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // The flag stays set once reached, so the landing still counts if the distance is cleared on
    // touching down, and being grounded without a fall does not end the loop.
    fell = fell || body->fallingDistance >= 1.25f;
    if (fell && body->capsule().isGrounded()) break;
  }
  ASSERT_TRUE(fell && body->capsule().isGrounded());
  const float landed = now();
  ASSERT_GT(landed, 0.75f);
  EXPECT_FLOAT_EQ(cam->landStartTime, landed);
  // A movingTime equal to the landing time makes the forced-move case: gunDown still dips, but
  // jumpAmt has to stay 0.
  if (c.forcedMove) cam->movingTime = landed;
  float lowest = 0, lowestAt = 0, gunLowest = 0, handLowest = 0;
  const float handRest = hand->transform().localPosition().y;
  while (now() < landed + 0.34f) {
    frames(1);
    // The comma puts both assignments under the if, so lowestAt is the time of the deepest value.
    if (cam->landValue < lowest) lowest = cam->landValue, lowestAt = now() - landed;
    gunLowest = std::min(gunLowest, cam->gunDown);
    handLowest = std::min(handLowest, hand->transform().localPosition().y - handRest);
    EXPECT_FLOAT_EQ(aim->jumpAmt, c.forcedMove ? 0.0f : cam->gunDown);
  }
  EXPECT_NEAR(lowest, -0.175f, 0.02f);
  EXPECT_NEAR(lowestAt, 0.175f, 0.02f);
  // gunDip is negative, so the factor -0.12 gives a positive tolerance: 0.0063 for a dip of
  // -0.0525.
  EXPECT_NEAR(gunLowest, c.gunDip, c.gunDip * -0.12f);
  if (!c.forcedMove) {
    EXPECT_LT(handLowest, c.gunDip * 0.5f) << "the hand dips with it";
  }
  frames(2);
  EXPECT_EQ(cam->landValue, 0) << "exactly 0 once the dip is over";
  EXPECT_EQ(aim->jumpAmt, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Landing,
                         ::testing::Values(LandCase{false, false, -0.0525f}, LandCase{true, false, -0.0175f},
                                           LandCase{false, true, -0.0525f}));

TEST_F(ViewMotion, LongFramesLimitEachDipStep) {
  build();
  ASSERT_TRUE(cam->landState) << "the first grounded frame registers a landing";
  const float before = cam->landValue;
  frames(1, 0.2f);
  EXPECT_NEAR(std::abs(cam->landValue - before), 0.1f, 1e-5f) << "a step of at most 0.1 x landAmt";
}

TEST_F(ViewMotion, WhileTheClockStandsStillOnlyTheLandingDipRuns) {
  build();
  toThirdPerson();
  seconds(1);
  scene.clock().setTimeScale(0);
  const engine::Vec3 seen = camera->transform().position();
  const engine::Vec3 follow = cam->tempLerpPos;
  // Moving the player gives the camera something to follow; with the clock stopped, neither
  // position may change at all.
  player->transform().setPosition({3, 0, 3});
  frames(10);
  EXPECT_EQ(camera->transform().position(), seen);
  EXPECT_EQ(cam->tempLerpPos, follow);
  // The message is evaluated only on failure, so errors()[0] is not read from an empty list.
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors()[0];
}

}  // namespace
}  // namespace kit::test
