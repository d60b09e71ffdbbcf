// The NPC range played through the real program, headless, for two minutes
// with nobody at the controls: patrols, a fight between the blue team
// (faction 1) and the red team (faction 3), and the hunter on the player.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "ScenarioRun.h"

namespace {

using namespace scenario;

const std::set<std::string> kBlue{"BlueA", "BlueB"}, kRed{"RedA", "RedB"};

std::string targetOf(const json& e) { return e["target"].is_null() ? "" : e["target"].get<std::string>(); }

// Each test plays its own run (a quarter of a second headless): the runs'
// folders are named after their tests.
class NpcRangeScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<Outcome>(runScenario("npc-range.json", "--scene 3 --max-seconds 120"));
  }
  std::unique_ptr<Outcome> run;
};

TEST_F(NpcRangeScenario, RunsTwoMinutesWithoutAnError) {
  ASSERT_EQ(run->status, 0) << run->err;
  EXPECT_EQ(run->err, "");
  auto scenes = run->events("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "npc-range");
  EXPECT_GE(run->trace.back()["t"].get<double>(), 119.9);
  EXPECT_TRUE(run->events("error").empty()) << run->events("error")[0];
  EXPECT_TRUE(run->events("log").empty()) << run->events("log")[0];
}

TEST_F(NpcRangeScenario, NpcsPatrolFactionsFightAndTheHunterFindsThePlayer) {
  std::set<std::string> patrolled;
  bool blueOnRed = false, redOnBlue = false, hunterOnPlayer = false;
  for (const json& e : run->events("npc", {{"state", "patrol"}})) patrolled.insert(e["obj"].get<std::string>());
  for (const json& e : run->events("npc", {{"state", "attack"}})) {
    std::string who = e["obj"], target = targetOf(e);
    blueOnRed |= kBlue.count(who) && kRed.count(target);
    redOnBlue |= kRed.count(who) && kBlue.count(target);
    hunterOnPlayer |= who == "Hunter" && target == "Player";
  }
  EXPECT_TRUE(patrolled.count("Patroller")) << "the route's patroller";
  EXPECT_TRUE(patrolled.count("Recruit1") && patrolled.count("Recruit2")) << "the spawner's recruits walk their route";
  EXPECT_TRUE(blueOnRed);
  EXPECT_TRUE(redOnBlue);
  EXPECT_TRUE(hunterOnPlayer);
}

// A change is traced once, when it happens: no NPC repeats its last state
// and target, each state is one of the behaviours, and nothing follows a
// death.
TEST_F(NpcRangeScenario, EachChangeOfBehaviourIsOneNpcEvent) {
  const std::set<std::string> states{"idle", "patrol", "watch", "attack", "search", "follow", "travel", "dead"};
  std::map<std::string, std::pair<std::string, std::string>> last;
  auto npcEvents = run->events("npc");
  ASSERT_GE(npcEvents.size(), 20u);
  for (const json& e : npcEvents) {
    std::string who = e["obj"], state = e["state"];
    EXPECT_TRUE(states.count(state)) << e;
    auto now = std::pair{state, targetOf(e)};
    if (auto it = last.find(who); it != last.end()) {
      EXPECT_NE(it->second, now) << "repeated: " << e;
      EXPECT_NE(it->second.first, "dead") << "after its death: " << e;
    }
    last[who] = now;
  }
  // Every NPC that is in the range from the start is traced on its spawn.
  for (const char* who : {"Patroller", "Guard", "Hunter", "BlueA", "BlueB", "RedA", "RedB", "Buddy"})
    EXPECT_TRUE(last.count(who)) << who;
}

}  // namespace
