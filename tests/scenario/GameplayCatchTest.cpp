// A player who steps into a level's catch zone is noticed at once, run down
// and caught: the catch sequence ends the level in every level.
#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

double firstTime(const Outcome& r, const std::string& ev, const json& keys) {
  auto list = r.events(ev, keys);
  return list.empty() ? -1 : list.front()["t"].get<double>();
}

class GameplayCatch : public testing::TestWithParam<int> {};

TEST_P(GameplayCatch, TheCatchZoneStartsTheChaseAndTheCatchFailsTheLevel) {
  int level = GetParam();
  Outcome r = runScenario("gameplay-catchzone-" + std::to_string(level) + ".json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty());
  // The script puts the player in the zone at 14 s.
  double noticed = firstTime(r, "anim", {{"obj", "Teacher"}, {"state", "Run"}});
  double caught = firstTime(r, "anim", {{"obj", "Teacher"}, {"state", "Catch"}});
  double failed = firstTime(r, "active", {{"obj", "FailPanel"}, {"on", true}});
  EXPECT_NEAR(noticed, 14.0, 0.05);
  ASSERT_GT(caught, noticed);
  EXPECT_NEAR(failed - caught, 3.0, 0.02);
  EXPECT_EQ(r.events("active", {{"obj", "FailPanel"}, {"on", true}}).size(), 1u);
  EXPECT_TRUE(r.events("active", {{"obj", "CompletePanel"}, {"on", true}}).empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, GameplayCatch, testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace

namespace {

// She runs after the player into her first stop and gives up there: she
// never enters that trigger again, so standing in it must count as her
// arrival, or she stands there with the controls hidden until the
// countdown fails the level.
TEST(GameplayPursuit, GivingUpInsideHerCurrentStopCountsAsArrivingThere) {
  Outcome r = runScenario("gameplay-giveup-at-stop.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty());
  int entered = r.find("trigger", {{"a", "Teacher"}, {"b", "Dest0"}, {"phase", "enter"}});
  int run = r.find("anim", {{"obj", "Teacher"}, {"state", "Run"}});
  int gaveUp = r.find("anim", {{"obj", "Teacher"}, {"state", "Walk"}}, entered);
  int left = r.find("trigger", {{"a", "Teacher"}, {"b", "Dest0"}, {"phase", "exit"}});
  ASSERT_GE(run, 0);
  ASSERT_GT(entered, run) << "she reaches her first stop while running";
  ASSERT_GT(gaveUp, entered);
  ASSERT_TRUE(left < 0 || left > gaveUp) << "she gives up while still inside it";
  int morning = r.find("anim", {{"obj", "Teacher"}, {"state", "Morning"}}, gaveUp);
  int controls = r.find("active", {{"obj", "Joystick"}, {"on", true}}, morning);
  int resultCheck = r.find("anim", {{"obj", "Teacher"}, {"state", "Sit"}}, controls);
  int failed = r.find("active", {{"obj", "FailPanel"}, {"on", true}});
  EXPECT_GT(morning, 0);
  EXPECT_GT(controls, 0) << "the opening ends and the controls come back";
  ASSERT_GT(resultCheck, 0) << "her route goes on to its result check";
  EXPECT_GT(failed, resultCheck) << "the level fails at the check, not by the countdown";
  EXPECT_NEAR(r.trace[failed]["t"].get<double>() - r.trace[resultCheck]["t"].get<double>(), 2.0, 0.02);
}

}  // namespace
