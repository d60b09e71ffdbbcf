// The player's progress when the store misbehaves: a full disk still shows
// what was saved and tells the player once; stored values out of range are
// brought back into it.
#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

// Writes that would grow any file fail, as on a full disk.
constexpr const char* kFullDisk = "trap '' XFSZ; ulimit -f 0; ";

TEST(ProgressStoreScenario, AFullDiskShowsTheStoredProgressAndTellsThePlayerOnce) {
  std::string data = testFilesFolder() + "/data";
  ASSERT_EQ(runScenario("seed-progress.json", "", false, data).status, 0);

  Outcome r = runScenario("menu-twice.json", "", false, data, kFullDisk);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> menu = r.sceneVisit(0), select = r.sceneVisit(1), back = r.sceneVisit(0, 1);
  EXPECT_EQ(matching(menu, "text", {{"obj", "CoinsText"}, {"value", "300"}}).size(), 1u);
  EXPECT_EQ(matching(menu, "active", {{"obj", "SaveNotice"}, {"on", true}}).size(), 1u);
  EXPECT_EQ(matching(select, "active", {{"obj", "Lock2"}, {"on", false}}).size(), 1u) << "LevelLock 2 was read";
  EXPECT_TRUE(matching(select, "active", {{"obj", "Lock3"}}).empty());
  ASSERT_FALSE(back.empty());
  EXPECT_TRUE(matching(back, "active", {{"obj", "SaveNotice"}, {"on", true}}).empty()) << "told once a run";
  EXPECT_EQ(r.events("prefs", {{"key", "save"}, {"ok", false}}).size(), 1u);
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];

  // Nothing that was stored is lost, and with room again nothing is told.
  Outcome later = runScenario("menu-twice.json", "", false, data);
  ASSERT_EQ(later.status, 0) << later.err;
  EXPECT_EQ(later.events("text", {{"obj", "CoinsText"}, {"value", "300"}}).size(), 2u);
  EXPECT_TRUE(later.events("active", {{"obj", "SaveNotice"}}).empty());
  EXPECT_EQ(later.events("prefs", {{"key", "save"}, {"ok", true}}).size(), 1u);
}

TEST(ProgressStoreScenario, StoredLevelsOutOfRangeAreClampedAndTheLevelSelectStarts) {
  Outcome r = runScenario("level-lock-seven.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  EXPECT_EQ(r.events("log", {{"msg", "progress: stored LevelLock = 7 is outside 1..4; using 4"}}).size(), 1u);
  EXPECT_EQ(r.events("prefs", {{"key", "LevelLock"}, {"value", 4}, {"ok", true}}).size(), 1u);
  EXPECT_EQ(r.events("prefs", {{"key", "CurrentLevel"}, {"value", 4}}).size(), 1u);
  for (int n = 1; n <= 4; ++n) {
    std::string level = std::to_string(n);
    EXPECT_EQ(r.events("active", {{"obj", "Lock" + level}, {"on", false}}).size(), 1u) << level;
  }
}

}  // namespace
