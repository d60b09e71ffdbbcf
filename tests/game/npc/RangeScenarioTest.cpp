// The NPC range scene of the game's own content, played headless for two
// minutes with nobody at the controls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/npc/AI.h"

namespace {

using nlohmann::json;

TEST(RangeScenario, TwoMinutesOfPatrolsFightsAndAHunt) {
  engine::World w{PH_SOURCE_CONTENT, ""};
  engine::registerEngineTypes(w.types);
  game::registerGameTypes(w.types);
  engine::installEngineServices(*w.scene);
  w.log.setEcho(false);
  w.trace.captureLines(true);
  w.scene->loadNow(3);
  ASSERT_EQ(w.scene->sceneName(), "npc-range");
  std::map<std::string, int> faction;
  w.scene->forEachObject([&](engine::Object& o) {
    if (auto* ai = o.getComponent<game::AI>()) faction[o.name()] = ai->huntPlayer ? 2 : ai->factionNum;
  });
  ASSERT_GE(faction.size(), 8u);
  for (int f = 0; f < 120 * 60; ++f) w.scene->frame(1.0f / 60);

  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();
  std::set<std::string> patrolled;
  bool factionsFought = false, hunterFound = false, someoneDied = false;
  const std::set<std::string> states{"idle", "patrol", "watch", "attack", "search", "follow", "travel", "dead"};
  for (const auto& line : w.trace.lines("npc")) {
    json e = json::parse(line);
    std::string who = e["obj"], state = e["state"];
    EXPECT_TRUE(states.count(state)) << line;
    if (state == "patrol") patrolled.insert(who);
    if (state == "dead") someoneDied = true;
    if (state != "attack" || e["target"].is_null()) continue;
    std::string target = e["target"];
    if (who == "Hunter" && target == "Player") hunterFound = true;
    if (faction.count(target) && faction[target] != faction[who]) factionsFought = true;
  }
  EXPECT_TRUE(patrolled.count("Patroller"));
  EXPECT_TRUE(patrolled.count("Recruit1")) << "the spawner's NPCs patrol their route";
  EXPECT_TRUE(factionsFought);
  EXPECT_TRUE(hunterFound);
  EXPECT_TRUE(someoneDied);
}

}  // namespace
