/*
 * Checks how an NPC comes into the scene: whether it stays or is destroyed, what it is given on
 * activation, and which behaviour it settles into. Each test places NPCs through the fixture's
 * `npc` helper, setting fields in a callback where the defaults won't do, then lets time pass and
 * reads the registry, the log or the behaviour. The fields belong in that callback because the
 * NPC's start depends on them.
 */
#include "NpcWorld.h"

#include <algorithm>

namespace {

using npctest::NpcWorld;

// Counts whole lines equal to `s`; a line that merely contains it is not counted.
int count(const std::vector<std::string>& lines, const std::string& s) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), s));
}

TEST_F(NpcWorld, SpawnChanceZeroDestroysAndTheRegistryDropsIt) {
  auto& live = npc("Live", {5, 0, 5});
  npc("Doomed", {-5, 0, 5}, [](game::AI& ai) { ai.randomSpawnChance = 0; });
  frames(2);
  EXPECT_EQ(scene.find("Doomed"), nullptr);
  ASSERT_EQ(registry->Npcs().size(), 1u);
  EXPECT_EQ(registry->Npcs()[0].get(), &live);
  // A search walks only the live entry.
  registry->FindClosestTarget(live.object(), live, live.transform().position(), 30, live.factionNum);
  EXPECT_TRUE(w.log.errors().empty());
}

TEST_F(NpcWorld, SpawnChanceOneAlwaysStays) {
  // The x position follows the registry's size: sizes 0 to 4 give -4, -2, 0, 2 and 4. No spawn
  // chance is set, so the default is what gets tested.
  for (const char* name : {"A", "B", "C", "D", "E"}) npc(name, {float(registry->Npcs().size()) * 2 - 4, 0, 8});
  frames(2);
  EXPECT_EQ(registry->Npcs().size(), 5u);
}

TEST_F(NpcWorld, OffTheMeshLogsOnceAndStaysIdle) {
  auto& ai = npc("Stray", {100, 0, 100});
  seconds(3);
  // Three seconds are many frames, so a message repeated per frame would show up as a higher
  // count.
  EXPECT_EQ(count(w.log.lines(), game::AI::kNoNavmesh), 1);
  EXPECT_EQ(ai.behaviour(), "idle");
  EXPECT_EQ(ai.transform().position(), engine::Vec3(100, 0, 100));
}

TEST_F(NpcWorld, ActivationAddsTwoQuietThreeDimensionalSources) {
  auto& ai = npc("Guard", {5, 0, 5}, [](game::AI& a) { a.footStepVol = 0.3f; });
  auto sources = ai.object().getComponentsInChildren<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0], ai.footstepsFx.get());
  EXPECT_EQ(sources[1], ai.vocalFx.get());
  for (auto* s : sources) {
    EXPECT_EQ(s->spatialBlend, 1);
    EXPECT_EQ(s->dopplerLevel, 0);
    EXPECT_EQ(s->maxDistance, 10);
    EXPECT_EQ(s->rolloffMode, engine::Rolloff::Linear);
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_TRUE(s->bypassEffects && s->bypassListenerEffects && s->bypassReverbZones);
  }
  EXPECT_FLOAT_EQ(sources[0]->volume, 0.3f);
  EXPECT_FLOAT_EQ(sources[1]->volume, 0.7f);
  EXPECT_EQ(ai.searchMask, 1059841);
  ai.object().setActive(false);
  ai.object().setActive(true);
  // Activating again adds a second pair and leaves the first in place, hence 2 + 2 = 4.
  EXPECT_EQ(ai.object().getComponentsInChildren<engine::AudioSource>().size(), 4u);
}

TEST_F(NpcWorld, WithARouteButStandWatchItWatchesAtHome) {
  auto& r = route("R", {{5, 0, 0}, {10, 0, 0}});
  auto& ai = npc("Guard", {-5, 0, 5}, [&](game::AI& a) {
    a.waypointGroup = &r;
    a.standWatch = true;
  });
  seconds(3);
  EXPECT_EQ(ai.behaviour(), "watch");
  EXPECT_LT(glm::distance(ai.transform().position(), engine::Vec3(-5, 0, 5)), 0.3f);
}

TEST_F(NpcWorld, FirstWaypointOnAnEmptyEntryStandsWatch) {
  auto& r = route("R", {{5, 0, 0}, {10, 0, 0}});
  r.wayPoints.emplace_back();
  auto& ai = npc("Guard", {-5, 0, 5}, [&](game::AI& a) {
    a.waypointGroup = &r;
    // The route has two points and an empty third entry; 3 picks that one, as waypoints are
    // counted from one here.
    a.firstWaypoint = 3;
  });
  seconds(2);
  EXPECT_EQ(ai.behaviour(), "watch");
}

}  // namespace
