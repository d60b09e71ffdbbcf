#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kit/KitFixture.h"

namespace kit::test {
namespace {

// The player at the origin looking along +z with no sideways offset, so
// the collision cast starts at (0, 2, 0) and runs straight back along -z.
class Distance : public KitWorld {
 protected:
  void SetUp() override {
    floor();
    buildPlayer({0, 0, 0});
    cam->offset = {0, 1.6f};
    frames(2);
  }
  // A slab across the cast whose near face is `hit` + the sphere's radius
  // behind the origin, so the sphere meets it after `hit` units.
  engine::Object& slab(const std::string& name, float hit, float width = 4) {
    const float face = -(hit + 0.3f);
    return box(name, {0, 2, face - 0.2f}, {width, 4, 0.4f});
  }
};

TEST_F(Distance, AWallPullsTheCameraInAtOnceAndItEasesBackWhenTheWallIsGone) {
  engine::Object& wall = slab("Wall", 3);
  press("Toggle Camera");
  frames(1);
  EXPECT_NEAR(cam->targetPos2.y, player->transform().position().y + 2.0f, 1e-3f);
  EXPECT_NEAR(cam->targetDistance, 3 - 6.5f - 0.5f, 0.01f);
  EXPECT_LE(cam->currentDistance, cam->targetDistance + 0.5f + 1e-5f) << "never more than 0.5 behind";
  EXPECT_NEAR(cam->currentDistance, -3.5f, 0.01f);
  float last = cam->currentDistance;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    EXPECT_LE(cam->currentDistance, last + 1e-6f);
    last = cam->currentDistance;
  }
  EXPECT_NEAR(cam->currentDistance, -4, 0.01f);

  wall.setActive(false);
  seconds(0.15f);
  // Critically damped with 0.15 s: after 0.15 s about 41% of the way remains.
  EXPECT_GT(cam->currentDistance, -2.0f);
  EXPECT_LT(cam->currentDistance, -1.3f);
  seconds(1.5f);
  EXPECT_NEAR(cam->currentDistance, 0, 0.01f);
  EXPECT_LE(cam->currentDistance, 0);
}

// With the wall right behind the player the correction is larger than the
// distance while the view pulls back; the camera waits at the orbit's centre
// and never goes ahead of the player.
TEST_F(Distance, AWallRightBehindKeepsTheCameraAtTheOrbitsCentreNotAheadOfThePlayer) {
  slab("Wall", 0.2f);
  press("Toggle Camera");
  float nearest = 1;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    nearest = std::min(nearest, cam->currentDistance + cam->smoothedDistance);
    EXPECT_LE(cam->transform().position().z, 1e-4f) << "frame " << i;
  }
  EXPECT_LT(nearest, 0) << "the correction did outrun the distance";
}

struct CrateCase {
  const char* tag;
  float target;
};

class Crates : public Distance, public ::testing::WithParamInterface<CrateCase> {};

TEST_P(Crates, OnlyUntaggedThingsBlockTheView) {
  slab("Wall", 3);
  slab("Crate", 1, 1).setTag(GetParam().tag);
  toThirdPerson();
  seconds(1);
  EXPECT_NEAR(cam->targetDistance, GetParam().target, 0.01f);
  EXPECT_NEAR(cam->currentDistance, GetParam().target, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Tags, Crates,
                         ::testing::Values(CrateCase{"Usable", 0}, CrateCase{"NoHitMark", 0},
                                           CrateCase{"Untagged", 1 - 6.5f - 0.5f}));

struct AimCase {
  float meleeSwingDelay;
  float aimed;
};

class Aiming : public Distance, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aiming, AimingAReadyPropPullsInToTheNearestZoomAndGivesTheDistanceBack) {
  weapon->meleeSwingDelay = GetParam().meleeSwingDelay;
  toThirdPerson();
  seconds(1);
  inventory->selectWeapon(0);
  hold("Zoom");
  seconds(0.2f);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f) << "not ready yet";
  seconds(0.3f);
  EXPECT_FLOAT_EQ(cam->zoomDistance, GetParam().aimed);
  seconds(1);
  EXPECT_NEAR(cam->smoothedDistance, GetParam().aimed, 0.01f);
  hold("Zoom", false);
  frames(1);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);
}

INSTANTIATE_TEST_SUITE_P(Props, Aiming, ::testing::Values(AimCase{0, 1.45f}, AimCase{0.3f, 6.5f}));

TEST_F(Distance, TheZoomAxisMovesTheDistanceWhileTheToggleIsHeld) {
  toThirdPerson();
  seconds(1);
  axis("Mouse Scroll Wheel", 0.1f);
  frames(10);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f) << "only while orbiting";
  axis("Mouse Scroll Wheel", 0);
  hold("Toggle Camera");
  seconds(0.25f);
  ASSERT_TRUE(cam->rotating);
  axis("Mouse Scroll Wheel", 0.1f);
  const float before = cam->zoomDistance;
  frames(10);
  EXPECT_NEAR(cam->zoomDistance, before - 5, 1e-4f);
  frames(10);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 1.45f) << "never nearer than minZoom";
  axis("Mouse Scroll Wheel", -1);
  frames(3);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 10.0f) << "never farther than maxZoom";
}

struct ClampCase {
  float angle, min, max, expected;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(Clamp, ReducesModuloThreeSixtyKeepingTheSignThenClamps) {
  const ClampCase c = GetParam();
  EXPECT_FLOAT_EQ(game::CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Angles, Clamp,
                         ::testing::Values(ClampCase{350, -25, 85, 85}, ClampCase{-370, -25, 85, -10},
                                           ClampCase{725, -360, 360, 5}, ClampCase{-30, -25, 85, -25}));

}  // namespace
}  // namespace kit::test
