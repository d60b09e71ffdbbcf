/*
 * Loads the rig from scene files by index instead of building it in code, and checks that a good
 * file plays and that faulty ones are reported. Since buildPlayer is not called, the fixture's
 * object pointers stay null and the objects are looked up by name after loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/KitFixture.h"

namespace kit::test {
namespace {

// The player and camera rig as a scene file sets them up.
class SceneFile : public KitWorld {};

TEST_F(SceneFile, ARigFromAFileWalksAndSwitchesToThirdPerson) {
  scene.loadNow(0);
  frames(2);
  engine::Object& you = scene.get("Player");
  EXPECT_EQ(you.tag(), "Player");
  auto& control = scene.get("MainCamera").get<game::CameraControl>();
  // The link to the hand comes out of loading and the first frames; the test does not set it.
  EXPECT_EQ(control.weaponObj.get(), &scene.get("Hand"));
  axis("Vertical", 1);
  seconds(1);
  EXPECT_NEAR(you.transform().position().z, 3, 0.15f) << "walkSpeed 3 from the file";
  axis("Vertical", 0);
  toThirdPerson();
  seconds(1);
  EXPECT_TRUE(control.tpState);
  EXPECT_LT(control.currentDistance, -1) << "the wall behind, in the file, blocks the view";
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors()[0];
}

TEST_F(SceneFile, ZoomLimitsTheWrongWayRoundAreALoadError) {
  try {
    scene.loadNow(1);
    // Reached just when loading did not throw. The message must name both the file and the broken
    // rule, so an author can find the mistake.
    FAIL() << "loaded";
  } catch (const engine::ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("bad-zoom.json"), std::string::npos) << what;
    EXPECT_NE(what.find("minZoom must not exceed maxZoom"), std::string::npos) << what;
  }
}

TEST_F(SceneFile, ACameraWithoutAPlayerReportsItOnceAndGoesOn) {
  scene.loadNow(2);
  // Three frames but a single error: the missing player is reported once and not again each frame.
  frames(3);
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_NE(w.log.errors()[0].find("playerObj is not set"), std::string::npos) << w.log.errors()[0];
}

}  // namespace
}  // namespace kit::test
