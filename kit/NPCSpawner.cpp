/*
 * Spawns pooled NPCs on a timer: start() runs a sequence that waits, then calls spawnNext() until
 * the pool is used up. `spawnedCount` is both the tally and the next index. The op SpawnNext
 * shares it, so a spawn by hand shortens the timed run and does not repeat an entry.
 */
#include "kit/NPCSpawner.h"

#include "engine/core/TypeRegistry.h"
#include "kit/NPCBrain.h"
#include "kit/WaypointGroup.h"

namespace kit {

void NPCSpawner::start() { run(spawnAll()); }

// With a delay of 2 and an interval of 5, three NPCs appear at about 2, 7 and 12 seconds.
engine::Sequence NPCSpawner::spawnAll() {
  co_await engine::wait(spawnDelay);
  while (spawnNext()) co_await engine::wait(spawnInterval);
}

bool NPCSpawner::spawnNext() {
  if (spawnedCount >= static_cast<int>(npcs.size())) return false;
  engine::Object& npc = *at(npcs, spawnedCount, "npcs");
  ++spawnedCount;
  auto& brain = npc.get<NPCBrain>();
  npc.transform().setPosition(transform().position());
  npc.transform().setRotation(transform().rotation());
  // Filled in before activation, so the NPC has its place and route by the time it runs and
  // startSpawn() is called.
  brain.spawned = true;
  brain.NPCSpawnerComponent = this;
  brain.waypointGroup = waypointGroup;
  brain.walkOnPatrol = walkOnPatrol;
  brain.firstWaypoint = firstWaypoint;
  brain.standWatch = standWatch;
  npc.setActive(true);
  brain.startSpawn();
  if (moveTo) brain.GoToPosition(moveTo->transform().position(), true);
  return true;
}

void NPCSpawner::registerType(engine::TypeRegistry& r) {
  r.add<NPCSpawner>("NPCSpawner")
      .field("npcs", &NPCSpawner::npcs)
      .field("spawnDelay", &NPCSpawner::spawnDelay)
      .field("spawnInterval", &NPCSpawner::spawnInterval)
      .field("waypointGroup", &NPCSpawner::waypointGroup)
      .field("walkOnPatrol", &NPCSpawner::walkOnPatrol)
      .field("firstWaypoint", &NPCSpawner::firstWaypoint)
      .field("standWatch", &NPCSpawner::standWatch)
      .field("moveTo", &NPCSpawner::moveTo)
      .op("SpawnNext", &NPCSpawner::SpawnNext);
}

}  // namespace kit
