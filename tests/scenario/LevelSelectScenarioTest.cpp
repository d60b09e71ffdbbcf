// The level-select scene played through the real program: which levels
// open, the one choice it takes, the loading screen and the gameplay load.
#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

constexpr double kFrame = 1.0 / 60;

std::vector<int> sceneOrder(const Outcome& r) {
  std::vector<int> out;
  for (const json& e : r.events("scene")) out.push_back(e["index"]);
  return out;
}

// Game time of the scene between two events of one visit.
double between(const json& a, const json& b) { return b["t"].get<double>() - a["t"].get<double>(); }

TEST(LevelSelectScenario, FreshInstallOpensLevelOneOnlyAndLoadsItFiveSecondsAfterTheChoice) {
  Outcome r = runScenario("fresh-install.json");
  ASSERT_EQ(r.status, 0) << r.err;
  // The back button after the choice leads nowhere: menu, select, gameplay.
  EXPECT_EQ(sceneOrder(r), (std::vector<int>{0, 1, 2}));
  std::vector<json> select = r.sceneVisit(1);
  ASSERT_FALSE(select.empty());

  // The menu gave the fresh store its first level.
  EXPECT_EQ(r.events("prefs", {{"key", "LevelLock"}, {"value", 1}}).size(), 1u);
  EXPECT_FALSE(matching(select, "prefs", {{"key", "CurrentLevel"}, {"value", 1}}).empty());
  EXPECT_EQ(matching(select, "active", {{"obj", "Lock1"}, {"on", false}}).size(), 1u);
  EXPECT_EQ(matching(select, "interactable", {{"obj", "Level1Bt"}, {"on", true}}).size(), 1u);
  for (int n : {2, 3, 4}) {
    std::string level = std::to_string(n);
    EXPECT_TRUE(matching(select, "active", {{"obj", "Lock" + level}}).empty()) << level;
    EXPECT_TRUE(matching(select, "interactable", {{"obj", "Level" + level + "Bt"}}).empty()) << level;
  }
  // Entering the screen asks for an interstitial; it covers the screen
  // until it closes, and the locked level's button ignores the tap.
  EXPECT_EQ(matching(select, "ad", {{"net", "admob"}, {"op", "show"}, {"slot", "interstitial"}}).size(), 1u);
  EXPECT_EQ(r.step(1)["why"], "not interactable");
  EXPECT_EQ(r.step(2)["status"], "ran");

  auto choice = matching(select, "call", {{"op", "OnButtonClick"}});
  auto glow = matching(select, "active", {{"obj", "Glow1"}, {"on", true}});
  auto loading = matching(select, "active", {{"obj", "Loading"}, {"on", true}});
  auto gameplay = r.sceneVisit(2);
  ASSERT_EQ(choice.size(), 1u);
  ASSERT_EQ(glow.size(), 1u);
  ASSERT_EQ(loading.size(), 1u);
  ASSERT_FALSE(gameplay.empty());
  EXPECT_EQ(between(choice[0], glow[0]), 0.0);
  EXPECT_GE(between(choice[0], loading[0]), 0.8 - 1e-4);
  EXPECT_LT(between(choice[0], loading[0]), 0.8 + kFrame);
  // The load happens at the end of the frame whose delayed call asked for it.
  auto load = matching(select, "call", {{"op", "LoadGamePlay"}});
  ASSERT_EQ(load.size(), 1u);
  EXPECT_GE(between(choice[0], load[0]), 5.0 - 1e-4);
  EXPECT_LT(between(choice[0], load[0]), 5.0 + kFrame);
  EXPECT_EQ(gameplay[0]["f"], load[0]["f"]);
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
}

TEST(LevelSelectScenario, ThreeUnlockedLevelsOpenAndTheFirstChoiceWins) {
  Outcome r = runScenario("level-lock-three.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sceneOrder(r), (std::vector<int>{1, 2}));
  for (int n : {1, 2, 3}) {
    std::string level = std::to_string(n);
    EXPECT_EQ(r.events("active", {{"obj", "Lock" + level}, {"on", false}}).size(), 1u) << level;
    EXPECT_EQ(r.events("interactable", {{"obj", "Level" + level + "Bt"}, {"on", true}}).size(), 1u) << level;
  }
  EXPECT_TRUE(r.events("active", {{"obj", "Lock4"}}).empty());
  EXPECT_EQ(r.step(0)["why"], "not interactable");
  // A tap on the lock itself answers: the card shakes to the lock's sound.
  int locked = r.find("call", {{"obj", "LevelSelect"}, {"op", "OnLockedClick"}});
  ASSERT_GE(locked, 0);
  EXPECT_NEAR(r.trace[locked]["rt"].get<double>(), 0.6, 0.02);
  EXPECT_EQ(r.events("audio", {{"obj", "LockSound"}, {"op", "play"}, {"clip", "sounds/lock.ogg"}}).size(), 1u);

  // Stored values are kept; the choice of level 3 is the only write, and
  // the later tap on level 2 changes nothing.
  auto current = r.events("prefs", {{"key", "CurrentLevel"}});
  ASSERT_EQ(current.size(), 2u) << "the script's value, then the choice";
  EXPECT_EQ(current[1]["value"], 3);
  EXPECT_EQ(r.events("active", {{"obj", "Glow3"}, {"on", true}}).size(), 1u);
  EXPECT_TRUE(r.events("active", {{"obj", "Glow2"}}).empty());
  EXPECT_EQ(r.events("call", {{"op", "OnButtonClick"}}).size(), 2u);
  EXPECT_EQ(r.events("call", {{"op", "BackBtn"}}).size(), 1u);
}

}  // namespace
