/*
 * Runs NPCs frame by frame in a test world and checks how they patrol, watch, follow, obey move
 * orders and hunt. A typical test lays a route, puts an NPC on it with its speeds set, lets time
 * pass and then reads the AI's behaviour name and fields. The fixture keeps the player far off, so
 * a test that needs him near has to move him itself.
 */
#include "NpcWorld.h"

namespace {

using npctest::NpcWorld;

class PatrolTest : public NpcWorld {
 protected:
  PatrolTest() { player->transform().setPosition({0, 0, -100}); }  // out of every range

  // The waypoints the NPC heads for, in order, over `s` seconds.
  std::vector<int> visits(game::AI& ai, kit::WaypointGroup& r, float s) {
    // Samples after every frame and records only changes. Frames with no waypoint of this route
    // are skipped without ending a run: 0, 0, none, 0, 1 gives {0, 1}.
    std::vector<int> out;
    for (int f = 0; f < static_cast<int>(s * 60); ++f) {
      frames(1);
      int n = -1;
      for (size_t i = 0; i < r.wayPoints.size(); ++i)
        if (r.wayPoints[i].get() == ai.curWayPoint.get()) n = static_cast<int>(i);
      if (n >= 0 && (out.empty() || out.back() != n)) out.push_back(n);
    }
    return out;
  }
  // The AI keeps a pointer to the route, so `r` must outlive the NPC. `first` counts from 1: 1
  // starts at index 0, and 3 at index 2.
  game::AI& walker(kit::WaypointGroup& r, engine::Vec3 at, int first = 1, bool once = false) {
    return npc("Walker", at, [&](game::AI& a) {
      a.waypointGroup = &r;
      a.firstWaypoint = first;
      a.patrolOnce = once;
      a.walkSpeed = 4;
      a.runSpeed = 6;
    });
  }
};

TEST_F(PatrolTest, ThreeWaypointsGoBackAndForth) {
  auto& r = route("R", {{-8, 0, 0}, {0, 0, 0}, {8, 0, 0}});
  auto& ai = walker(r, {-8, 0, 6});
  // Six entries take five arrivals: 6 units to the route and four legs of 8, so 38 units or 9.5 s
  // at speed 4, well within 16.
  std::vector<int> v = visits(ai, r, 16);
  // Must stop the test here, since the next line reads six elements through iterators.
  ASSERT_GE(v.size(), 6u);
  EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 6), (std::vector<int>{0, 1, 2, 1, 0, 1}));
  EXPECT_EQ(ai.behaviour(), "patrol");
}

TEST_F(PatrolTest, TwoWaypointsAlternate) {
  auto& r = route("R", {{-6, 0, 0}, {6, 0, 0}});
  auto& ai = walker(r, {-6, 0, 6});
  std::vector<int> v = visits(ai, r, 12);
  ASSERT_GE(v.size(), 4u);
  EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 4), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(PatrolTest, PatrolOnceStandsWatchAtTheLastWaypoint) {
  auto& r = route("R", {{-6, 0, 0}, {0, 0, 0}, {6, 0, 4}});
  auto& ai = walker(r, {-6, 0, 2}, 1, true);
  seconds(15);
  EXPECT_EQ(ai.behaviour(), "watch");
  // The watch post is the waypoint itself, while the body may halt short of it, as arrival counts
  // from just under 2.5.
  EXPECT_EQ(ai.startPosition, engine::Vec3(6, 0, 4));
  EXPECT_LT(glm::distance(ai.transform().position(), engine::Vec3(6, 0, 4)), 2.5f);
}

TEST_F(PatrolTest, PatrolOnceFromTheLastWaypointGoesThereAndStays) {
  auto& r = route("R", {{-6, 0, 0}, {0, 0, 0}, {6, 0, 4}});
  auto& ai = walker(r, {-6, 0, 2}, 3, true);
  std::vector<int> v = visits(ai, r, 8);
  EXPECT_EQ(v, (std::vector<int>{2}));
  EXPECT_EQ(ai.behaviour(), "watch");
  EXPECT_EQ(ai.startPosition, engine::Vec3(6, 0, 4));
}

TEST_F(PatrolTest, ExactlyTheArrivalDistanceIsNotArrived) {
  // Both points start about 7.2 from the NPC, so the first is not reached before the test moves
  // it.
  auto& r = route("R", {{0, 0, 0}, {0, 0, 0}});
  // Standing still (speed 0), the NPC keeps its first waypoint as long as it
  // stays exactly 2.5 away, and moves on at a hair less.
  auto& ai = npc("Still", {-4, 0, 6}, [&](game::AI& a) {
    a.waypointGroup = &r;
    a.walkSpeed = 0;
    a.runSpeed = 0;
  });
  frames(2);
  engine::Vec3 at = ai.transform().position();
  r.wayPoints[0]->transform().setPosition(at + engine::Vec3(2.5f, 0, 0));
  // Ten away, so that once the NPC switches to this waypoint it does not arrive at once and switch
  // back.
  r.wayPoints[1]->transform().setPosition(at + engine::Vec3(-10, 0, 0));
  seconds(2);
  // Checks the premise exactly: with any drift or rounding, the next check would no longer test
  // the boundary.
  ASSERT_EQ(glm::distance(ai.transform().position(), r.wayPoints[0]->transform().position()), 2.5f);
  EXPECT_EQ(ai.curWayPoint.get(), r.wayPoints[0].get());
  r.wayPoints[0]->transform().setPosition(at + engine::Vec3(2.49f, 0, 0));
  seconds(0.5f);
  EXPECT_EQ(ai.curWayPoint.get(), r.wayPoints[1].get())
      << ai.behaviour() << " " << glm::distance(ai.transform().position(), r.wayPoints[0]->transform().position());
}

