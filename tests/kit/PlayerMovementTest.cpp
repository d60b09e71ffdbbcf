/*
 * Walks, jumps, crouches and looks around with the real player rig in a small walled room, driven
 * through input axes and buttons as a game would be. A test lays out its boxes first, then calls
 * buildPlayer, sets an axis or presses a button, and runs frames before it measures. An axis keeps
 * its value until it is set again, so tests put it back to 0 when a movement must end. Positions
 * are those of the feet, which rest about 0.02 above the ground because of the capsule's skin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/KitFixture.h"

namespace kit::test {
namespace {

// Writes down trigger events in the order they arrive, with the name of the other object.
class Recorder : public engine::Component {
 public:
  std::vector<std::string> heard;
  void onTriggerEnter(engine::Collider& other) override { heard.push_back("enter " + other.object().name()); }
  void onTriggerExit(engine::Collider& other) override { heard.push_back("exit " + other.object().name()); }
};

// The fixture room: a floor, four walls whose inner faces stand 5.75 from
// the centre, and a 0.3 step from z = 2 to the north wall.
class Room : public KitWorld {
 protected:
  // The walls are centred at 6 and 0.5 thick, so their inner faces are at 6 - 0.25 = 5.75.
  void walls() {
    floor();
    box("North", {0, 1.5f, 6}, {12, 3, 0.5f});
    box("South", {0, 1.5f, -6}, {12, 3, 0.5f});
    box("East", {6, 1.5f, 0}, {0.5f, 3, 12});
    box("West", {-6, 1.5f, 0}, {0.5f, 3, 12});
  }
  engine::Vec3 feet() const { return player->transform().position(); }
  // Where the capsule stops against a face: its radius and skin away.
  static constexpr float kStop = 5.75f - 0.4f - 0.02f;
};

// Half a second at speed 4 covers 2 units, from z = -3 to -1. Three more seconds would cover 12,
// far more than the way left, so the body ends pressed against the wall on top of the step.
TEST_F(Room, WalksWithTheJoystickClimbsTheStepAndStopsAtTheWall) {
  walls();
  box("Step", {0, 0.15f, 4}, {4, 0.3f, 4});
  buildPlayer({0, 0, -3});
  frames(2);
  EXPECT_EQ(player->tag(), "Player");
  axis("Vertical", 1);
  seconds(0.5f);
  EXPECT_TRUE(body->moving);
  EXPECT_NEAR(feet().z, -1.0f, 0.15f) << "walk speed 4 along the camera's heading";
  EXPECT_NEAR(feet().x, 0.0f, 1e-3f);
  seconds(3);
  EXPECT_NEAR(feet().y, 0.3f + 0.02f, 0.02f) << "up the 0.3 step";
  EXPECT_NEAR(feet().z, kStop, 0.02f) << "the north wall stops it";
  EXPECT_TRUE(body->capsule().isGrounded());
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors()[0];
}

struct StepCase {
  float height;
  bool climbs;
};

class Steps : public Room, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, OnlyStepsUpToTheStepOffsetAreClimbed) {
  floor();
  const float h = GetParam().height;
  // Centred at half its height so that it stands on the floor with its top at h. Its front face is
  // at z = 2.
  box("Step", {0, h / 2, 4}, {4, h, 4});
  buildPlayer({0, 0, 0});
  axis("Vertical", 1);
  seconds(1.5f);
  if (GetParam().climbs) {
    EXPECT_NEAR(feet().y, h + 0.02f, 0.02f);
    EXPECT_GT(feet().z, 2.5f);
  } else {
    EXPECT_NEAR(feet().y, 0.02f, 0.02f);
    // Stopped by the step's face: radius 0.4 plus skin 0.02 before z = 2, which is 1.58.
    EXPECT_NEAR(feet().z, 2 - 0.42f, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps, ::testing::Values(StepCase{0.3f, true}, StepCase{0.5f, false}));

TEST_F(Room, SlidesAlongAWallItWalksInto) {
  walls();
  // Starts 1.33 short of where the east wall stops it, so most of the 1.5 s is spent sliding.
  buildPlayer({4, 0, -3});
  axis("Horizontal", 1);
  axis("Vertical", 1);
  seconds(1.5f);
  EXPECT_NEAR(feet().x, kStop, 0.02f);
  EXPECT_GT(feet().z, -3 + 2.0f) << "the part along the wall is kept";
}

TEST_F(Room, FallingOffALedgeGrowsTheFallingDistanceUntilTheFloor) {
  walls();
  box("Ledge", {-4, 1, 0}, {3.9f, 2, 4});  // top at 2, edge at x = -2.05
  buildPlayer({-4, 2, 0});
  frames(5);
  EXPECT_NEAR(feet().y, 2.02f, 0.02f);
  EXPECT_EQ(body->fallingDistance, 0);
  look->rotationX = 90;  // face +x
  axis("Vertical", 1);
  float last = 0, most = 0;
  bool grew = true;
  // Ends once the body has fallen and stands again, or after 120 frames, which is 2 s, so a body
  // that never lands cannot hang the test.
  for (int i = 0; i < 120 && !(most > 0 && body->capsule().isGrounded()); ++i) {
    frames(1);
    // The drop back to 0 on landing is no shrinking, so just distances above 0 are compared with
    // the frame before.
    if (body->fallingDistance > 0 && body->fallingDistance < last) grew = false;
    last = body->fallingDistance;
    most = std::max(most, last);
  }
  EXPECT_TRUE(grew) << "the distance only grows on the way down";
  // The last frame in the air is one frame's fall above the floor.
  EXPECT_GT(most, 1.8f);
  // The ledge is 2 high, so a larger distance would mean the fall was measured from above the
  // edge.
  EXPECT_LE(most, 2.0f);
  EXPECT_NEAR(feet().y, 0.02f, 0.02f);
  EXPECT_EQ(body->fallingDistance, 0) << "back to 0 on the ground";
  EXPECT_FALSE(body->jumping);
}

TEST_F(Room, AJumpRisesAndEndsOnTheGround) {
  walls();
  buildPlayer({0, 0, 0});
  frames(5);
  press("Jump");
  // The jump state is checked two frames after the press, once the input has reached the body.
  frames(2);
  EXPECT_TRUE(body->jumping);
  seconds(0.2f);
  EXPECT_GT(feet().y, 0.5f);
  seconds(1);
  EXPECT_FALSE(body->jumping);
  EXPECT_NEAR(feet().y, 0.02f, 0.02f);
}

// The table covers z from 2 to 4. Crouch toggles: the second press is refused under the table, and
// the third, made after walking back out, stands the body up.
TEST_F(Room, CrouchingLowersTheBodyAndStaysDownUnderALowCeiling) {
  walls();
  box("Table", {0, 1.5f, 3}, {4, 0.2f, 2});  // underside at 1.4
  buildPlayer({0, 0, 0});
  frames(2);
  press("Crouch");
  frames(2);
  EXPECT_TRUE(body->crouched);
  EXPECT_EQ(body->midPos, body->crouchEyeHeight);
  EXPECT_EQ(body->capsule().height, body->crouchHeight);
  axis("Vertical", 1);
  seconds(1.5f);
  EXPECT_GT(feet().z, 2.5f) << "under the table";
  axis("Vertical", 0);
  press("Crouch");
  frames(2);
  EXPECT_TRUE(body->crouched) << "no room to stand";
  axis("Vertical", -1);
  seconds(1.5f);
  press("Crouch");
  frames(2);
  EXPECT_FALSE(body->crouched);
  EXPECT_EQ(body->midPos, body->standEyeHeight);
}

TEST_F(Room, ThePlayerEntersTriggerVolumes) {
  walls();
  engine::Object& zone = box("Zone", {0, 1, 2}, {2, 2, 1});
  zone.get<engine::BoxCollider>().isTrigger = true;
  // The reference points into the component held by the zone, so it shows events that arrive
  // later.
  auto& heard = zone.addComponent<Recorder>().heard;
  buildPlayer({0, 0, -2});
  axis("Vertical", 1);
  seconds(1);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], "enter Player");
}

// The mouse turns by the distance it moves, however it is spread over the
// frames; the look-speed setting scales the mouse and the stick alike.
TEST_F(Room, TheMouseTurnsByDistanceAndTheSettingScalesEveryLook) {
  walls();
  buildPlayer({0, 0, 0});
  // At setting 1, 1,000 px turn 250 degrees, a quarter of a degree per pixel, and the stick turns
  // 90 degrees in 0.6 s, or 150 a second.
  struct Case {
    float scale;
    int frames;  // the 1,000 px drag spread over these frames
    float mouseTurn, stickTurn;
  };
  for (const Case& c : {Case{1, 4, 250, 90}, Case{1, 40, 250, 90}, Case{2, 10, 500, 180}, Case{0.5f, 10, 125, 45}}) {
    SCOPED_TRACE(testing::Message() << "setting " << c.scale << " over " << c.frames << " frames");
    look->sensitivityScale = c.scale;
    float from = look->rotationX;
    for (int i = 0; i < c.frames; ++i) {
      // Over 4 frames this is 250 px a frame, over 40 frames 25; the sum is 1,000 either way.
      axis("Mouse Look X", 1000.0f / float(c.frames));
      frames(1);
    }
    axis("Mouse Look X", 0);
    frames(1);
    // Turns of up to 500 degrees are measured as a plain difference, so this relies on rotationX
    // running on past 360 without wrapping.
    EXPECT_NEAR(look->rotationX - from, c.mouseTurn, 0.01f);
    from = look->rotationX;
    axis("Look X", 1);
    seconds(0.6f);
    axis("Look X", 0);
    frames(1);
    // The tolerance is below one frame of stick turning, 2.5 degrees at setting 1, so a frame too
    // many or too few is noticed.
    EXPECT_NEAR(look->rotationX - from, c.stickTurn, 1.5f * c.scale);
  }
}

TEST_F(Room, TheLookTurnsTheViewAndTheWayTheJoystickWalks) {
  walls();
  buildPlayer({0, 0, 0});
  axis("Look X", 1);
  seconds(0.6f);
  axis("Look X", 0);
  EXPECT_NEAR(look->rotationX, 90, 1.5f);
  // The turn reaches the pivot's transform when a frame runs, so one passes before the two are
  // compared.
  frames(1);
  EXPECT_NEAR(pivot->transform().eulerAngles().y, look->rotationX, 0.01f);
  axis("Look Y", 1);
  seconds(0.3f);
  axis("Look Y", 0);
  EXPECT_NEAR(look->rotationY, 30, 1.5f);
  const engine::Vec3 start = feet();
  axis("Vertical", 1);
  seconds(0.5f);
  const engine::Vec3 moved = feet() - start;
  // Two units are walked in 0.5 s. With the view pitched by 30 degrees, an unflattened heading
  // would give 2 x cos 30 = 1.73 and miss the 1.8.
  EXPECT_GT(moved.x, 1.8f) << "forward is where the view looks, flattened";
  EXPECT_NEAR(moved.z, 0, 0.1f);
}

TEST_F(Room, TheHandTakesTheNextPropInTurn) {
  walls();
  buildPlayer({0, 0, 0});
  engine::Object& second = scene.createObject("Hammer", hand);
  auto& hammer = second.addComponent<CurrentWeapon>();
  // Lets the inventory start; it takes the first prop in hand and switches the other one off.
  frames(2);
  EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), weapon);
  EXPECT_FALSE(second.activeSelf());
  seconds(0.5f);
  inventory->NextWeapon();
  EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), &hammer);
  EXPECT_TRUE(second.activeSelf());
  EXPECT_FALSE(prop->activeSelf());
  EXPECT_FLOAT_EQ(inventory->switchTime, now());
  // With two props, the second step wraps round to the first.
  inventory->NextWeapon();
  EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), weapon);
}

// The player stands 1.25 from the south wall, too close for a full camera distance behind it. The
// view rests for 60 frames, turns for 60, and then keeps turning while the player walks sideways.
TEST_F(Room, TheThirdPersonCameraNeverEndsInsideAWall) {
  walls();
  buildPlayer({0, 0, -4.5f});
  frames(2);
  toThirdPerson();
  // Standing with the south wall behind, then turning the view away and
  // walking along the wall.
  float nearest = 0;
  auto inside = [&](engine::Vec3 p) { return p.z < -5.75f || p.z > 5.75f || p.x < -5.75f || p.x > 5.75f; };
  for (int i = 0; i < 180; ++i) {
    if (i == 60) axis("Look X", 0.5f);
    if (i == 120) axis("Horizontal", 1);
    frames(1);
    const engine::Vec3 p = camera->transform().position();
    // Checked after each frame and stops at the first miss, since a camera that slips into a wall
    // for one frame would not show at the end.
    ASSERT_FALSE(inside(p)) << "frame " << i << " at " << p.x << ", " << p.y << ", " << p.z;
    nearest = std::min(nearest, cam->currentDistance);
  }
  EXPECT_TRUE(cam->thirdPersonActive);
  EXPECT_LT(nearest, -4) << "pulled in front of the south wall";
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors()[0];
}

}  // namespace
}  // namespace kit::test
