#pragma once
#include <string>

namespace engine {
class Log;
class Store;
}

namespace game::progress {

// Keys of the player's progress in the settings store.
inline constexpr const char* kCurrentLevel = "CurrentLevel";
inline constexpr const char* kLevelLock = "LevelLock";
inline constexpr const char* kCoins = "Coins";

inline constexpr int kLevelCount = 4;
inline constexpr int kMaxStars = 3;
inline constexpr int kCoinsPerLevel = 100;
inline constexpr int kFirstCoins = 50;

// The key that remembers that level `level`'s hint card was seen
// ("HintSeen1" for level 1): 1 once seen, 0 (absent) before.
std::string hintSeenKey(int level);
// Whether a stored level names one of the game's levels.
bool isLevel(int level);
// The level a gameplay scene plays for a stored "CurrentLevel": a value
// outside 1..4 (a fresh store reads 0) plays level 1.
int levelToPlay(int stored);
// A stored value outside lo..hi (written by hand or by an older build) is
// clamped into it and stored back, with one log line, so that no list is
// indexed past its end. Returns the value.
int clampStored(engine::Store& store, engine::Log& log, const char* key, int lo, int hi);
// Gives a fresh store its progress wherever a run starts: the first level
// unlocked (a "LevelLock" below 1 reads as 1) and the starting coins when
// there are none; stored values out of range are clamped as by
// clampStored. One transaction, so that a second game on the same data
// folder never has its progress written over.
void giveDefaults(engine::Store& store, engine::Log& log);
// A completed level unlocks the next one when it was the highest unlocked
// (up to the last level) and always earns its coins, up to the largest
// total an integer holds. One transaction: a second game on the same
// data folder loses no coins to it.
void completeLevel(engine::Store& store, int level);
// The key of level `level`'s best stars ("Stars1" for level 1), 0 to 3.
std::string starsKey(int level);
// The best stars stored for a level, read into 0..3.
int bestStars(const engine::Store& store, int level);
// The stars of all four levels together, for the menu.
int totalStars(const engine::Store& store);
// Keeps the better of the stored best and this run's stars; never lowers
// the stored value. Returns the best.
int recordStars(engine::Store& store, int level, int run);
// The level stored after `level` was completed: the next, or the first
// after the last.
int levelAfter(int level);

}  // namespace game::progress
