// The map of a run on the real house: both characters' places every 0.25 s
// of play in the trace, the map opened from the fail and the completion
// panels with the times of its markers, which match the run's own events,
// and closing it returns to the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

std::string seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", t);
  return buf;
}

double timeOf(const Outcome& r, const std::string& ev, const json& keys) {
  int i = r.find(ev, keys);
  return i < 0 ? -1 : r.trace[i]["t"].get<double>();
}

// Every 0.25 s of scene time from the first sample to the panel, one pair
// (player, teacher) at a time, each at the character's place.
void expectSampledEveryQuarterSecond(const Outcome& r, double end) {
  auto pos = r.events("pos");
  ASSERT_GT(pos.size(), 20u);
  for (size_t i = 0; i + 1 < pos.size(); i += 2) {
    EXPECT_EQ(pos[i]["obj"], "Player");
    EXPECT_EQ(pos[i + 1]["obj"], "Teacher");
    EXPECT_EQ(pos[i]["f"], pos[i + 1]["f"]);
    ASSERT_EQ(pos[i]["p"].size(), 2u);
    if (i >= 2) {
      EXPECT_NEAR(pos[i]["t"].get<double>() - pos[i - 2]["t"].get<double>(), 0.25, 1.0 / 60 + 1e-4);
    }
  }
  EXPECT_NEAR(pos.back()["t"].get<double>(), end, 0.25 + 1e-4) << "sampled up to the panel";
}

TEST(RunMapScenario, ACatchShowsWhereSheSawThePlayerAndCloseReturnsToThePanel) {
  Outcome r = runScenario("map-caught-2.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  double failed = timeOf(r, "active", {{"obj", "FailPanel"}, {"on", true}});
  ASSERT_GT(failed, 0);
  expectSampledEveryQuarterSecond(r, failed);

  auto seen = r.events("seen");
  ASSERT_EQ(seen.size(), 1u);
  auto legend = r.events("text", {{"obj", "MapLegend"}});
  ASSERT_EQ(legend.size(), 1u);
  EXPECT_EQ(legend[0]["value"], "SEEN " + seconds(seen[0]["t"].get<double>()));
  EXPECT_GE(timeOf(r, "active", {{"obj", "MapPanel"}, {"on", true}}), failed);
  EXPECT_EQ(r.events("active", {{"obj", "MapPanel"}, {"on", false}}).size(), 1u);
  EXPECT_TRUE(r.events("active", {{"obj", "FailPanel"}, {"on", false}}).empty()) << "the panel is still there";
  EXPECT_EQ(r.step(6)["status"], "ran") << "the map's close button";
}

TEST(RunMapScenario, AWinShowsThePickUpAndThePrankAtTheirTimes) {
  Outcome r = runScenario("map-won-1.json", "--autoplay");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  double done = timeOf(r, "active", {{"obj", "CompletePanel"}, {"on", true}});
  ASSERT_GT(done, 0);
  expectSampledEveryQuarterSecond(r, done);
  double pickup = timeOf(r, "active", {{"obj", "Needle"}, {"on", true}});
  double prank = timeOf(r, "active", {{"obj", "SofaNeedle"}, {"on", true}});
  auto legend = r.events("text", {{"obj", "MapLegend"}});
  ASSERT_EQ(legend.size(), 1u);
  EXPECT_EQ(legend[0]["value"], "PICK-UP " + seconds(pickup) + "   PRANK " + seconds(prank));
}

}  // namespace
