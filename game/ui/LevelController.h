#pragma once
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"

namespace game {

// The level-select screen: opens the unlocked levels, takes one choice,
// shows the loading screen and then loads the gameplay scene. Each list
// holds one entry per level, level 1 first.
class LevelController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> locks;
  std::vector<engine::Ref<engine::Object>> glow;
  engine::Ref<engine::Object> loading;
  std::vector<engine::Ref<engine::Button>> levelsBtn;
  // The "LOCKED" label of each card, flashed when its lock is tapped; the
  // list may be left empty.
  std::vector<engine::Ref<engine::Object>> lockedLabels;
  // A level was chosen: further choices and the back button are ignored.
  bool pressed = false;

  void start() override;
  void OnButtonClick(int level);
  // A tap on a locked level's lock: its card shakes its head and its
  // "LOCKED" label flashes.
  void OnLockedClick(int level);
  void ActiveLoading();
  void LoadGamePlay();
  void BackBtn();

  static void registerType(engine::TypeRegistry& r);

 private:
  void openUnlocked();
  engine::Sequence shake(int level);
  engine::Sequence flashLocked(int level);

  std::set<int> shaking_;  // levels whose card shakes now
};

}  // namespace game
