// Stars for how a level was won, on the real house: the prank done, never
// seen, and the par time left; the best is stored and never lowered, the
// completion panel fills this run's stars one by one with a chime, the
// level cards show each level's best and the menu the total.
#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

struct StarRun {
  const char* script;
  const char* extraArgs;
  bool seen;
  int run;
  int best;  // stored beforehand 0 unless the script seeds it
  bool written;
};

class StarsOfAWin : public ::testing::TestWithParam<StarRun> {};

TEST_P(StarsOfAWin, CountThePrankTheUnseenRunAndTheParAndKeepTheBest) {
  const StarRun& c = GetParam();
  Outcome r = runScenario(c.script, c.extraArgs);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  ASSERT_FALSE(r.events("active", {{"obj", "CompletePanel"}, {"on", true}}).empty());
  EXPECT_EQ(r.events("seen").size(), c.seen ? 1u : 0u);
  auto stars = r.events("stars");
  ASSERT_EQ(stars.size(), 1u);
  EXPECT_EQ(stars[0]["level"], 1);
  EXPECT_EQ(stars[0]["run"], c.run);
  EXPECT_EQ(stars[0]["best"], c.best);
  // Written with the win, in its frame, only when it beats the stored best.
  auto writes = r.events("prefs", {{"key", "Stars1"}, {"value", c.run}});
  EXPECT_EQ(writes.size(), c.written ? 1u : 0u);
  if (c.written) {
    EXPECT_EQ(writes[0]["f"], stars[0]["f"]);
  }

  // The panel fills exactly this run's stars, one after the other, each
  // with its chime.
  double last = -1;
  for (int i = 1; i <= 3; ++i) {
    auto shown = r.events("active", {{"obj", "Star" + std::to_string(i)}, {"on", true}});
    ASSERT_EQ(shown.size(), i <= c.run ? 1u : 0u) << "star " << i;
    if (shown.empty()) continue;
    EXPECT_GT(shown[0]["rt"].get<double>(), last);
    last = shown[0]["rt"].get<double>();
  }
  EXPECT_EQ(r.events("audio", {{"obj", "StarSound"}, {"op", "play"}}).size(), static_cast<size_t>(c.run));
}

INSTANTIATE_TEST_SUITE_P(Ways, StarsOfAWin,
                         ::testing::Values(StarRun{"gameplay-autoplay-1.json", "--autoplay", false, 3, 3, true},
                                           StarRun{"stars-late-1.json", "", false, 2, 2, true},
                                           StarRun{"stars-seen-1.json", "", true, 2, 2, true},
                                           // seen and late, after a three-star win
                                           StarRun{"stars-seen-late-1.json", "", true, 1, 3, false}));

TEST(StarsScenario, LevelCardsShowTheBestAndTheMenuTheTotal) {
  Outcome r = runScenario("stars-cards.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  EXPECT_EQ(r.events("text", {{"obj", "StarsText"}, {"value", "6/12"}}).size(), 1u);
  // Level 1: 2 stars, level 2: 1, level 3: 3 but locked, level 4: none.
  const int shown[4] = {2, 1, 0, 0};
  for (int level = 1; level <= 4; ++level)
    for (int i = 1; i <= 3; ++i) {
      std::string name = "Card" + std::to_string(level) + "Star" + std::to_string(i);
      EXPECT_EQ(r.events("active", {{"obj", name}, {"on", true}}).size(), i <= shown[level - 1] ? 1u : 0u) << name;
    }
}

}  // namespace
