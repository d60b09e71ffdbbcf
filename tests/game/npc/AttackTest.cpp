/*
 * Runs a hostile NPC against a player who stands still and checks when it turns, chases, shoots,
 * searches, gives up and taunts. Most tests get their NPC from shooter(), which places it at an
 * exact distance, then step the scene and read the AI's public state or the shot counter of its
 * NPCAttack. Timings are found by watching that state change from frame to frame, so they are only
 * as fine as one frame. The taunt test reads the audio trace instead.
 */
#include "NpcWorld.h"

#include <cmath>

namespace {

using npctest::NpcWorld;

// Horizontal angle between the NPC's forward and the way to the player.
float aimError(game::AI& ai, engine::Object& at) {
  // The height difference is dropped, so a player standing higher or lower adds no error.
  engine::Vec3 d = at.transform().position() - ai.transform().position();
  d.y = 0;
  return engine::angleBetween(ai.transform().forward(), d);
}

class AttackTest : public NpcWorld {
 protected:
  // A shooter standing watch `dist` from the player on a 3-4-5 line (so
  // the distance is exact and the way to him lies along no world axis),
  // facing `yaw`.
  game::AI& shooter(float dist, float yaw, float runSpeed = 6) {
    // For a distance of 10 this gives (6, 0, -8), and the root of 36 + 64 is exactly 10.
    auto& ai = npc(
        "Shooter", {dist * 0.6f, 0, -dist * 0.8f},
        [runSpeed](game::AI& a) {
          a.standWatch = true;
          a.factionNum = 2;
          a.runSpeed = runSpeed;
        },
        yaw);
    frames(1);
    // The player stands at the NPC's height, so distances are exact.
    player->transform().setPosition({0, ai.transform().position().y, 0});
    return ai;
  }
  int shots(game::AI& ai) { return ai.object().get<kit::NPCAttack>().shotsFired; }
};

TEST_F(AttackTest, AtTenItStopsTurnsAndShootsOnceAimed) {
  // The way to the player lies at a yaw of about -37, so from 60 it has to turn some 97 degrees
  // before it may shoot.
  auto& ai = shooter(10, 60);
  engine::Vec3 start = ai.transform().position();
  // No angle is negative, so -1 means that no shot has been fired yet. The loop ends at the first
  // shot or after 240 frames.
  float errorAtShot = -1;
  for (int f = 0; f < 60 * 4 && errorAtShot < 0; ++f) {
    frames(1);
    if (shots(ai) > 0) errorAtShot = aimError(ai, *player);
  }
  ASSERT_GE(errorAtShot, 0) << "it shot";
  EXPECT_LT(errorAtShot, 3.0f);
  EXPECT_LT(glm::distance(ai.transform().position(), start), 0.05f) << "it stood still";
  EXPECT_EQ(ai.behaviour(), "attack");
}

TEST_F(AttackTest, AtTwentyItChasesWithoutShooting) {
  auto& ai = shooter(20, 0);
  // Gives it time to notice the player and start running before the distance is measured. At speed
  // 6 the next half second covers about 3, and the test asks for more than 1.
  seconds(1.6f);
  engine::Vec3 before = ai.transform().position();
  seconds(0.5f);
  EXPECT_EQ(shots(ai), 0);
  EXPECT_LT(glm::distance(ai.transform().position(), player->transform().position()),
            glm::distance(before, player->transform().position()) - 1)
      << "it runs at the player";
  EXPECT_EQ(ai.AnimatorComponent->getInteger("AnimState"), 2);
}

// The limit itself is out of range: at exactly 15 it neither fires nor comes closer.
TEST_F(AttackTest, AtExactlyShootRangeItTurnsButDoesNotShoot) {
  auto& ai = shooter(15, 0);
  seconds(4);
  EXPECT_EQ(shots(ai), 0);
  EXPECT_LT(aimError(ai, *player), 3.0f) << "it turned to the player";
  EXPECT_NEAR(glm::distance(ai.transform().position(), player->transform().position()), 15, 1e-3f);
}

TEST_F(AttackTest, AShotLastsFromPointSevenToOnePointFourFiveSeconds) {
  auto& ai = shooter(8, 0);
  auto& gun = ai.object().get<kit::NPCAttack>();
  gun.fireRate = 0;
  std::vector<float> lengths;
  float began = -1;
  // Holds attackFinished as it was one frame earlier. A change from true to false marks the start
  // of a shot, and the change back marks its end.
  bool wasFinished = true;
  for (int f = 0; f < 60 * 30; ++f) {
    frames(1);
    if (wasFinished && !ai.attackFinished) {
      began = now();
    } else if (!wasFinished && ai.attackFinished) {
      lengths.push_back(now() - began);
      EXPECT_NEAR(gun.lastFireTime - began, 0.35f, 0.02f) << "the bullet leaves 0.35 s in";
      EXPECT_NEAR(ai.attackTime, gun.lastFireTime + 2, 1e-4f);
    }
    if (!ai.attackFinished) {
      ASSERT_EQ(ai.AnimatorComponent->getInteger("AnimState"), 3) << "no stop during a shot idles it";
    }
    wasFinished = ai.attackFinished;
  }
  ASSERT_GE(lengths.size(), 5u);
  for (float l : lengths) {
    // One frame is about 0.017 s, so the 0.02 allows for a change seen one frame late.
    EXPECT_GE(l, 0.7f - 0.02f);
    EXPECT_LE(l, 1.45f + 0.02f);
  }
}

TEST_F(AttackTest, LostBehindAWallItSearchesSixSecondsThenGivesUp) {
  // It cannot move, so it stays where the wall hides the player. His body
  // is on a layer the sight ray does not hit, so the wall is its only hit.
  player->setLayer(1);
  auto& ai = shooter(10, 0, 0);
  // Below the distance of 10, so it sees the player without shooting at him.
  ai.shootRange = 5;
  seconds(1.6f);
  ASSERT_TRUE(ai.targetVisible);
  auto& w = wall("Wall", glm::mix(ai.transform().position(), player->transform().position(), 0.5f), {2, 4, 2});
  float hidden = now();
  float gaveUp = -1;
  for (int f = 0; f < 60 * 10 && gaveUp < 0; ++f) {
    frames(1);
    if (ai.behaviour() != "attack" && ai.behaviour() != "search") gaveUp = now();
  }
  // Exactly one hit, the wall, shows that the sight ray was blocked by it and by nothing else.
  ASSERT_EQ(ai.hits.size(), 1u);
  EXPECT_EQ(&ai.hits[0].object(), &w);
  EXPECT_NEAR(gaveUp - hidden, 6, 0.4f);
  EXPECT_FALSE(ai.targetVisible);
  EXPECT_FALSE(ai.heardPlayer);
}

TEST_F(AttackTest, AHunterNeverGivesUpWhileThePlayerIsActive) {
  wall("Wall", {0, 1, -8}, {6, 2, 1});  // in the way now and then
  auto& ai = npc("Hunter", {3, 0, -18}, [](game::AI& a) {
    a.huntPlayer = true;
    a.runSpeed = 0;
    // Starts as 1 so that the 2 found below must come from huntPlayer.
    a.factionNum = 1;
  });
  seconds(20);
  EXPECT_EQ(ai.factionNum, 2);
  EXPECT_EQ(ai.target.get(), player);
  EXPECT_EQ(ai.attackRange, 2048);
  EXPECT_EQ(ai.attackRangeAmt, 30) << "the range in effect keeps its activation value";
  EXPECT_TRUE(ai.behaviour() == "search" || ai.behaviour() == "attack");
  player->setActive(false);
  seconds(1);
  EXPECT_FALSE(ai.target);
}

TEST_F(AttackTest, TauntsFollowTheAlertAtMostOncePerDelay) {
  npc("Taunter", {0, 0, -10}, [](game::AI& a) {
    a.standWatch = true;
    a.factionNum = 2;
    // No distance is below 0, so it never fires. That matters because every sound played other
    // than the alert is counted as a taunt below.
    a.shootRange = 0;
    a.tauntSnds = {{npctest::kLine}};
    a.alertSnds = {{"game/npc/data/alert.wav"}};
  });
  seconds(30);
  std::vector<float> taunts;
  int alerts = 0;
  bool alertFirst = false;
  for (const auto& line : w.trace.lines("audio")) {
    if (line.find("\"play\"") == std::string::npos) continue;
    if (line.find("alert.wav") != std::string::npos) {
      alertFirst = alertFirst || taunts.empty();
      ++alerts;
    } else {
      auto t = line.find("\"t\":");
      // The searched key is 4 characters long, so the number starts at t + 4, and stof stops at
      // the first character after it.
      taunts.push_back(std::stof(line.substr(t + 4)));
    }
  }
  EXPECT_EQ(alerts, 1);
  EXPECT_TRUE(alertFirst);
  ASSERT_GE(taunts.size(), 4u) << "about one per 4 s at chance one half";
  for (size_t i = 1; i < taunts.size(); ++i) EXPECT_GE(taunts[i] - taunts[i - 1], 2.0f);
  // If no taunt were skipped, one every 2 s would come to about 15 in 30 s.
  EXPECT_LT(taunts.size(), 15u);
}

}  // namespace
