// The pause panel's look speed on the game's own gameplay scene: it starts
// from the stored setting, follows the slider under a finger at once, and
// stores the choice when the finger lets go.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Run.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "game/GameTypes.h"
#include "game/GameWorld.h"
#include "kit/Look.h"

namespace {

TEST(LookSensitivity, StartsFromTheStoreFollowsTheFingerAndStoresOnRelease) {
  engine::Run w{PH_SOURCE_CONTENT, ""};
  testworld::prepareGame(w);
  engine::Scene& scene = *w.scene;
  scene.service<engine::Ui>().setScreenSize({1280, 720});
  w.store.setInt("CurrentLevel", 1);
  w.store.setInt("LookSensitivity", 200);
  scene.loadNow(2);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
  };
  frames(2);
  kit::Look& look = scene.get("CameraPivot").get<kit::Look>();
  EXPECT_FLOAT_EQ(look.sensitivityScale, 2.0f);

  scene.findPath("HudCanvas/PausePanel")->setActive(true);
  frames(1);
  engine::Object& bar = scene.get("LookSlider");
  engine::Rect r = bar.get<engine::RectTransform>().screenRect();
  // A finger at the bar's left quarter, held there.
  scene.service<engine::Ui>().queuePointer(1, {r.min.x + r.size().x * 0.25f, r.center().y}, true);
  frames(2);
  const float quarter = 0.25f + 0.25f * 2.75f;
  EXPECT_NEAR(look.sensitivityScale, quarter, 1e-4f) << "the view follows the finger at once";
  EXPECT_EQ(w.store.getInt("LookSensitivity"), 200) << "nothing stored while the finger holds it";
  scene.service<engine::Ui>().queuePointer(1, {r.min.x + r.size().x * 0.25f, r.center().y}, false);
  frames(2);
  EXPECT_EQ(w.store.getInt("LookSensitivity"), static_cast<int>(std::lround(quarter * 100)));
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();
}

}  // namespace
