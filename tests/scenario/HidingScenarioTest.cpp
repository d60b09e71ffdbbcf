// The places to hide on the real house, each where her route passes in
// front of it: standing beside it she sees the player; hidden inside she
// does not, her sight ray meeting the hiding place; and a pursuit that
// began before he hid still runs to him and ends in a catch.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

struct Place {
  const char* name;  // hide-<name>-{beside,hidden,pursued}.json
  double seenAt;     // when she sees a player standing beside it
};

class HidingPlaces : public ::testing::TestWithParam<Place> {};

Outcome play(const Place& p, const std::string& how) {
  Outcome r = runScenario(std::string("hide-") + p.name + "-" + how + ".json");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  return r;
}

TEST_P(HidingPlaces, BesideSheSeesHimInsideSheDoesNotAndAPursuitStillCatches) {
  const Place& p = GetParam();
  Outcome beside = play(p, "beside");
  auto seen = beside.events("seen");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0]["t"].get<double>(), p.seenAt, 0.05);
  EXPECT_EQ(seen[0]["by"], "ray");

  Outcome hidden = play(p, "hidden");
  auto shade = hidden.events("active", {{"obj", "HideShade"}, {"on", true}});
  ASSERT_EQ(shade.size(), 1u);
  // Hidden during the level's opening: when it ends, the stick is put away
  // again in the frame it came back.
  for (const auto& on : hidden.events("active", {{"obj", "Joystick"}, {"on", true}})) {
    EXPECT_FALSE(hidden.events("active", {{"obj", "Joystick"}, {"on", false}, {"f", on["f"]}}).empty())
        << "the stick shows at frame " << on["f"];
  }
  EXPECT_TRUE(hidden.events("seen").empty()) << "seen from inside at " << hidden.events("seen")[0]["t"];
  EXPECT_TRUE(hidden.events("anim", {{"obj", "Teacher"}, {"state", "Run"}}).empty());

  Outcome pursued = play(p, "pursued");
  ASSERT_EQ(pursued.events("seen").size(), 1u);
  double hid = pursued.trace[pursued.find("active", {{"obj", "HideShade"}, {"on", true}})]["t"].get<double>();
  EXPECT_GT(hid, pursued.events("seen")[0]["t"].get<double>());
  int caught = pursued.find("anim", {{"obj", "Teacher"}, {"state", "Catch"}});
  ASSERT_GE(caught, 0) << "she runs to him inside and catches him";
  EXPECT_GT(pursued.trace[caught]["t"].get<double>(), hid);
  EXPECT_FALSE(pursued.events("text", {{"obj", "FailReason"}, {"value", "CAUGHT!"}}).empty());
}

INSTANTIATE_TEST_SUITE_P(House, HidingPlaces,
                         ::testing::Values(Place{"wardrobe", 43.07}, Place{"curtain", 46.05}, Place{"cupboard", 37.83}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HidingScenario, TheTaskButtonSaysHideThenLeaveAndLeavingGivesTheStickBack) {
  Outcome r = runScenario("hide-leave.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events("error").empty()) << r.events("error")[0];
  auto labels = r.events("text", {{"obj", "Label"}});
  std::string said;
  for (const auto& l : labels) said += l["value"].get<std::string>() + " ";
  EXPECT_NE(said.find("HIDE LEAVE HIDE"), std::string::npos) << said;
  EXPECT_EQ(r.events("active", {{"obj", "HideShade"}, {"on", false}}).size(), 1u);
  // Shown when play starts, gone while he hides, back when he leaves.
  EXPECT_EQ(r.events("active", {{"obj", "Joystick"}, {"on", true}}).size(), 2u);
  EXPECT_EQ(r.events("active", {{"obj", "Joystick"}, {"on", false}}).size(), 2u) << "the opening's and the hiding's";
}

}  // namespace
