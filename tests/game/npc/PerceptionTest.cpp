#include "NpcWorld.h"

#include <cmath>

namespace {

using npctest::NpcWorld;

// A guard 10 units south of the player, standing watch; it does not shoot
// (so nothing but perception changes) unless a test says so.
class PerceptionTest : public NpcWorld {
 protected:
  game::AI& guard(float yaw = 0, int faction = 2, engine::Vec3 at = {0, 0, -10}) {
    return npc(
        "Guard", at,
        [faction](game::AI& a) {
          a.factionNum = faction;
          a.standWatch = true;
          a.shootRange = 0;
          a.runSpeed = 0;
          a.walkSpeed = 0;
        },
        yaw);
  }
};

TEST_F(PerceptionTest, NothingIsSeenInTheFirstSecond) {
  auto& ai = guard();
  seconds(0.9f);
  EXPECT_FALSE(ai.targetVisible);
  EXPECT_EQ(ai.behaviour(), "watch");
  seconds(0.6f);
  EXPECT_TRUE(ai.targetVisible);
  EXPECT_EQ(ai.target.get(), player);
  EXPECT_FLOAT_EQ(ai.targetEyeHeight, 0.45f);
  EXPECT_EQ(ai.behaviour(), "attack");
}

TEST_F(PerceptionTest, FactionOneIgnoresAnUnhurtPlayerAndHisCapsuleBlocksIt) {
  auto& ai = guard(0, 1);
  seconds(1.5f);
  EXPECT_FALSE(ai.target) << "the registry never picks the player for faction 1";
  weapon->shootStartTime = now();
  seconds(0.4f);
  EXPECT_FALSE(ai.heardPlayer);
  // Made the target by the kit, he is still not seen through his own capsule.
  ai.aimAtPlayer();
  seconds(0.4f);
  EXPECT_FALSE(ai.targetVisible);
  // Once he has hurt the NPC he is seen and heard.
  ai.playerAttacked = true;
  ai.aimAtPlayer();
  seconds(0.4f);
  EXPECT_TRUE(ai.targetVisible);
}

TEST_F(PerceptionTest, HearsAnUnsilencedShotItCannotSee) {
  struct Case {
    const char* name;
    bool silenced;
    float droppedAgo;
    bool decoy;
    bool heard;
  };
  const Case cases[] = {
      {"unsilenced", false, 100, false, true},
      {"silenced", true, 100, false, false},
      {"1 s after a drop", false, 1, false, false},
      {"3 s after a drop", false, 3, false, true},
      {"while targeting another NPC", false, 100, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"Guard", "Decoy"})
      if (auto* old = scene.find(name)) scene.destroy(*old);
    weapon->shootStartTime = -100;
    frames(1);
    // Facing away, the guard does not see the player behind it.
    auto& ai = guard(180);
    if (c.decoy)
      npc("Decoy", {3, 0, -12}, [](game::AI& a) {
        a.factionNum = 1;
        a.standWatch = true;
        a.shootRange = 0;
      });
    seconds(1.5f);
    if (c.decoy) {
      EXPECT_EQ(ai.target.get(), &scene.get("Decoy"));
    } else {
      EXPECT_FALSE(ai.targetVisible);
    }
    EXPECT_FALSE(ai.heardPlayer);
    weapon->silentShots = c.silenced;
    body->dropTime = now() - c.droppedAgo;
    weapon->shootStartTime = now();
    seconds(0.4f);
    EXPECT_EQ(ai.heardPlayer, c.heard);
    if (c.heard) {
      EXPECT_NEAR(ai.timeout, weapon->shootStartTime + 6, 0.45f);
    }
  }
}

TEST_F(PerceptionTest, APlayerBehindIsSeenOnlyWhenTheNpcIsAlert) {
  // dot of the NPC's forward with the way to the player: -0.44 is seen,
  // -0.46 is "behind" unless something made the NPC alert.
  const float seen = glm::degrees(std::acos(-0.44f));
  const float behind = glm::degrees(std::acos(-0.46f));
  struct Case {
    const char* name;
    float yaw;
    int alert;  // 0 none, 1 sprinting, 2 hit 3 s ago, 3 searching, 4 heard
    bool visible;
  };
  const Case cases[] = {
      {"just in front of the line", seen, 0, true},
      {"just behind it", behind, 0, false},
      {"sprinting", behind, 1, true},
      {"hit lately", behind, 2, true},
      {"still searching", behind, 3, true},
      {"heard him", behind, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (auto* old = scene.find("Guard")) {
      scene.destroy(*old);
      frames(1);
    }
    body->sprintActive = c.alert == 1;
    auto& ai = guard(c.yaw);
    seconds(1.5f);
    if (c.alert == 2) ai.attackedTime = now() - 3;
    if (c.alert == 3) ai.timeout = now() + 3;
    if (c.alert == 4) ai.heardPlayer = true;
    ai.aimAtPlayer();
    seconds(0.35f);
    EXPECT_EQ(ai.targetVisible || ai.behaviour() == "attack", c.visible);
    if (!c.visible) {
      EXPECT_TRUE(ai.playerIsBehind);
    }
  }
}

// The hits of the sight ray are taken in the order the cast returns them:
// a wall returned after the target does not hide it.
TEST_F(PerceptionTest, HitsCountInCastOrder) {
  auto& ai = guard();
  seconds(1.5f);
  EXPECT_TRUE(ai.targetVisible) << "nothing but the player on the ray";
  struct Case {
    float z, thickness;
  };
  for (Case c : {Case{-2, 1}, Case{-5, 0.2f}}) {
    auto& w = wall("Wall", {0, 1, c.z}, {6, 2, c.thickness});
    seconds(0.35f);
    ASSERT_EQ(ai.hits.size(), 2u);
    bool wallFirst = &ai.hits[0].object() == &w;
    EXPECT_EQ(ai.targetVisible, !wallFirst) << "wall at " << c.z;
    w.setActive(false);
    scene.destroy(w);
    seconds(0.35f);
  }
}

TEST_F(PerceptionTest, ChangeFactionTwoLetsTheRegistryPickThePlayer) {
  auto& ai = guard(0, 1);
  seconds(1.5f);
  EXPECT_FALSE(ai.target);
  ai.ChangeFaction(2);
  seconds(0.35f);
  EXPECT_EQ(ai.target.get(), player);
}

}  // namespace
