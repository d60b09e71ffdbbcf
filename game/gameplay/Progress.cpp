#include "game/gameplay/Progress.h"

#include "engine/store/Store.h"

namespace game::progress {

bool isLevel(int level) { return level >= 1 && level <= kLevelCount; }

int levelToPlay(int stored) { return isLevel(stored) ? stored : 1; }

void completeLevel(engine::Store& store, int level) {
  int lock = store.getInt(kLevelLock);
  if (level == lock && lock < kLevelCount) store.setInt(kLevelLock, lock + 1);
  store.setInt(kCoins, store.getInt(kCoins) + kCoinsPerLevel);
}

std::string hintSeenKey(int level) { return "HintSeen" + std::to_string(level); }

int levelAfter(int level) { return level >= kLevelCount ? 1 : level + 1; }

}  // namespace game::progress
