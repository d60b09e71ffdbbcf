#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

namespace kit {

class NPCSpawner;
class WaypointGroup;

// What the character kit knows of an NPC's behaviour component: the values
// its registry, damage, spawner, move trigger and the player's use action
// read and write, and the commands they give. The game's NPC component
// derives from it, so the kit never depends on the game.
class NPCBrain : public engine::Component {
 public:
  // ---- read by the kit
  int factionNum = 1;
  float eyeHeight = 0.4f;
  float sneakRangeMod = 0.4f;
  bool huntPlayer = false;
  bool heardPlayer = false;
  bool ignoreFriendlyFire = false;
  bool playerIsBehind = false;
  bool followOnUse = false;
  // Until this time the NPC's last shot blocks its movement decisions.
  float attackTime = -16;
  // ---- written by the kit
  // The current target's object: the player, his lean object or an NPC.
  engine::Ref<engine::Object> target;
  float targetEyeHeight = 0;
  // The behaviour component of the target when it is another NPC.
  engine::Ref<NPCBrain> TargetAIComponent;
  engine::Vec3 lastVisibleTargetPosition{0};
  bool playerAttacked = false;
  bool damaged = false;
  float attackedTime = -16;
  bool followPlayer = false;
  // Set by the spawner before it starts the spawning.
  bool spawned = false;
  engine::Ref<NPCSpawner> NPCSpawnerComponent;
  engine::Ref<WaypointGroup> waypointGroup;
  bool walkOnPatrol = true;
  int firstWaypoint = 1;
  bool standWatch = false;
  // The hit on the target of the last sight check that saw it.
  engine::RaycastHit attackHit;

  // The NPC's transform (its own).
  engine::Transform& myTransform() const { return transform(); }
  engine::Vec3 eyePoint() const { return transform().position() + engine::kUp * eyeHeight; }

  // ---- commands
  virtual void startSpawn() = 0;
  virtual void GoToPosition(engine::Vec3 position, bool runToPos) = 0;
  virtual void CommandNPC() = 0;
  virtual void startRotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) = 0;
  // The NPC has died: its behaviour ends.
  virtual void died() = 0;
  // The player transform the NPC knows (null before activation).
  virtual engine::Object* player() const = 0;
  // Aims at the player's body: target and aim height.
  virtual void aimAtPlayer() = 0;
};

}  // namespace kit
