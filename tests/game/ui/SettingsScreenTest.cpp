// The settings screen of the game's own gameplay scene, opened from the pause
// panel: every choice is stored as it is made and takes effect in the same
// frame; a slider moves the sound as it is dragged and is stored when the
// finger lets go; DONE closes the screen.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/Run.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "game/GameWorld.h"
#include "kit/Look.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class SettingsScreen : public ::testing::Test {
 protected:
  // The pause panel is switched on directly, but the settings are opened through its button, so
  // each test starts from the path a player takes. The window is 1280 wide, which puts its middle
  // at 640.
  void SetUp() override {
    testworld::prepareGame(w);
    ui().setScreenSize({1280, 720});
    w.store.setInt("CurrentLevel", 1);
    scene().loadNow(2);
    frames(2);
    scene().findPath("HudCanvas/PausePanel")->setActive(true);
    ASSERT_TRUE(click("SettingsBt"));
    ASSERT_TRUE(panel().activeInHierarchy());
  }
  engine::Scene& scene() { return *w.scene; }
  engine::Ui& ui() { return scene().service<engine::Ui>(); }
  engine::Object& panel() { return *scene().findPath("HudCanvas/SettingsPanel"); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene().frame(kFrame);
  }
  // The click is queued and handled in the next frame, so one frame is stepped before the answer
  // is read. The callback writes to a local variable and must therefore run within that frame.
  // False means the button did not run.
  bool click(const std::string& name) {
    bool ran = false;
    ui().queueClick(name, [&](const engine::ClickResult& r) { ran = r.ran; });
    frames(1);
    return ran;
  }
  std::string label(const std::string& button) {
    return panel().findPath(button + "/Label")->get<engine::Text>().text();
  }
  float centreX(const std::string& path) {
    return scene().findPath("HudCanvas/" + path)->get<engine::RectTransform>().screenRect().center().x;
  }
  // A finger down at `fraction` of a slider's bar, then up a frame later
  // unless `hold`.
  void drag(const std::string& slider, float fraction) {
    engine::Rect r = panel().findPath(slider)->get<engine::RectTransform>().screenRect();
    engine::Vec2 at{r.min.x + r.size().x * fraction, r.center().y};
    // Pointer 1 stays down when this returns, so the test can look at the state during the drag;
    // lift() has to follow to end it.
    ui().queuePointer(1, at, true);
    frames(2);
  }
  void lift(const std::string& slider) {
    engine::Rect r = panel().findPath(slider)->get<engine::RectTransform>().screenRect();
    // The finger is released at the middle of the bar, not where it was held. The slider keeps its
    // dragged value all the same: a drag to 0.25 is stored as about 25, not 50.
    ui().queuePointer(1, r.center(), false);
    frames(2);
  }

  engine::Run w{PH_SOURCE_CONTENT, ""};
};

TEST_F(SettingsScreen, EachSwitchIsStoredAndTakesEffectInTheSameFrame) {
  EXPECT_EQ(label("LeftHandedBt"), "OFF");
  // Left of the middle for a right-handed player.
  EXPECT_LT(centreX("Joystick"), 640);
  ASSERT_TRUE(click("LeftHandedBt"));
  EXPECT_EQ(w.store.getInt("LeftHanded"), 1);
  EXPECT_EQ(label("LeftHandedBt"), "ON");
  EXPECT_GT(centreX("Joystick"), 640) << "the stick changes sides at once";

  ASSERT_TRUE(click("LargeTextBt"));
  EXPECT_EQ(w.store.getInt("LargeText"), 1);
  EXPECT_FLOAT_EQ(ui().textScale(), 1.3f);

  EXPECT_EQ(label("CaptionsBt"), "OFF") << "sound on and never chosen";
  ASSERT_TRUE(click("CaptionsBt"));
  EXPECT_EQ(w.store.getInt("Captions"), 1);
  // Nothing was clicked for the arc yet; turning captions on a moment ago is what made it read ON.
  EXPECT_EQ(label("StepsArcBt"), "ON") << "the arc goes with captions until chosen";
  ASSERT_TRUE(click("StepsArcBt"));
  EXPECT_EQ(w.store.getInt("StepsArc"), 0);
  // A value of 0 alone would not tell an arc switched off from one never chosen, so the key itself
  // is checked.
  EXPECT_TRUE(w.store.hasKey("StepsArc"));

  ASSERT_TRUE(click("VibrationBt"));
  EXPECT_EQ(w.store.getInt("Vibration"), 0);
  EXPECT_EQ(label("VibrationBt"), "OFF");

  const char* qualities[] = {"HIGH", "LOW", "AUTO"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(click("QualityBt"));
    // The setting starts at 0, AUTO, and each click moves on by one: 1 is HIGH, 2 is LOW, and the
    // third click wraps round to 0.
    EXPECT_EQ(w.store.getInt("Quality"), (i + 1) % 3);
    EXPECT_EQ(label("QualityBt"), qualities[i]);
  }

  ASSERT_TRUE(click("DoneBt"));
  EXPECT_FALSE(panel().activeSelf());
  EXPECT_TRUE(scene().findPath("HudCanvas/PausePanel")->activeSelf()) << "back to the pause panel";
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();
}

TEST_F(SettingsScreen, VolumesFollowTheFingerAndAreStoredOnRelease) {
  auto& mixer = scene().service<engine::Audio>().mixer();
  drag("EffectsSlider", 0.25f);
  EXPECT_NEAR(mixer.effectsGain(), 0.25f, 0.02f) << "the sound follows the finger";
  // Dragging one volume must leave the other alone.
  EXPECT_FLOAT_EQ(mixer.musicGain(), 1.0f);
  EXPECT_FALSE(w.store.hasKey("EffectsVolume")) << "nothing stored while the finger holds it";
  lift("EffectsSlider");
  // Volumes are stored in percent, so a gain of 0.25 becomes 25, give or take 2 for the finger's
  // place on the bar.
  EXPECT_NEAR(w.store.getInt("EffectsVolume"), 25, 2);
  EXPECT_FALSE(w.store.hasKey("MusicVolume")) << "an untouched volume stays unchosen";

  drag("MusicSlider", 0.0f);
  lift("MusicSlider");
  EXPECT_EQ(w.store.getInt("MusicVolume"), 0);
  // Silence is a choice too: the key must exist, or a stored 0 would look like a volume never set.
  EXPECT_TRUE(w.store.hasKey("MusicVolume"));
  EXPECT_FLOAT_EQ(mixer.musicGain(), 0.0f);
}

TEST_F(SettingsScreen, TheLookSpeedIsThePausePanelsToo) {
  // The right end of the bar is the top speed: a scale of 3, stored in hundredths as 300.
  drag("LookSpeedSlider", 1.0f);
  lift("LookSpeedSlider");
  EXPECT_EQ(w.store.getInt("LookSensitivity"), 300);
  EXPECT_FLOAT_EQ(scene().get("CameraPivot").get<kit::Look>().sensitivityScale, 3.0f);
  // The pause panel's own slider was never touched, yet it must show the new speed, since both set
  // the same value.
  EXPECT_FLOAT_EQ(scene().findPath("HudCanvas/PausePanel/LookSpeed/LookSlider")->get<engine::Slider>().value(), 3.0f);
}

}  // namespace
