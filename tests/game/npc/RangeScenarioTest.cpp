// The NPC range scene of the game's own content, played headless for two
// minutes with nobody at the controls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>

#include "engine/ui/KeyRouting.h"
#include "game/GameWorld.h"
#include "game/npc/AI.h"
#include "kit/Look.h"
#include "kit/NPCDamage.h"
#include "kit/PlayerWeapon.h"

namespace {

using nlohmann::json;

TEST(RangeScenario, TwoMinutesOfPatrolsFightsAndAHunt) {
  engine::Run w{PH_SOURCE_CONTENT, ""};
  testworld::prepareGame(w);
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
  // Every shot is seen: the shooter's attack animation plays, a hit NPC
  // flinches, and the hunter's shots take the player's health.
  std::set<std::string> shot, flinched;
  for (const auto& line : w.trace.lines("anim")) {
    json e = json::parse(line);
    if (e["state"] == "Shoot") shot.insert(e["obj"]);
    if (e["state"] == "Hit") flinched.insert(e["obj"]);
  }
  EXPECT_TRUE(shot.count("Hunter"));
  EXPECT_GE(flinched.size(), 2u);
  bool playerHurt = false;
  for (const auto& line : w.trace.lines("text")) {
    json e = json::parse(line);
    playerHurt = playerHurt || (e["obj"] == "HealthText" && e["value"] != "HEALTH 100");
  }
  EXPECT_TRUE(playerHurt);
  EXPECT_TRUE(patrolled.count("Patroller"));
  EXPECT_TRUE(patrolled.count("Recruit1")) << "the spawner's NPCs patrol their route";
  EXPECT_TRUE(factionsFought);
  EXPECT_TRUE(hunterFound);
  EXPECT_TRUE(someoneDied);
}

// The player's use action in the window build: its key acts through the
// range's on-screen Use button, and only while that button is in reach.
TEST(RangeScenario, TheUseKeyCommandsTheCompanionThroughItsButton) {
  engine::Run w{PH_SOURCE_CONTENT, ""};
  testworld::prepareGame(w);
  engine::Scene& scene = *w.scene;
  scene.service<engine::Ui>().setScreenSize({1280, 720});
  scene.loadNow(3);
  engine::KeyRouting keys(scene, engine::ControlMap::load(w.content));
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

// A range scene with the NPCs away and the player under test control.
class Range : public ::testing::Test {
 protected:
  void SetUp() override {
    testworld::prepareGame(w);
    scene.loadNow(3);
    player = &scene.get("Player");
    beforeFirstFrame();
    frames(2);
  }
  virtual void beforeFirstFrame() {}
  void TearDown() override { EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
  }
  // The player standing at `at`, he and his view facing `yaw`.
  void place(engine::Vec3 at, float yaw) {
    player->transform().setPosition(at);
    scene.get("CameraPivot").get<kit::Look>().rotationX = yaw;
    frames(2);
  }
  engine::Run w{PH_SOURCE_CONTENT, ""};
  engine::Scene& scene = *w.scene;
  engine::Object* player = nullptr;
};

TEST_F(Range, TheYardHasARimNobodyWalksOff) {
  scene.get("Spawner").setActive(false);
  scene.get("NPCs").setActive(false);
  struct Walk {
    engine::Vec3 from;
    float yaw;
  };
  // Each walk starts 15 from the middle and heads outward: yaw 180 is -z, 0 is +z, 90 is +x and
  // -90 is -x.
  for (const Walk& walk : {Walk{{0, 0, -15}, 180}, Walk{{0, 0, 15}, 0}, Walk{{15, 0, 0}, 90}, Walk{{-15, 0, 0}, -90}}) {
    SCOPED_TRACE(testing::Message() << "facing " << walk.yaw);
    place(walk.from, walk.yaw);
    scene.input().setAxis("Vertical", 1);
    frames(5 * 60);
    // The axis keeps its value until it is changed, so it is released before the next walk is
    // placed.
    scene.input().setAxis("Vertical", 0);
    engine::Vec3 at = player->transform().position();
    // Starting at 15, a straight walk of more than 3 that stays under 20 ends between 18 and 20.
    // The lower bound shows that he could move at all, and the height check below catches a fall.
    EXPECT_GT(glm::length(engine::flat(at - walk.from)), 3.0f) << "he walked";
    EXPECT_LT(std::abs(at.x), 20.0f);
    EXPECT_LT(std::abs(at.z), 20.0f);
    EXPECT_GT(at.y, -0.2f);
  }
}

TEST_F(Range, AShotFlashesAndLeavesAMarkAndAHitNpcFlinches) {
  scene.get("Hunter").setActive(false);
  // At the crate's side, looking at it.
  place({-6, 0, 1.5f}, 0);
  auto& gun = scene.get("Pistol").get<kit::PlayerWeapon>();
  ASSERT_TRUE(gun.Fire());
  frames(1);
  EXPECT_TRUE(scene.get("Pistol").child("MuzzleFlash").activeSelf());
  // The flash is on after 1 frame and must be off after 11, about 0.18 s.
  frames(10);
  EXPECT_FALSE(scene.get("Pistol").child("MuzzleFlash").activeSelf()) << "a flash is brief";
  engine::Object& mark = scene.get("HitMarks").child("HitMark0");
  ASSERT_TRUE(mark.activeSelf());
  // He stands at z = 1.5 looking along +z, so the mark lies about 1.9 ahead of him.
  EXPECT_NEAR(mark.transform().position().z, 3.4f, 0.05f) << "on the crate's near face";

  engine::Object& npc = scene.get("BlueA");
  engine::Vec3 at = npc.transform().position() - engine::Vec3(0, 0, 3);
  // Earlier lines are dropped, so that a flinch found below belongs to the second shot.
  w.trace.clearLines();
  place(at, 0);
  auto& health = npc.get<kit::NPCDamage>();
  float before = health.hitPoints;
  // Puts the last shot far back in time, so that the second one need not wait for the first.
  gun.lastShotTime = -16;
  ASSERT_TRUE(gun.Fire());
  frames(3);
  EXPECT_LT(health.hitPoints, before);
  bool flinched = false;
  for (const auto& line : w.trace.lines("anim")) {
    json e = json::parse(line);
    flinched = flinched || (e["obj"] == "BlueA" && e["state"] == "Hit");
  }
  EXPECT_TRUE(flinched);
}

// An unsilenced shot behind an NPC turns him on the shooter, whether he
// stood in the scene from the start or was spawned into it later.
struct Hearer {
  const char* npc;
  bool spawned;
};

class RangeHearing : public Range, public ::testing::WithParamInterface<Hearer> {
 protected:
  // Nobody else around to draw his eye.
  void beforeFirstFrame() override {
    for (const char* other : {"Patroller", "Guard", "Hunter", "BlueA", "BlueB", "RedA", "RedB", "Buddy"})
      if (other != std::string(GetParam().npc)) scene.findPath(std::string("NPCs/") + other)->setActive(false);
  }
};

TEST_P(RangeHearing, AnNpcHearsAShotBehindHim) {
  const Hearer& c = GetParam();
  auto& ai = scene.findPath(std::string("NPCs/") + c.npc)->get<game::AI>();
  for (int f = 0; f < 8 * 60 && !ai.object().activeInHierarchy(); ++f) frames(1);
  ASSERT_TRUE(ai.object().activeInHierarchy());
  // Past the grace after the player's weapon comes out.
  frames(3 * 60);
  const engine::Transform& t = ai.transform();
  engine::Vec3 behind = t.position() - engine::flat(t.forward()) * 5.0f;
  place({behind.x, 0, behind.z}, 0);
  ASSERT_FALSE(ai.heardPlayer);
  // The trigger pulled with the shoot button, as a player shoots.
  scene.input().setButton("Fire", true);
  frames(10);
  scene.input().setButton("Fire", false);
  EXPECT_TRUE(ai.heardPlayer);
  ASSERT_TRUE(ai.target);
  EXPECT_EQ(ai.target->name(), "Player");
}

INSTANTIATE_TEST_SUITE_P(Npcs, RangeHearing, ::testing::Values(Hearer{"Guard", false}, Hearer{"Recruit1", true}),
                         [](const auto& info) { return std::string(info.param.npc); });

}  // namespace
