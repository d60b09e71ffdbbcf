/*
 * Checks whom the NPC registry picks as a target, by distance, faction and the player's stance.
 * The tests place a caller and its candidates, run a frame, then ask through choose(), which calls
 * FindClosestTarget directly and leaves the answer in the caller's target and TargetAIComponent.
 * An NPC pick fills both; a player pick fills only the target.
 */
#include "game/npc/NpcWorld.h"

namespace {

using npctest::NpcWorld;

// The registry's target choice, on NPCs that stand still (their own
// perception has not started yet when it is asked).
class NPCRegistryTest : public NpcWorld {
 protected:
  game::AI& caller(int faction, engine::Vec3 at = {0, 0, -10}) {
    auto& ai = npc("Caller", at, [faction](game::AI& a) { a.factionNum = faction; });
    frames(1);
    return ai;
  }
  // Both fields are cleared first, because a pick left from an earlier call would look like a new
  // one when the search finds nobody.
  void choose(game::AI& ai, float range = 30) {
    ai.target.reset();
    ai.TargetAIComponent.reset();
    registry->FindClosestTarget(ai.object(), ai, ai.transform().position(), range, ai.factionNum);
  }
};

// The cases fit a range cut to 0.4 when crouching and 0.3 when prone: 25 becomes 10, which is not
// beyond the player at 10, while 26 becomes 10.4. Having heard the player lifts the cut, so 11 is
// enough.
TEST_F(NPCRegistryTest, CrouchingAndProneShrinkThePlayerRangeUnlessHeard) {
  auto& ai = caller(2);
  struct Case {
    const char* name;
    bool crouched, prone, heard;
    float range;
    bool picked;
  };
  // The player stands 10 away: crouching needs a range above 25, prone 33.4.
  const Case cases[] = {
      {"standing", false, false, false, 11, true},
      {"crouching, just out of sneak range", true, false, false, 25, false},
      {"crouching, inside sneak range", true, false, false, 26, true},
      {"crouching but heard", true, false, true, 11, true},
      {"prone, out of range", false, true, false, 33, false},
      {"prone, inside", false, true, false, 34, true},
  };
  for (const auto& c : cases) {
    body->crouched = c.crouched;
    body->prone = c.prone;
    ai.heardPlayer = c.heard;
    choose(ai, c.range);
    EXPECT_EQ(ai.target.get() == player, c.picked) << c.name;
    if (c.picked) {
      EXPECT_FLOAT_EQ(ai.targetEyeHeight, 0.45f) << c.name;
    }
  }
}

// The player at 110 units is beyond the range of 30, so only the other NPC can be picked. Both
// NPCs are reused and just their factions change between cases. The relation need not be mutual or
// listed: 4 leaves 1 alone, yet 3 attacks an unusual 7.
TEST_F(NPCRegistryTest, FactionsPickTheirFoes) {
  player->transform().setPosition({0, 0, 100});  // far away
  struct Case {
    int caller, other;
    bool picked;
  };
  const Case cases[] = {{1, 2, true}, {1, 3, true}, {1, 1, false}, {2, 1, true},  {2, 3, true}, {2, 2, false},
                        {3, 1, true}, {3, 2, true}, {3, 3, false}, {4, 1, false}, {3, 7, true}};
  auto& ai = caller(1);
  auto& other = npc("Other", {0, 0, -5});
  frames(1);
  for (const auto& c : cases) {
    ai.factionNum = c.caller;
    other.factionNum = c.other;
    choose(ai);
    EXPECT_EQ(ai.TargetAIComponent.get() == &other, c.picked) << c.caller << " vs " << c.other;
    if (c.picked) {
      EXPECT_EQ(ai.target.get(), &other.object());
      EXPECT_FLOAT_EQ(ai.targetEyeHeight, other.eyeHeight);
    }
  }
}

TEST_F(NPCRegistryTest, TiesKeepTheEarlierAndFactionOneNeverPicksThePlayer) {
  auto& ai = caller(1, {0, 0, -10});
  // First and Second both stand 4 units from the caller, so distance cannot decide and the one
  // created earlier wins.
  auto& first = npc("First", {4, 0, -10}, [](game::AI& a) { a.factionNum = 2; });
  npc("Second", {-4, 0, -10}, [](game::AI& a) { a.factionNum = 3; });
  frames(1);
  choose(ai);
  EXPECT_EQ(ai.TargetAIComponent.get(), &first);
  EXPECT_NEAR(ai.lastVisibleTargetPosition.y, first.transform().position().y + 0.4f, 1e-4f);
  // The player at 10 is nearer than nothing, but faction 1 does not pick him...
  first.object().setActive(false);
  scene.destroy(first.object());
  scene.destroy(scene.get("Second"));
  // Lets the destroyed foes leave the registry before it is asked again.
  frames(1);
  choose(ai);
  EXPECT_FALSE(ai.target);
  // ...unless it hunts him.
  ai.huntPlayer = true;
  choose(ai);
  EXPECT_EQ(ai.target.get(), player);
}

TEST_F(NPCRegistryTest, ThePlayerWinsOnlyWhenNearerThanTheNearestFoe) {
  auto& ai = caller(2, {0, 0, -10});
  auto& foe = npc("Foe", {0, 0, -4}, [](game::AI& a) { a.factionNum = 1; });
  frames(1);
  choose(ai);
  EXPECT_EQ(ai.TargetAIComponent.get(), &foe) << "the foe at 6 is nearer than the player at 10";
  // Now 15 away, the foe is still within the range of 30 but farther than the player at 10, so the
  // choice turns on distance alone.
  foe.transform().setPosition({0, 0, -25});
  choose(ai);
  EXPECT_EQ(ai.target.get(), player);
  EXPECT_FALSE(ai.TargetAIComponent);
}

}  // namespace
