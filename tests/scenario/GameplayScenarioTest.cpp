// The gameplay scene played through the real program on the real house:
// won by the bot, lost by doing nothing, by walking into the teacher and to
// the clock, paused, restarted and left; and a first install played from
// the menu through level 1.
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
  // Each win earns its coins on top of a fresh store's first ones; the
  // last level has no next one to open.
  EXPECT_FALSE(r.events("prefs", {{"key", "Coins"}, {"value", 150}}).empty());
  EXPECT_TRUE(r.events("seen").empty());
  // Done, unseen and with time to spare: all three stars.
  EXPECT_EQ(r.events("stars", {{"level", level}, {"run", 3}, {"best", 3}}).size(), 1u);
  // The completion panel shows what was earned and the new total.
  EXPECT_FALSE(r.events("text", {{"obj", "CoinsEarned"}, {"value", "+100"}}).empty());
  EXPECT_FALSE(r.events("text", {{"obj", "CoinsTotal"}, {"value", "150"}}).empty());
  auto unlocked = r.events("prefs", {{"key", "LevelLock"}, {"value", level + 1}});
  EXPECT_EQ(unlocked.size(), level < 4 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayWins, ::testing::Values(1, 2, 3, 4));

// A player who taps PLAY and does nothing stays unseen in the entry; the
// level is lost when the teacher ends her route and finds no prank done.
struct IdleLoss {
  int level;
  const char* resultView;
  double resultAt;  // game seconds: the result check
  double failAt;    // the fail panel
  double timer;     // the level's countdown, never reached
};

class DoingNothingLoses : public ::testing::TestWithParam<IdleLoss> {};

TEST_P(DoingNothingLoses, ByTheResultCheckAtTheEndOfHerRoute) {
  const IdleLoss& c = GetParam();
  Outcome r = runScenario("gameplay-idle-" + std::to_string(c.level) + ".json");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  EXPECT_TRUE(r.events("anim", {{"obj", "Teacher"}, {"state", "Run"}}).empty()) << "she saw the player";
  auto views = r.events("active", {{"obj", c.resultView}, {"on", true}});
  ASSERT_FALSE(views.empty());
  EXPECT_NEAR(views.back()["t"].get<double>(), c.resultAt, 0.1);
  EXPECT_NEAR(timeOf(r, "active", {{"obj", "FailPanel"}, {"on", true}}), c.failAt, 0.1);
  EXPECT_LT(c.failAt, c.timer);
  EXPECT_LT(timeOf(r, "active", {{"obj", "CompletePanel"}, {"on", true}}), 0);
  EXPECT_TRUE(r.events("prefs", {{"key", "LevelLock"}, {"value", c.level + 1}}).empty());
  EXPECT_NEAR(timeOf(r, "text", {{"obj", "FailReason"}, {"value", "TOO LATE!"}}), c.failAt, 0.1);
}

