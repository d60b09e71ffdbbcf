/*
 * Runs the level-select screen from the stored lock: start repairs the stored values and opens
 * that many cards. OnButtonClick stores the choice, then two delayed calls show the loading screen
 * and load the gameplay scene. `pressed` closes the screen to further choices in between, and
 * `shaking_` keeps each locked card to one shake at a time.
 */
#include "game/ui/LevelController.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/Progress.h"

namespace game {

namespace {

using progress::kCurrentLevel;
using progress::kLevelCount;
using progress::kLevelLock;
constexpr int kMenuScene = 0;
constexpr int kGameplayScene = 2;
constexpr float kLoadingDelay = 0.8f;
constexpr float kGameplayDelay = 5.0f;
// The locked card's shake: a few swings that die away, in reference pixels.
constexpr int kShakeSteps = 18;
constexpr double kShakeStep = 0.02;
constexpr float kShakeSwing = 14.0f;
constexpr float kShakeTurns = 3.0f;

}  // namespace

void LevelController::start() {
  clock().setTimeScale(1);
  pressed = false;
  engine::Store& store = scene().store();
  store.transaction([&] {
    progress::giveDefaults(store, scene().log());
    // A stored level of 0 becomes 1 before the clamp. All of this comes before openUnlocked, which
    // reads the lock from the same store.
    if (store.getInt(kCurrentLevel) == 0) store.setInt(kCurrentLevel, 1);
    progress::clampStored(store, scene().log(), kCurrentLevel, 1, kLevelCount);
  });
  openUnlocked();
  if (AdsManager* ads = AdsManager::Instance(scene())) ads->ShowInterstitail();
}

void LevelController::openUnlocked() {
  // The lock is read again at each step, as the store is the one truth.
  for (int i = 0; i < scene().store().getInt(kLevelLock); ++i) {
    // With a lock of 2, entries 0 and 1 of both lists are opened.
    engine::at(locks, i, "locks")->setActive(false);
    engine::at(levelsBtn, i, "levelsBtn")->setInteractable(true);
  }
}

void LevelController::OnButtonClick(int level) {
  int levels = static_cast<int>(glow.size());
  if (level < 1 || level > levels)
    throw engine::ContentError("OnButtonClick: level " + std::to_string(level) + " is not between 1 and " +
                               std::to_string(levels));
  // Without the `pressed` test, a second tap during the 5 second wait would change the stored
  // level and queue another load.
  if (scene().store().getInt(kLevelLock) < level || pressed) return;
  pressed = true;
  scene().store().setInt(kCurrentLevel, level);
  engine::at(glow, level - 1, "glow")->setActive(true);
  // Both delays count from the tap, so the loading screen is up for 4.2 seconds before the load is
  // requested.
  invoke("ActiveLoading", kLoadingDelay);
  invoke("LoadGamePlay", kGameplayDelay);
}

void LevelController::OnLockedClick(int level) {
  // Called only to check the index, since shake subscripts levelsBtn directly.
  engine::at(levelsBtn, level - 1, "levelsBtn");
  // A tap while the card still shakes lets that shake run on.
  if (shaking_.insert(level).second) run(shake(level));
}

engine::Sequence LevelController::shake(int level) {
  // Looked up at each step through its handle: the card may be gone.
  auto cardX = [this, level]() -> float& {
    return levelsBtn[level - 1]->object().get<engine::RectTransform>().anchoredPosition.x;
  };
  // Read while the card is at rest; a second shake started midway would take a shifted place for
  // home.
  const float homeX = cardX();
  for (int i = 1; i <= kShakeSteps; ++i) {
    co_await engine::wait(kShakeStep);
    float done = float(i) / kShakeSteps;
    // 18 steps of 0.02 make 0.36 seconds and three full swings. Step 1 gives 14 * sin(60 degrees)
    // * 17/18, about 11.5 pixels; at the last step the fading factor is 0.
    cardX() = homeX + kShakeSwing * std::sin(done * kShakeTurns * 2.0f * std::numbers::pi_v<float>) * (1.0f - done);
  }
  cardX() = homeX;
  // From here on a new tap can shake this card again.
  shaking_.erase(level);
}

void LevelController::ActiveLoading() { loading->setActive(true); }

void LevelController::LoadGamePlay() { scene().requestLoad(kGameplayScene); }

void LevelController::BackBtn() {
  if (!pressed) scene().requestLoad(kMenuScene);
}

void LevelController::registerType(engine::TypeRegistry& r) {
  r.add<LevelController>("LevelController")
      .field("locks", &LevelController::locks)
      .field("glow", &LevelController::glow)
      .field("loading", &LevelController::loading)
      .field("levelsBtn", &LevelController::levelsBtn)
      .field("pressed", &LevelController::pressed)
      .op("OnButtonClick", &LevelController::OnButtonClick)
      .op("OnLockedClick", &LevelController::OnLockedClick)
      .op("ActiveLoading", &LevelController::ActiveLoading)
      .op("LoadGamePlay", &LevelController::LoadGamePlay)
      .op("BackBtn", &LevelController::BackBtn);
}

}  // namespace game
