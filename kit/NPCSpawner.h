#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kit {

class WaypointGroup;

// Brings NPCs into the scene from a pool of inactive NPC objects: after
// `spawnDelay` seconds, one every `spawnInterval` seconds, each placed at
// the spawner, given the spawner's route choices and started spawning. An
// NPC with somewhere to go is then sent to `moveTo`.
class NPCSpawner : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> npcs;
  float spawnDelay = 0;
  float spawnInterval = 5;
  engine::Ref<WaypointGroup> waypointGroup;
  bool walkOnPatrol = true;
  int firstWaypoint = 1;
  bool standWatch = false;
  engine::Ref<engine::Object> moveTo;
  int spawnedCount = 0;

  void start() override;
  engine::Sequence spawnAll();
  // Spawns the next NPC of the pool now; false when none is left.
  bool spawnNext();
  void SpawnNext() { spawnNext(); }

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace kit