TEST_F(PatrolTest, AHitWidensTheRangeSixFoldForSixSeconds) {
  auto& ai = npc("Guard", {0, 0, 0}, [](game::AI& a) { a.standWatch = true; });
  seconds(2);
  EXPECT_EQ(ai.attackRangeAmt, 30);
  ai.attackedTime = now();
  seconds(0.5f);
  EXPECT_EQ(ai.attackRangeAmt, 180);
  // The samples fall 0.5, 5.7 and 6.3 s after the hit, leaving 0.3 s on each side of the
  // six-second limit.
  seconds(5.2f);
  EXPECT_EQ(ai.attackRangeAmt, 180);
  seconds(0.6f);
  EXPECT_EQ(ai.attackRangeAmt, 30);
}

TEST_F(PatrolTest, AFollowerWalksRunsAndStopsByDistance) {
  auto& ai = npc("Buddy", {0, 0, 0}, [](game::AI& a) {
    a.standWatch = true;
    a.followPlayer = true;
    a.walkSpeed = 1;
    a.runSpeed = 6;
  });
  seconds(2);
  struct Case {
    float behind;
    float speed;
    const char* name;
  };
  // Each case waits long enough for the last run to be more than 2 s ago.
  const Case cases[] = {{3, 1, "walks at 3"}, {6, 6, "runs at 6"}, {2, 0, "stops at 2"}};
  for (const auto& c : cases) {
    seconds(2.5f);
    ai.lastRunTime = -10;
    // Measured from where the NPC stands now, because the earlier cases have moved it.
    player->transform().setPosition(ai.transform().position() + engine::Vec3(0, 0, c.behind));
    ai.agent->setStopped(true);
    frames(20);  // one pass
    EXPECT_FLOAT_EQ(ai.speedAmt, c.speed) << c.name;
    EXPECT_EQ(ai.behaviour(), "follow");
  }
}

TEST_F(PatrolTest, AnOrderedMoveTakesAPatrollerToStandWatchThere) {
  auto& r = route("R", {{-8, 0, 0}, {8, 0, 0}});
  auto& ai = walker(r, {-8, 0, 6});
  seconds(2);
  ai.GoToPosition({0, 0, 15}, true);
  seconds(0.4f);
  EXPECT_EQ(ai.behaviour(), "travel");
  EXPECT_FLOAT_EQ(ai.speedAmt, ai.runSpeed);
  seconds(6);
  EXPECT_EQ(ai.behaviour(), "watch");
  EXPECT_LT(glm::distance(ai.transform().position(), engine::Vec3(0, 0, 15)), 2.6f);
  // Without running, a patroller keeps to its route.
  auto& other = walker(r, {8, 0, 6});
  seconds(2);
  other.GoToPosition({0, 0, -15}, false);
  seconds(1);
  EXPECT_EQ(other.behaviour(), "patrol");
}

TEST_F(PatrolTest, TheFirstMovementStartMakesPassesFollowEveryFrame) {
  // A watcher away from home starts walking there: from that first start
  // to the next one, its passes come every frame instead of every 0.3 s.
  auto& ai = npc("Watcher", {0, 0, 0}, [](game::AI& a) { a.standWatch = true; });
  frames(1);
  ai.GoToPosition({0, 0, 12}, false);
  int framesAnimInit = 0;
  for (int f = 0; f < 60; ++f) {
    frames(1);
    // Passes 0.3 s apart would leave the flag set for about 18 frames, so a count of at most 2
    // shows that the second pass came right after the first.
    framesAnimInit += ai.animInit;
  }
  EXPECT_TRUE(ai.animInitialized);
  EXPECT_FALSE(ai.animInit) << "the second pass cleared it";
  EXPECT_GE(framesAnimInit, 1);
  EXPECT_LE(framesAnimInit, 2);
}

TEST_F(PatrolTest, HuntingSetLaterSpawnsAgainAndHunts) {
  auto& r = route("R", {{-8, 0, 0}, {8, 0, 0}});
  auto& ai = walker(r, {-8, 0, 6});
  seconds(2);
  ASSERT_EQ(ai.behaviour(), "patrol");
  // Kept before the flag changes, as only a later spawn time proves a second spawn.
  float spawned = ai.spawnTime;
  ai.huntPlayer = true;
  seconds(1);
  EXPECT_GT(ai.spawnTime, spawned) << "it spawned again";
  EXPECT_EQ(ai.factionNum, 2);
  // He still stands 100 units away, so hunting does not depend on his being in range.
  EXPECT_EQ(ai.target.get(), player);
  EXPECT_EQ(ai.AnimatorComponent->getInteger("AnimState"), 2) << "it runs after him";
}

}  // namespace
