/*
 * Turns an object for a counted number of frames and compares its pose with one built from Euler
 * angles. The comparison uses the single angle between two rotations, so one tolerance covers
 * every axis.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/Run.h"
#include "game/GameTypes.h"
#include "game/behaviours/Rotate.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Angle between two rotations in degrees.
float apart(engine::Quat a, engine::Quat b) {
  // q and -q are the same rotation, hence abs; the cap at 1 keeps rounding from giving acos a NaN.
  float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(d));
}

class RotateTest : public ::testing::Test {
 protected:
  RotateTest() {
    game::registerGameTypes(w.types);
    w.log.setEcho(false);
  }
  engine::Object& spinner(engine::Vec3 euler) {
    auto& o = w.scene->createObject("Spinner");
    o.transform().setEulerAngles(euler);
    o.addComponent<game::Rotate>();
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.scene->frame(kFrame);
  }
  engine::Run w{PH_TEST_DATA, ""};
};

TEST_F(RotateTest, TurnsAboutWorldUpKeepingItsTilt) {
  auto& o = spinner({30, 10, 20});
  frames(60);
  // Sixty frames are 1 s, in which the heading goes from 10 to 110 degrees.
  EXPECT_LT(apart(o.transform().rotation(), engine::fromEuler(30, 110, 20)), 0.1f);
  float tilt = glm::degrees(std::acos(glm::dot(o.transform().up(), engine::kUp)));
  float startTilt = glm::degrees(std::acos(glm::dot(engine::fromEuler(30, 10, 20) * engine::kUp, engine::kUp)));
  EXPECT_NEAR(tilt, startTilt, 0.1f);
}

TEST_F(RotateTest, StandsStillAtTimeScaleZero) {
  w.scene->clock().setTimeScale(0);
  auto& o = spinner({15, 40, 0});
  frames(30);
  EXPECT_LT(apart(o.transform().rotation(), engine::fromEuler(15, 40, 0)), 0.01f);
  w.scene->clock().setTimeScale(1);
  frames(30);
  // Only the second 30 frames count: 40 + 100 * 0.5 = 90 degrees.
  EXPECT_LT(apart(o.transform().rotation(), engine::fromEuler(15, 90, 0)), 0.1f);
}

}  // namespace
