/*
 * Moves, seats and recentres a player and checks how closely the camera's smoothed position keeps
 * up. The state watched is lerpSpeedAmt: 0 means the camera follows without lag, and
 * camSmoothSpeed is its normal value. Tests of a disturbance first let it settle at the normal
 * value, so that a later change can only come from what they do.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/KitFixture.h"
#include "kit/WorldRecentre.h"

namespace kit::test {
namespace {

class Follow : public KitWorld {
 protected:
  void SetUp() override {
    floor();
    buildPlayer({0, 0, 0});
    seconds(1.5f);
  }
  // What a script's teleport does: move, then tell every component.
  void teleport(engine::Vec3 to) {
    player->transform().setPosition(to);
    // Setting the position alone does not count as a forced move; it is this call that lifts the
    // smoothing.
    for (auto& c : player->components()) c->teleported();
  }
};

TEST_F(Follow, AForcedMoveIsFollowedWithoutSmoothingForThreeQuartersOfASecond) {
  ASSERT_FLOAT_EQ(cam->lerpSpeedAmt, cam->camSmoothSpeed);
  teleport({2, 0, 0});
  EXPECT_FLOAT_EQ(cam->movingTime, now()) << "the kit notes the forced move";
  frames(1);
  EXPECT_EQ(cam->lerpSpeedAmt, 0);
  EXPECT_NEAR(cam->tempLerpPos.x, 2, 1e-3f);
  seconds(0.5f);
  // A plain move without teleported(), about 0.52 s after the forced one, is followed at once only
  // because the window is still open.
  player->transform().setPosition({4, 0, 0});
  frames(1);
  EXPECT_NEAR(cam->tempLerpPos.x, 4, 1e-3f) << "still inside the 0.75 s";
  seconds(1.5f);
  ASSERT_FLOAT_EQ(cam->lerpSpeedAmt, cam->camSmoothSpeed);
  player->transform().setPosition({6, 0, 0});
  frames(1);
  // Without smoothing this would read 6; below 5.5 at least a quarter of the 2 unit move is still
  // to come.
  EXPECT_LT(cam->tempLerpPos.x, 5.5f) << "smoothed again";
}

struct SeatCase {
  const char* name;
  bool rootDetach;
  bool parented;
  bool mainObjIsParent;
  float goal;
};

class Seats : public Follow, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(Seats, AwayFromItsNormalPlaceTheSmoothingDriftsToAHundredth) {
  const SeatCase c = GetParam();
  engine::Object& cart = scene.createObject("Cart");
  kitPlayer->rootDetach = c.rootDetach;
  if (c.mainObjIsParent) body->mainObj = &cart;
  if (c.parented) player->setParent(&cart);
  frames(2);
  // Two frames at 1 per second take 0.033 off 0.075, leaving about 0.042, still short of the 0.01
  // goal.
  const float drift = 2 * kFrame;
  if (c.goal < cam->camSmoothSpeed) {
    EXPECT_NEAR(cam->lerpSpeedAmt, cam->camSmoothSpeed - drift, 1e-4f) << "at 1 per second";
  }
  seconds(0.2f);
  EXPECT_FLOAT_EQ(cam->lerpSpeedAmt, c.goal);
}

INSTANTIATE_TEST_SUITE_P(Cases, Seats,
                         ::testing::Values(SeatCase{"RootAtTheRoot", true, false, false, 0.075f},
                                           SeatCase{"RootUnderACart", true, true, false, 0.01f},
                                           SeatCase{"CartUnderItsCart", false, true, true, 0.075f},
                                           SeatCase{"CartAtTheRoot", false, false, true, 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Follow, InFirstPersonTheEyeSitsAtTheStanceHeight) {
  const engine::Vec3 feet = player->transform().position();
  const engine::Vec3 eye = camera->transform().position() - feet;
  EXPECT_NEAR(eye.x, 0, 0.01f);
  EXPECT_NEAR(eye.y, body->standEyeHeight, 0.01f);
  press("Crouch");
  seconds(1);
  EXPECT_NEAR(camera->transform().position().y - feet.y, body->crouchEyeHeight, 0.01f);
}

// Not built on Follow, whose set-up would already place a player at the origin.
class Recentre : public KitWorld {};

TEST_F(Recentre, FarFromTheOriginTheWorldShiftsBackAndTheViewJumpsWithIt) {
  box("Far Floor", {1200, -0.5f, 0}, {20, 1, 20});
  engine::Object& post = box("Post", {1203, 1, 0}, {0.2f, 2, 0.2f});
  buildPlayer({1200, 0, 0});
  auto& recentre = player->addComponent<WorldRecentre>();
  // Above the player's 1200, so nothing shifts while the smoothing settles; lowering it to 1000
  // then sets off the shift in a known frame.
  recentre.threshold = 5000;
  seconds(1.5f);
  ASSERT_FLOAT_EQ(cam->lerpSpeedAmt, cam->camSmoothSpeed);
  recentre.threshold = 1000;
  frames(1);
  EXPECT_FLOAT_EQ(recentre.worldRecenterTime, now());
  EXPECT_NEAR(player->transform().position().x, 0, 1e-3f);
  EXPECT_NEAR(post.transform().position().x, 3, 1e-3f) << "the world moves with the player";
  EXPECT_LT(glm::length(cam->tempLerpPos - player->transform().position()), 1e-4f) << "no smoothing across the shift";
  const float shifted = now();
  seconds(1);
  EXPECT_NEAR(player->transform().position().y, 0.02f, 0.01f) << "still on its floor";
  // After the shift the player stands near 0, inside the threshold, so the time must not be
  // written again.
  EXPECT_FLOAT_EQ(recentre.worldRecenterTime, shifted) << "once";
}

}  // namespace
}  // namespace kit::test
