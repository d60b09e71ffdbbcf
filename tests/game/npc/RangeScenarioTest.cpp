// The NPC range scene of the game's own content, played headless for two
// minutes with nobody at the controls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/KeyRouting.h"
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

// The player's use action in the window build: its key acts through the
// range's on-screen Use button, and only while that button is in reach.
TEST(RangeScenario, TheUseKeyCommandsTheCompanionThroughItsButton) {
  engine::World w{PH_SOURCE_CONTENT, ""};
  engine::registerEngineTypes(w.types);
  game::registerGameTypes(w.types);
  engine::installEngineServices(*w.scene);
  w.log.setEcho(false);
  engine::Scene& scene = *w.scene;
  scene.service<engine::Ui>().setScreenSize({1280, 720});
  scene.loadNow(3);
  engine::KeyRouting keys(scene);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      keys.apply();
      scene.frame(1.0f / 60);
    }
  };
  auto& buddy = scene.get("Buddy").get<game::AI>();
  engine::Object& player = scene.get("Player");
  engine::Object& controls = scene.get("Controls");
  frames(3);
  // Face the companion from two units away.
  player.transform().setPosition(buddy.transform().position() - engine::Vec3(0, 0, 2));
  player.transform().setRotation(engine::angleAxis(0, engine::kUp));
  frames(10);
  controls.setActive(false);
  keys.key("F", true);
  frames(2);
  keys.key("F", false);
  frames(40);
  EXPECT_FALSE(buddy.followPlayer) << "no button, no use";
  controls.setActive(true);
  keys.key("F", true);
  frames(2);
  keys.key("F", false);
  frames(2);
  EXPECT_TRUE(buddy.followPlayer);
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();
}

}  // namespace
