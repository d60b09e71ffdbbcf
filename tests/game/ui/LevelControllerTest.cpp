/*
 * Drives the level-select screen in a headless run, one fixed frame at a time, and checks what it
 * stores, shows and loads. A test first writes the progress keys to the store, then calls enter(),
 * because entry reads and corrects those keys; after that it clicks buttons or calls the
 * controller directly. Results are read back from the store, the scene's objects, the clock, the
 * error log and the captured trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "adnet/Networks.h"
#include "engine/Run.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "game/ui/LevelController.h"

using game::LevelController;

namespace {

constexpr float kFrame = 1.0f / 50;
constexpr int kLevels = 1, kGameplay = 2;

// The level-select scene of the test data: four level buttons with their
// locks and highlights, a loading screen and a back button.
class LevelControllerTest : public ::testing::Test {
 protected:
  // Types are registered before a test loads a scene that uses them, and trace lines are captured
  // so that ad shows can be counted later.
  LevelControllerTest() {
    engine::registerUiTypes(w.types);
    game::registerGameTypes(w.types);
    w.log.setEcho(false);
    w.trace.captureLines(true);
    adnet::installAdNetworks(*w.scene, adnet::AdConfig(true));
  }
  engine::Scene& scene() { return *w.scene; }
  void run(double seconds) { w.run(seconds, kFrame); }
  // The single frame lets the entry work finish before a test looks at it. Fetch the controller
  // again after another load rather than keeping the old reference.
  LevelController& enter() {
    scene().loadNow(kLevels);
    scene().frame(kFrame);
    return scene().get("LevelSelect").get<LevelController>();
  }
  // The name must exist under Canvas, since the result is dereferenced at once. Inactive objects
  // are found too, which lets the tests read a hidden lock or glow.
  engine::Object& ui(const std::string& name) { return *scene().findPath("Canvas/" + name); }
  engine::Button& level(int n) { return ui("Level" + std::to_string(n)).get<engine::Button>(); }
  void click(const std::string& name) { ui(name).get<engine::Button>().click(); }

  engine::Run w{PH_TEST_DATA "/game/ui/data", ""};
};

struct Unlock {
  int stored;    // "LevelLock" before the scene loads
  int unlocked;  // levels opened on entry
};

TEST_F(LevelControllerTest, OpensTheUnlockedLevelsOnly) {
  // A stored 0 is raised to 1, so the first level is open from the start; 1, 3 and 4 stay as they
  // are. With 3, locks 1 to 3 are hidden and lock 4 stays up.
  for (Unlock u : {Unlock{0, 1}, Unlock{1, 1}, Unlock{3, 3}, Unlock{4, 4}}) {
    w.store.setInt("LevelLock", u.stored);
    // Starting from 0 shows that entry itself sets the current level to 1.
    w.store.setInt("CurrentLevel", 0);
    enter();
    EXPECT_EQ(w.store.getInt("LevelLock"), u.unlocked);
    EXPECT_EQ(w.store.getInt("CurrentLevel"), 1);
    for (int n = 1; n <= 4; ++n) {
      bool open = n <= u.unlocked;
      EXPECT_EQ(ui("Lock" + std::to_string(n)).activeSelf(), !open) << "stored " << u.stored << ", level " << n;
      EXPECT_EQ(level(n).interactable(), open) << "stored " << u.stored << ", level " << n;
    }
  }
}

TEST_F(LevelControllerTest, ALockedLevelIgnoresItsButton) {
  w.store.setInt("LevelLock", 3);
  w.store.setInt("CurrentLevel", 2);
  LevelController& c = enter();
  click("Level4");
  EXPECT_FALSE(c.pressed);
  EXPECT_EQ(w.store.getInt("CurrentLevel"), 2);
  EXPECT_FALSE(ui("Glow4").activeSelf());
  // Six seconds outlast the five-second wait after a choice, so a tap taken by mistake would have
  // left this scene by now.
  run(6);
  EXPECT_EQ(scene().sceneIndex(), kLevels);
}

TEST_F(LevelControllerTest, TheFirstChoiceIsStoredShownAndLoaded) {
  w.store.setInt("LevelLock", 3);
  enter();
  click("Level2");
  // Level 3 is unlocked as well, so only the earlier choice can make this click count for nothing.
  click("Level3");
  EXPECT_EQ(w.store.getInt("CurrentLevel"), 2);
  EXPECT_TRUE(ui("Glow2").activeSelf());
  EXPECT_FALSE(ui("Glow3").activeSelf());
  // The two runs bracket the loading screen: still hidden after 0.76 s, up by 0.84 s.
  run(0.76);
  EXPECT_FALSE(ui("Loading").activeSelf());
  run(0.08);
  EXPECT_TRUE(ui("Loading").activeSelf());
}

TEST_F(LevelControllerTest, BackAfterAChoiceIsIgnoredAndGameplayLoadsAtFiveSeconds) {
  enter();
  click("Level1");
  double chosen = scene().clock().time();
  click("Back");
  while (scene().sceneIndex() == kLevels && scene().clock().time() - chosen < 6) scene().frame(kFrame);
  EXPECT_EQ(scene().sceneIndex(), kGameplay);
  // A load can only fall on a frame, hence the tolerance of one and a half frames, 0.03 s.
  EXPECT_NEAR(scene().clock().time() - chosen, 5.0, 1.5 * kFrame);
}

TEST_F(LevelControllerTest, BackBeforeAChoiceReturnsToTheMenu) {
  enter();
  click("Back");
  scene().frame(kFrame);
  EXPECT_EQ(scene().sceneIndex(), 0);
}

TEST_F(LevelControllerTest, ALevelOutsideTheListIsAnErrorAndChangesNothing) {
  w.store.setInt("LevelLock", 9);  // a broken store must not open a fifth level
  LevelController& c = enter();
  // One value below the first level, a negative one, and the first past the fourth. With 9 stored,
  // level 5 counts as unlocked, so only the length of the list can refuse it.
  for (int bad : {0, -1, 5}) {
    scene().callOperation(c, "OnButtonClick", nlohmann::json(bad));
    EXPECT_FALSE(c.pressed) << bad;
    EXPECT_EQ(w.store.getInt("CurrentLevel"), 1) << bad;
  }
  ASSERT_FALSE(w.log.errors().empty());
  // The last error belongs to the last value tried, 5.
  EXPECT_NE(w.log.errors().back().find("OnButtonClick: level 5"), std::string::npos) << w.log.errors().back();
}

// The ad service comes from the menu scene and is kept across loads.
TEST_F(LevelControllerTest, EveryEntryShowsAnInterstitial) {
  scene().loadNow(0);
  game::AdsManager::Instance(scene())->initAdmobInterstitial("interstitial-unit");
  run(1.1);
  for (int entry = 0; entry < 2; ++entry) {
    w.trace.clearLines();
    enter();
    int shown = 0;
    for (auto& line : w.trace.lines("ad")) {
      auto j = nlohmann::json::parse(line);
      if (j["op"] == "show" && j["slot"] == "interstitial") ++shown;
    }
    EXPECT_EQ(shown, 1) << "entry " << entry;
    run(3.5);  // the shown ad closes and the next one loads
  }
}

}  // namespace

namespace {

// A locked card shakes and settles back where it stood, also when it is
// tapped again mid-shake.
TEST_F(LevelControllerTest, ALockedCardShakesAndSettlesBack) {
  LevelController& lc = enter();
  auto& rect = ui("Level2").addComponent<engine::RectTransform>();
  // A resting place away from zero, so that a card settling at the origin would fail the test.
  rect.anchoredPosition = {-150, 0};
  lc.OnLockedClick(2);
  float widest = 0;
  for (int i = 0; i < 10; ++i) {
    scene().frame(kFrame);
    widest = std::max(widest, std::abs(rect.anchoredPosition.x + 150));
    // The second tap lands while the card may be off its place; taking that position as the
    // resting one would leave it shifted for good.
    if (i == 4) lc.OnLockedClick(2);
  }
  EXPECT_GT(widest, 5.0f);
  run(0.5);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -150);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 0);
  EXPECT_FALSE(lc.pressed) << "a locked tap chooses nothing";
}

}  // namespace
