/*
 * Reads and writes level unlocks, coins and stars in the settings store. Stored numbers are
 * brought into range before use, and changes that depend on an earlier value of the lock or the
 * coins run inside a transaction.
 */
#include "game/gameplay/Progress.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "engine/store/Store.h"
#include "engine/trace/Log.h"

namespace game::progress {

bool isLevel(int level) { return level >= 1 && level <= kLevelCount; }

int levelToPlay(int stored) { return isLevel(stored) ? stored : 1; }

int clampStored(engine::Store& store, engine::Log& log, const char* key, int lo, int hi) {
  int value = 0;
  store.transaction([&] {
    int stored = store.getInt(key);
    value = std::clamp(stored, lo, hi);
    if (value == stored) return;
    log.line(fmt::format("progress: stored {} = {} is outside {}..{}; using {}", key, stored, lo, hi, value));
    store.setInt(key, value);
  });
  return value;
}

void giveDefaults(engine::Store& store, engine::Log& log) {
  store.transaction([&] {
    // Raised before the clamp, so that a fresh store's 0 is not logged as out of range.
    if (store.getInt(kLevelLock) == 0) store.setInt(kLevelLock, 1);
    clampStored(store, log, kLevelLock, 1, kLevelCount);
    // Missing coins read as 0, which is in range, so nothing is written and hasKey below can still
    // tell a fresh store.
    clampStored(store, log, kCoins, 0, INT_MAX);
    // Only a store that never held coins gets the first ones: coins spent
    // down to 0 in the wardrobe stay spent.
    if (!store.hasKey(kCoins)) store.setInt(kCoins, kFirstCoins);
  });
}

void completeLevel(engine::Store& store, int level) {
  store.transaction([&] {
    int lock = std::max(1, store.getInt(kLevelLock));
    // Replaying level 2 with level 3 unlocked changes nothing, and the last level has no next one.
    if (level == lock && lock < kLevelCount) store.setInt(kLevelLock, lock + 1);
    int coins = std::max(0, store.getInt(kCoins));
    // Compared before adding, because a signed sum past INT_MAX is undefined. A total of INT_MAX -
    // 50 becomes INT_MAX.
    store.setInt(kCoins, coins > INT_MAX - kCoinsPerLevel ? INT_MAX : coins + kCoinsPerLevel);
  });
}

std::string hintSeenKey(int level) { return "HintSeen" + std::to_string(level); }

std::string starsKey(int level) { return "Stars" + std::to_string(level); }

int bestStars(const engine::Store& store, int level) { return std::clamp(store.getInt(starsKey(level)), 0, kMaxStars); }

int totalStars(const engine::Store& store) {
  int total = 0;
  for (int level = 1; level <= kLevelCount; ++level) total += bestStars(store, level);
  return total;
}

int recordStars(engine::Store& store, int level, int run) {
  int best = bestStars(store, level);
  // A run of 2 against a best of 3 returns 3 and writes nothing.
  if (run <= best) return best;
  store.setInt(starsKey(level), run);
  return run;
}

int levelAfter(int level) { return level >= kLevelCount ? 1 : level + 1; }

}  // namespace game::progress
