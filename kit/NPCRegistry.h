#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kit {

class NPCBrain;

// Lives on the object "NPC Manager": every NPC joins it on its first frame,
// and it picks targets for them. An NPC that was destroyed (a spawn draw
// that failed, a death) leaves the list before any search walks it.
class NPCRegistry : public engine::Component {
 public:
  // The live NPCs in the order they joined.
  const std::vector<engine::Ref<NPCBrain>>& Npcs();
  void join(NPCBrain& npc);

  // Chooses the target of `ai` standing at `pos`: the nearest hostile NPC
  // within `range`, or the player when he is nearer and within the range
  // the player's stance allows (factions other than 1, or any hunter).
  // Writes the choice into `ai`; leaves it as it was when there is none.
  void FindClosestTarget(engine::Object& npcObj, NPCBrain& ai, engine::Vec3 pos, float range, int faction);
  // Whether an NPC of faction `f` picks an NPC of faction `other`.
  static bool hostile(int f, int other);
  // Every NPC that follows the player stops following.
  void StopFollowers();

  static void registerType(engine::TypeRegistry& r);

 private:
  void prune();
  std::vector<engine::Ref<NPCBrain>> npcs_;
};

}  // namespace kit