// Level 1 ends with her sitting down unharmed before the panel shows.
INSTANTIATE_TEST_SUITE_P(Levels, DoingNothingLoses,
                         ::testing::Values(IdleLoss{1, "FullCam", 50.3, 52.3, 100},
                                           IdleLoss{2, "FullCam2", 60.33, 60.33, 120},
                                           IdleLoss{3, "BathCam", 83.77, 83.77, 150},
                                           IdleLoss{4, "FullCam2", 70.33, 70.33, 150}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(GameplayScenario, WalkingIntoTheTeacherPlaysTheCatch) {
  Outcome r = runScenario("gameplay-careless-2.json");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  double seen = timeOf(r, "anim", {{"obj", "Teacher"}, {"state", "Run"}});
  // Her sight ray found the player: the cue shows at that very step.
  auto sighting = r.events("seen");
  ASSERT_EQ(sighting.size(), 1u);
  EXPECT_GT(sighting[0]["dist"].get<double>(), 1.0);
  double cue = timeOf(r, "active", {{"obj", "SeenCue"}, {"on", true}});
  EXPECT_GE(cue, sighting[0]["t"].get<double>());
  EXPECT_LE(cue - sighting[0]["t"].get<double>(), 1.0 / 60 + 1e-6);
  EXPECT_GE(timeOf(r, "audio", {{"obj", "SeenCue"}, {"op", "play"}}), 0);
  EXPECT_GE(timeOf(r, "active", {{"obj", "SeenMark"}, {"on", true}}), 0);
  EXPECT_NEAR(seen, sighting[0]["t"].get<double>(), 1.0 / 60 + 1e-6);
  double reached = timeOf(r, "active", {{"obj", "FullCam"}, {"on", true}});
  double caught = timeOf(r, "anim", {{"obj", "Teacher"}, {"state", "Catch"}});
  ASSERT_GE(seen, 0);
  // She runs the player down, keeps running two seconds, catches him and
  // shows the fail panel three seconds later.
  EXPECT_GT(reached, seen);
  EXPECT_NEAR(caught - reached, 2.0, 0.02);
  EXPECT_NEAR(timeOf(r, "active", {{"obj", "CaughtText"}, {"on", true}}), caught, 1e-6);
  EXPECT_NEAR(timeOf(r, "active", {{"obj", "FailPanel"}, {"on", true}}) - caught, 3.0, 0.02);
  EXPECT_FALSE(r.events("text", {{"obj", "FailReason"}, {"value", "CAUGHT!"}}).empty());
  EXPECT_EQ(r.events("active", {{"obj", "FailPanel"}, {"on", true}}).size(), 1u);
  EXPECT_EQ(r.events("active", {{"obj", "LookArea"}, {"on", false}}).back()["t"].get<double>(), reached);
  EXPECT_TRUE(r.events("active", {{"obj", "FullCam2"}, {"on", true}}).empty()) << "no result check";
}

TEST(GameplayScenario, RestartLoadsTheLevelAfreshAtFullSpeed) {
  Outcome r = runScenario("gameplay-restart.json");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  auto scenes = r.events("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["index"], 2);
  EXPECT_NEAR(scenes[1]["rt"].get<double>(), 13.0, 0.02);
  std::vector<json> again = r.sceneVisit(2, 1);
  // The clock runs again, the countdown and the briefing start over and
  // the level stays the one being played.
  EXPECT_EQ(r.events("timescale").back()["value"], 1);
  EXPECT_FALSE(matching(again, "text", {{"obj", "TimerText"}, {"value", "01:39"}}).empty());
  EXPECT_FALSE(matching(again, "text", {{"obj", "BriefingText"}, {"value", "F"}}).empty());
  EXPECT_TRUE(matching(again, "active", {{"obj", "PausePanel"}, {"on", true}}).empty());
  for (const json& e : r.events("prefs", {{"key", "CurrentLevel"}})) EXPECT_EQ(e["value"], 1);
}

TEST(GameplayScenario, AFreshInstallPlaysLevelOneToTheEndAndOpensLevelTwo) {
  Outcome r = runScenario("fresh-install-autoplay.json", "--autoplay");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  std::vector<int> order;
  for (const json& e : r.events("scene")) order.push_back(e["index"]);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 1}));
  std::vector<json> play = r.sceneVisit(2);
  // The first briefing of level 1 opens with its hint; the bot puts it away.
  auto hint = matching(play, "text", {{"obj", "HintText"}});
  ASSERT_EQ(hint.size(), 1u);
  EXPECT_NE(hint[0]["value"].get<std::string>().find("corner view"), std::string::npos);
  EXPECT_EQ(matching(play, "prefs", {{"key", "HintSeen1"}, {"value", 1}}).size(), 1u);
  EXPECT_FALSE(matching(play, "active", {{"obj", "CompletePanel"}, {"on", true}}).empty());
  EXPECT_TRUE(matching(play, "active", {{"obj", "FailPanel"}, {"on", true}}).empty());
  auto coins = r.events("prefs", {{"key", "Coins"}});
  ASSERT_FALSE(coins.empty());
  EXPECT_EQ(coins.front()["value"], 50);
  EXPECT_EQ(coins.back()["value"], 150);
  EXPECT_FALSE(matching(play, "prefs", {{"key", "LevelLock"}, {"value", 2}}).empty());
  // Next leads back to the level select, where level 2 now opens.
  std::vector<json> select = r.sceneVisit(1, 1);
  EXPECT_EQ(matching(select, "interactable", {{"obj", "Level2Bt"}, {"on", true}}).size(), 1u);
  EXPECT_EQ(matching(select, "active", {{"obj", "Lock2"}, {"on", false}}).size(), 1u);
}

TEST(GameplayScenario, LingeringAtTheBriefingRunsTheClockOut) {
  Outcome r = runScenario("gameplay-linger.json");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  double zero = timeOf(r, "text", {{"obj", "TimerText"}, {"value", "00:00"}});
  double fail = timeOf(r, "active", {{"obj", "FailPanel"}, {"on", true}});
  // The label floors the seconds: 00:00 shows for the last second.
  EXPECT_NEAR(zero, 99.0, 0.05);
  EXPECT_NEAR(fail, 100.0, 0.05);
  EXPECT_NEAR(timeOf(r, "text", {{"obj", "FailReason"}, {"value", "TIME'S UP!"}}), fail, 1e-6);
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

// The pause panel's look speed starts from the stored setting, stops at
// its end, and is stored at each change; closed, the panel takes no clicks.
TEST(GameplayScenario, TheLookSpeedOfThePausePanelIsStored) {
  Outcome r = runScenario("gameplay-look-speed.json");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  std::vector<json> stored;
  for (const json& e : r.events("prefs", {{"key", "LookSensitivity"}})) stored.push_back(e["value"]);
  EXPECT_EQ(stored, (std::vector<json>{275, 300, 275}));
  EXPECT_EQ(r.step(6)["status"], "ignored");
}

}  // namespace

namespace {

// The front door opens on the porch: walking out of it, straight or at a
// slant past its jambs, reaches the trigger outside that fails the level.
class FrontDoor : public ::testing::TestWithParam<const char*> {};

TEST_P(FrontDoor, WalkingOutReachesTheFailTriggerOnThePorch) {
  Outcome r = runScenario(std::string("gameplay-front-door-") + GetParam() + ".json");
  ASSERT_EQ(r.status, 0) << r.err;
  expectNoErrors(r);
  // The camera faces +x: the stick's right walks out of the house (-z).
  double walked = r.step(2)["t"].get<double>();
  double out = timeOf(r, "trigger", {{"a", "Player"}, {"b", "FrontDoorFail"}, {"phase", "enter"}});
  ASSERT_GT(out, walked) << "the player is stopped in the doorway";
  EXPECT_LT(out - walked, 1.5);
  EXPECT_NEAR(timeOf(r, "active", {{"obj", "FailPanel"}, {"on", true}}), out, 1e-6);
  EXPECT_NEAR(timeOf(r, "text", {{"obj", "FailReason"}, {"value", "YOU LEFT THE HOUSE!"}}), out, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Paths, FrontDoor, ::testing::Values("straight", "slanted"));

}  // namespace
