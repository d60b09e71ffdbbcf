// The gameplay scene played through the real program on the real house:
// won by the bot, lost to the clock, paused and left.
#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

double timeOf(const Outcome& r, const std::string& ev, const json& keys) {
  int i = r.find(ev, keys);
  return i < 0 ? -1 : r.trace[i]["t"].get<double>();
}

void expectNoErrors(const Outcome& r) {
  auto errors = r.events("error");
  EXPECT_TRUE(errors.empty()) << errors[0];
}

class AutoplayWins : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayWins, TheBotPlaysThePrankAndStaysUnseen) {
  int level = GetParam();
  Outcome r = runScenario("gameplay-autoplay-" + std::to_string(level) + ".json", "--autoplay");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  EXPECT_GE(timeOf(r, "active", {{"obj", "CompletePanel"}, {"on", true}}), 0);
  EXPECT_LT(timeOf(r, "active", {{"obj", "FailPanel"}, {"on", true}}), 0);
  EXPECT_LT(timeOf(r, "anim", {{"obj", "Teacher"}, {"state", "Catch"}}), 0);
  EXPECT_FALSE(r.events("prefs", {{"key", "LevelLock"}, {"value", std::to_string(level + 1)}}).empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayWins, ::testing::Values(1, 2));

TEST(GameplayScenario, LingeringAtTheBriefingRunsTheClockOut) {
  Outcome r = runScenario("gameplay-linger.json");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  double zero = timeOf(r, "text", {{"obj", "TimerText"}, {"value", "00:00"}});
  double fail = timeOf(r, "active", {{"obj", "FailPanel"}, {"on", true}});
  // The label floors the seconds: 00:00 shows for the last second.
  EXPECT_NEAR(zero, 99.0, 0.05);
  EXPECT_NEAR(fail, 100.0, 0.05);
}

TEST(GameplayScenario, PauseFreezesTheLevelResumeGoesOnAndHomeOpensTheMenu) {
  Outcome r = runScenario("gameplay-pause.json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto scales = r.events("timescale");
  std::vector<double> values;
  for (const json& e : scales) values.push_back(e["value"].get<double>());
  EXPECT_EQ(values, (std::vector<double>{0, 1, 0, 1}));
  EXPECT_EQ(r.events("active", {{"obj", "PausePanel"}, {"on", true}}).size(), 2u);
  EXPECT_EQ(r.events("active", {{"obj", "PausePanel"}, {"on", false}}).size(), 1u);
  auto scenes = r.events("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["index"], 0);
}

}  // namespace
