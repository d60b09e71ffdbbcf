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
