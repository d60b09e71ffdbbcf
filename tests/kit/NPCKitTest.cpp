/*
 * Exercises what acts on NPCs from outside their own thinking: hits, their gun, the spawner, the
 * move trigger and the player's use command. The tests set up NPCs in the shared world, let time
 * run so they and the registry are ready, then call a component directly or move the player, and
 * read the result from the AI's fields, the registry or the trace. Where a test places objects by
 * hand and then shoots or uses, it first syncs the physics, so the query sees the new positions.
 */
#include "game/npc/NpcWorld.h"
#include "kit/MoveTrigger.h"
#include "kit/NPCSpawner.h"
#include "kit/PlayerUse.h"

namespace {

using npctest::NpcWorld;

class NPCKitTest : public NpcWorld {
 protected:
  // Builds an NPC that stands its ground and has no shooting range of its own, so changes in a
  // test come from what the test does. The zero range does not stop a test from calling fire() on
  // its gun directly.
  game::AI& calm(const std::string& name, engine::Vec3 at, int faction = 2) {
    return npc(name, at, [faction](game::AI& a) {
      a.factionNum = faction;
      a.standWatch = true;
      a.shootRange = 0;
    });
  }
  kit::NPCDamage& health(game::AI& ai) { return ai.object().get<kit::NPCDamage>(); }
};

// A friend turns on the player as a foe does, unless it ignores friendly fire. Even then the hit
// counts: damaged and attackedTime are set and health falls from 100 to 90; only the target and
// playerAttacked stay as they were.
TEST_F(NPCKitTest, AHitFromThePlayerTurnsTheNpcOnHim) {
  struct Case {
    const char* name;
    int faction;
    bool ignoreFriendlyFire;
    bool turned;
  };
  const Case cases[] = {{"foe", 2, false, true}, {"friend", 1, false, true}, {"friend ignoring", 1, true, false}};
  for (const auto& c : cases) {
    auto& ai = calm(c.name, {5, 0, 5}, c.faction);
    ai.ignoreFriendlyFire = c.ignoreFriendlyFire;
    frames(1);
    // The last argument is the attacker's AI, which is null for the player; a hit from another NPC
    // passes it.
    health(ai).ApplyDamage(10, player, nullptr);
    EXPECT_TRUE(ai.damaged) << c.name;
    EXPECT_FLOAT_EQ(ai.attackedTime, now()) << c.name;
    EXPECT_EQ(ai.target.get() == player, c.turned) << c.name;
    EXPECT_EQ(ai.playerAttacked, c.turned) << c.name;
    if (c.turned) {
      EXPECT_FLOAT_EQ(ai.targetEyeHeight, 0.45f) << c.name;
    }
    EXPECT_FLOAT_EQ(health(ai).hitPoints, 90) << c.name;
    // Removed with a frame to settle, so the next case starts without this NPC at the same spot.
    scene.destroy(ai.object());
    frames(1);
  }
}

TEST_F(NPCKitTest, AHitFromAnotherNpcMakesItTheTarget) {
  auto& victim = calm("Victim", {5, 0, 5}, 1);
  auto& shooter = calm("Shooter", {-5, 0, 5}, 2);
  frames(1);
  health(victim).ApplyDamage(10, &shooter.object(), &shooter);
  EXPECT_EQ(victim.TargetAIComponent.get(), &shooter);
  EXPECT_EQ(victim.target.get(), &shooter.object());
  EXPECT_FLOAT_EQ(victim.targetEyeHeight, shooter.eyeHeight);
}

TEST_F(NPCKitTest, DeathDestroysTheNpcAndTheRegistryDropsIt) {
  auto& ai = calm("Doomed", {5, 0, 5});
  calm("Other", {-5, 0, 5});
  frames(1);
  ASSERT_EQ(registry->Npcs().size(), 2u);
  // Exactly the full 100 hit points, so reaching zero is already enough to die.
  health(ai).ApplyDamage(100, player, nullptr);
  frames(1);
  EXPECT_EQ(scene.find("Doomed"), nullptr);
  EXPECT_EQ(registry->Npcs().size(), 1u);
  auto dead = w.trace.lines("npc");
  EXPECT_NE(std::find_if(dead.begin(), dead.end(),
                         [](const std::string& l) {
                           // Matches the raw trace text, so it depends on "obj" being written
                           // directly before "state".
                           return l.find("\"obj\":\"Doomed\",\"state\":\"dead\"") != std::string::npos;
                         }),
            dead.end());
}

TEST_F(NPCKitTest, TheNpcGunHitsWhatItAimsAtAtItsRateOfFire) {
  auto& shooter = calm("Shooter", {0, 0, -5});
  auto& victim = calm("Victim", {0, 0, 5}, 1);
  player->transform().setPosition({0, 0, -100});  // out of the line of fire
  frames(1);
  scene.service<engine::Physics>().syncTransforms();
  // The gun shoots at this remembered point, not at a target object, so the test sets it itself,
  // 0.9 above the victim's position.
  shooter.lastVisibleTargetPosition = victim.transform().position() + engine::Vec3(0, 0.9f, 0);
  auto& gun = shooter.object().get<kit::NPCAttack>();
  EXPECT_TRUE(gun.fire());
  EXPECT_FALSE(gun.fire()) << "too soon";
  EXPECT_FLOAT_EQ(health(victim).hitPoints, 90);
  // Long enough for the next shot to be allowed. The refused call in between costs no health and
  // is not counted, hence 10 damage twice and two shots.
  seconds(0.6f);
  EXPECT_TRUE(gun.fire());
  EXPECT_FLOAT_EQ(health(victim).hitPoints, 80);
  EXPECT_EQ(gun.shotsFired, 2);
}

TEST_F(NPCKitTest, TheSpawnerBringsPooledNpcsOntoTheirRoute) {
  auto& r = route("R", {{-10, 0, 10}, {10, 0, 10}});
  auto& pooled = calm("Pooled", {0, 0, 0});
  // Switched off before any frame runs, so it waits in the pool. standWatch is cleared because a
  // spawned NPC is expected to patrol the route from its first waypoint.
  pooled.object().setActive(false);
  pooled.standWatch = false;
  auto& sp = scene.createObject("Spawner");
  sp.transform().setPosition({-10, 0, 5});
  auto& spawner = sp.addComponent<kit::NPCSpawner>();
  spawner.npcs = {&pooled.object()};
  spawner.waypointGroup = &r;
  spawner.spawnDelay = 1;
  seconds(0.5f);
  EXPECT_FALSE(pooled.object().activeSelf());
  seconds(1.5f);
  ASSERT_TRUE(pooled.object().activeSelf());
  EXPECT_TRUE(pooled.spawned);
  EXPECT_EQ(pooled.NPCSpawnerComponent.get(), &spawner);
  EXPECT_EQ(pooled.curWayPoint.get(), r.wayPoints[0].get());
  EXPECT_EQ(pooled.behaviour(), "patrol");
  EXPECT_FALSE(spawner.spawnNext()) << "the pool is empty";
}

TEST_F(NPCKitTest, TheMoveTriggerSendsItsNpcsToANewHomeOnce) {
  auto& ai = calm("Guard", {5, 0, 5});
  auto& goal = scene.createObject("Goal");
  goal.transform().setPosition({5, 0, 15});
  auto& t = scene.createObject("Trigger");
  t.transform().setPosition({0, 1, -3});
  auto& box = t.addComponent<engine::BoxCollider>();
  box.isTrigger = true;
  // Centred at (0, 1, -3), the box spans z from -4 to -2, so the player moved to (0, 0, -3) stands
  // inside it while the guard at (5, 0, 5) stays outside.
  box.size = {2, 2, 2};
  auto& mover = t.addComponent<kit::MoveTrigger>();
  mover.npcsToMove = {&ai.object()};
  mover.moveTo = &goal;
  seconds(1);
  EXPECT_FALSE(ai.orderedMove);
  player->transform().setPosition({0, 0, -3});
  seconds(0.5f);
  EXPECT_TRUE(mover.used);
  EXPECT_TRUE(ai.orderedMove);
  EXPECT_EQ(ai.startPosition, engine::Vec3(5, 0, 15));
  seconds(0.5f);
  EXPECT_EQ(ai.behaviour(), "travel");
  EXPECT_EQ(ai.AnimatorComponent->getInteger("AnimState"), 2) << "an ordered move runs";
}

TEST_F(NPCKitTest, UsingAFriendTogglesItsFollowing) {
  auto& buddy = npc("Buddy", {0, 0, 2}, [](game::AI& a) {
    a.factionNum = 1;
    a.followOnUse = true;
    a.standWatch = true;
  });
  auto& cam = scene.get("Main Camera");
  cam.transform().setPosition({0, 1, 0});
  auto& use = player->addComponent<kit::PlayerUse>();
  seconds(1);
  scene.service<engine::Physics>().syncTransforms();
  use.Use();
  EXPECT_TRUE(buddy.followPlayer);
  seconds(1);
  // The second use goes through the button and a frame instead of a direct call, so the input
  // route is covered too.
  scene.input().press("Use");
  frames(1);
  EXPECT_FALSE(buddy.followPlayer);
  // followOnUse is still on, so the faction alone makes it refuse.
  buddy.factionNum = 2;
  seconds(1);
  use.Use();
  EXPECT_FALSE(buddy.followPlayer) << "a foe does not take commands";
}

}  // namespace
