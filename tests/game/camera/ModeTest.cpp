/*
 * Works the camera's mode toggle, aiming and look axes frame by frame and checks the passage
 * between first and third person. thirdPersonActive says which mode is wanted, while tpState says
 * whether the third-person set-up is in force and can trail it by a frame. A tap in third person
 * raises tpSwitching, and thirdPersonActive falls only when the view has closed in. Input is set
 * before the frame that should see it, so the order of hold, press and frames matters throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/MeshRenderer.h"
#include "kit/KitFixture.h"
#include "kit/PlayerCharacter.h"

namespace kit::test {
namespace {

class Mode : public KitWorld {
 protected:
  void SetUp() override {
    floor();
    buildPlayer({0, 0, 0});
    frames(2);
  }
  // Holds the mode toggle for `s` seconds, then lets go for one frame.
  void holdToggle(float s) {
    hold("Toggle Camera");
    seconds(s);
    hold("Toggle Camera", false);
    // The release takes effect in this frame, so callers can read tpSwitching straight afterwards.
    frames(1);
  }
};

TEST_F(Mode, APressInFirstPersonSwitchesAtOnceAndItsReleaseDoesNothing) {
  press("Toggle Camera");
  frames(1);
  EXPECT_TRUE(cam->thirdPersonActive);
  EXPECT_TRUE(cam->tpState) << "set up in the same frame";
  EXPECT_FALSE(sway->enabled());
  EXPECT_TRUE(look->thirdPerson);
  seconds(1);
  EXPECT_TRUE(cam->thirdPersonActive);
  // The release of the press that opened third person must not count as a tap that closes it.
  EXPECT_FALSE(cam->tpSwitching);
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors()[0];
}

struct HoldCase {
  float seconds;
  bool orbitsWhileHeld;
  bool returns;
};

class Holds : public Mode, public ::testing::WithParamInterface<HoldCase> {};

// At 60 frames per second a tap is a release within 0.5 s of the press.
TEST_P(Holds, AHoldInThirdPersonOrbitsAfterAFifthAndATapReturns) {
  toThirdPerson();
  seconds(1);
  hold("Toggle Camera");
  seconds(GetParam().seconds);
  EXPECT_EQ(cam->rotating, GetParam().orbitsWhileHeld);
  hold("Toggle Camera", false);
  frames(1);
  EXPECT_FALSE(cam->rotating) << "orbit ends with the hold";
  EXPECT_EQ(cam->tpSwitching, GetParam().returns);
  // The return eases the distance in before the mode changes, so the final mode is read only after
  // it has had time to finish.
  seconds(2);
  EXPECT_EQ(cam->thirdPersonActive, !GetParam().returns);
}

// The two limits are independent: 0.3 s is past the fifth of a second that starts an orbit, yet
// within the half second that counts as a tap, so it both orbits and returns.
INSTANTIATE_TEST_SUITE_P(Lengths, Holds,
                         ::testing::Values(HoldCase{0.05f, false, true}, HoldCase{0.3f, true, true},
                                           HoldCase{0.6f, true, false}));

TEST_F(Mode, ATapReturnsToFirstPersonOnlyWhenAllowed) {
  toThirdPerson();
  seconds(1);
  cam->allowFirstPerson = false;
  holdToggle(0.05f);
  EXPECT_FALSE(cam->tpSwitching);
  seconds(1);
  EXPECT_TRUE(cam->thirdPersonActive);
  cam->allowFirstPerson = true;
  holdToggle(0.05f);
  EXPECT_TRUE(cam->tpSwitching);
}

TEST_F(Mode, AHoldWhileAimingDoesNotOrbit) {
  toThirdPerson();
  seconds(1);
  hold("Zoom");
  hold("Toggle Camera");
  // 0.4 s would be long enough to orbit, so only the aiming can be what prevents it.
  seconds(0.4f);
  EXPECT_TRUE(kitPlayer->zoomed);
  EXPECT_FALSE(cam->rotating);
}

TEST_F(Mode, WithoutThirdPersonTheToggleIsIgnoredButTheScopeHandOverRuns) {
  cam->allowThirdPerson = false;
  press("Toggle Camera");
  frames(2);
  EXPECT_FALSE(cam->thirdPersonActive);

  // Third person asked for from elsewhere, then a scoped prop is aimed.
  weapon->fpZoomForTp = true;
  // Setting the flag directly bypasses the toggle; allowThirdPerson = false does not stop the
  // set-up that follows.
  cam->thirdPersonActive = true;
  seconds(1);
  ASSERT_TRUE(cam->tpState);
  hold("Zoom");
  frames(1);
  EXPECT_FALSE(cam->thirdPersonActive);
  // tpScopeState records that aiming took third person away, and letting go of the aim brings it
  // back.
  EXPECT_TRUE(cam->tpScopeState);
  frames(1);
  EXPECT_FALSE(cam->tpState) << "the first-person hand-back ran";
  hold("Zoom", false);
  frames(1);
  EXPECT_TRUE(cam->thirdPersonActive);
  EXPECT_FALSE(cam->tpScopeState);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f) << "a new set-up";
}

TEST_F(Mode, TheScopeWaitsUntilThePropIsReady) {
  weapon->fpZoomForTp = true;
  toThirdPerson();
  seconds(1);
  inventory->selectWeapon(0);
  hold("Zoom");
  seconds(0.3f);
  EXPECT_TRUE(cam->thirdPersonActive) << "readyTimeAmt 0.4 has not passed";
  // Together 0.3 + 0.2 = 0.5 s of aiming, past the 0.4 s that the prop needs.
  seconds(0.2f);
  EXPECT_FALSE(cam->thirdPersonActive);
}

struct FirstFrameCase {
  bool sprinting;
  float start;
};

class FirstFrame : public Mode, public ::testing::WithParamInterface<FirstFrameCase> {};

TEST_P(FirstFrame, TheFirstThirdPersonFrameStartsCloseAndAimsAtSixAndAHalf) {
  if (GetParam().sprinting) {
    hold("Sprint");
    axis("Vertical", 1);
    frames(3);
    ASSERT_TRUE(body->sprintActive);
  }
  press("Toggle Camera");
  frames(1);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);
  EXPECT_FLOAT_EQ(cam->currentDistance, 0.0f);
  // The set-up's start value has already moved once towards the zoom distance.
  const float dt = scene.clock().smoothDeltaTime();
  // The easing uses the smoothed frame time, so the test reads the same one. With 1/60 s the step
  // covers 9 / 60 = 0.15 of the way: from 0.45 to about 1.36, or from 0.3 to 1.23 when sprinting.
  EXPECT_NEAR(cam->smoothedDistance, GetParam().start + (6.5f - GetParam().start) * 9 * dt, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Gaits, FirstFrame,
                         ::testing::Values(FirstFrameCase{false, 0.45f}, FirstFrameCase{true, 0.3f}));

// A body hidden by the main camera's culling mask stays on for other
// cameras: only that camera's mask changes with the mode.
TEST_F(Mode, ABodyHiddenByCullingLeavesItsRenderersOn) {
  engine::Object& model = scene.createObject("Model", player);
  model.setLayer(8);
  model.addComponent<PlayerCharacter>().hideByCulling = true;
  auto& renderer = model.addComponent<engine::MeshRenderer>();
  const engine::Camera& main = cam->object().get<engine::Camera>();
  frames(1);
  EXPECT_FALSE(main.showsLayer(8)) << "no body in first person";
  // Only the body's layer may leave the mask; the rest of the scene stays in view.
  EXPECT_TRUE(main.showsLayer(0));
  toThirdPerson();
  EXPECT_TRUE(main.showsLayer(8));
  EXPECT_TRUE(renderer.enabled());
}

// A press on the very frame the return ends starts third person afresh:
// the view stands back at its distance, and aiming and letting go after it
// leave every number finite.
TEST_F(Mode, APressOnTheFrameTheReturnEndsStartsThirdPersonAfresh) {
  toThirdPerson();
  seconds(1);
  holdToggle(0.05f);
  ASSERT_TRUE(cam->tpSwitching);
  bool pressed = false;
  for (int i = 0; i < 120 && cam->thirdPersonActive; ++i) {
    // This frame's step of the distance decides whether the return ends in it.
    float next = engine::lerp(cam->smoothedDistance, cam->zoomDistance, 9 * kFrame);
    // The press must be queued before the frame runs, so the test works out in advance whether
    // this step, 0.15 of the remaining way, ends the return. The assertions after the loop confirm
    // that the forecast hit the right frame.
    if (next < cam->tpModeSwitchZoomDist + 0.2f) {
      press("Toggle Camera");
      pressed = true;
    }
    frames(1);
  }
  ASSERT_TRUE(pressed);
  ASSERT_FALSE(cam->thirdPersonActive) << "the return ended on the press's frame";
  frames(2);
  EXPECT_TRUE(cam->thirdPersonActive);
  // A finished return leaves zoomDistance at 0, so a value above minZoom shows that the set-up ran
  // again.
  EXPECT_GT(cam->zoomDistance, cam->minZoom);
  hold("Zoom");
  seconds(1);
  hold("Zoom", false);
  // Each eased distance builds on the last, so a NaN or infinity from the aiming would persist and
  // show in the checks below.
  seconds(10);
  EXPECT_GT(cam->smoothedDistance, cam->minZoom);
  for (float v : {camera->transform().position().x, pivot->transform().position().y, cam->direction.z})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors()[0];
}

TEST_F(Mode, TheReturnHandsTheViewBackToTheLook) {
  engine::Object& model = scene.createObject("Model", player);
  auto& character = model.addComponent<PlayerCharacter>();
  auto& renderer = model.addComponent<engine::MeshRenderer>();
  frames(1);
  // The camera finds the body by itself, though it was added after the player was built.
  EXPECT_EQ(cam->PlayerCharacterComponent.get(), &character);
  EXPECT_EQ(cam->PlayerCharacterObj.get(), &model);
  EXPECT_FALSE(renderer.enabled()) << "no body in first person";

  toThirdPerson();
  EXPECT_TRUE(renderer.enabled());
  // Turning the view first gives the hand-back angles to carry over; with both near zero a missing
  // copy could go unnoticed.
  axis("Look X", 1);
  axis("Look Y", -1);
  seconds(0.5f);
  axis("Look X", 0);
  axis("Look Y", 0);
  // Leftover recoil that the hand-back has to clear, or it would be added to the angles passed
  // over.
  look->recoilX = 2;
  holdToggle(0.05f);
  ASSERT_TRUE(cam->tpSwitching);
  float ended = -1;
  // Single frames pin down the one in which the return ends, as tpswitchTime must equal its time;
  // 120 frames cap the wait at 2 s.
  for (int i = 0; i < 120 && ended < 0; ++i) {
    frames(1);
    if (!cam->thirdPersonActive) ended = now();
  }
  ASSERT_GT(ended, 0) << "the return ends";
  EXPECT_FLOAT_EQ(character.tpswitchTime, ended);
  EXPECT_EQ(cam->smoothedDistance, 0);
  EXPECT_EQ(cam->zoomDistance, 0);
  // The look and sway get the view back one frame after thirdPersonActive falls.
  frames(1);
  EXPECT_FALSE(cam->tpState);
  EXPECT_TRUE(look->enabled());
  EXPECT_FALSE(look->thirdPerson);
  EXPECT_TRUE(sway->enabled());
  EXPECT_NEAR(look->rotationX, cam->horizontal, 1e-4f);
  EXPECT_NEAR(look->rotationY, cam->vertical, 1e-4f);
  EXPECT_EQ(look->recoilX, 0);
  // The look takes vertical as it is, but the pivot's pitch takes it negated.
  const engine::Quat expected = engine::fromEuler(-cam->vertical, cam->horizontal, 0);
  EXPECT_LT(engine::angleBetween(pivot->transform().rotation(), expected), 0.1f);
  seconds(0.5f);
  EXPECT_FALSE(renderer.enabled()) << "the body hides after the return";
}

TEST_F(Mode, StandingStillTheCameraOrbitsAndTheFirstStepTurnsThePivot) {
  toThirdPerson();
  seconds(1);
  // One baseline serves both checks: the pivot must stay on it while the camera leaves it.
  const engine::Quat pivotBefore = pivot->transform().rotation();
  axis("Look X", 1);
  seconds(0.5f);
  axis("Look X", 0);
  seconds(0.5f);
  EXPECT_FALSE(cam->angleState);
  EXPECT_TRUE(cam->idleRotating);
  EXPECT_TRUE(look->tpIdleCamRotate);
  EXPECT_LT(engine::angleBetween(pivot->transform().rotation(), pivotBefore), 1e-3f) << "the pivot keeps its heading";
  EXPECT_GT(engine::angleBetween(camera->transform().rotation(), pivotBefore), 60.0f) << "the camera orbits";

  axis("Vertical", 1);
  frames(1);
  EXPECT_TRUE(cam->angleState);
  EXPECT_FALSE(look->tpIdleCamRotate);
  // The pivot takes over the camera's whole heading within a single frame, so the first step
  // already goes where the view points.
  EXPECT_LT(engine::angleBetween(pivot->transform().rotation(), cam->camRotation), 1e-3f);
  EXPECT_LT(engine::angleBetween(camera->transform().rotation(), cam->camRotation), 1e-3f)
      << "the camera rides on the pivot";
}

}  // namespace
}  // namespace kit::test
