/*
 * Keeps references to the NPCs and searches them for a target, writing the outcome straight into
 * the asking NPC's brain. References that have gone null are pruned before each walk, so the loops
 * use them unchecked. NPCs are weighed first and the player afterwards, so he has to beat the
 * nearest of them unless the asker hunts him.
 */
#include "kit/NPCRegistry.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "kit/NPCBrain.h"
#include "kit/NPCPlayerView.h"

namespace kit {

void NPCRegistry::prune() {
  std::erase_if(npcs_, [](const engine::Ref<NPCBrain>& n) { return !n; });
}

const std::vector<engine::Ref<NPCBrain>>& NPCRegistry::Npcs() {
  prune();
  return npcs_;
}

void NPCRegistry::join(NPCBrain& npc) { npcs_.emplace_back(&npc); }

bool NPCRegistry::hostile(int f, int other) {
  switch (f) {
    case 1: return other == 2 || other == 3;
    case 2: return other == 1 || other == 3;
    // Faction 3 attacks any faction but its own, numbers outside 1 to 3 included.
    case 3: return other != 3;
    default: return false;
  }
}

void NPCRegistry::FindClosestTarget(engine::Object& npcObj, NPCBrain& ai, engine::Vec3 pos, float range, int faction) {
  prune();
  NPCBrain* candidate = nullptr;
  float candidateDist = range;
  for (auto& ref : npcs_) {
    NPCBrain* other = ref.get();
    // Friends are passed over before their distance is taken: a world
    // position is a walk up the NPC's parents.
    if (other == &ai || !hostile(faction, other->factionNum)) continue;
    float d = glm::distance(pos, other->myTransform().position());
    // The comparison is strict: of two NPCs equally far away, the earlier joined stays chosen.
    if (d < range && d < candidateDist) {
      candidate = other;
      candidateDist = d;
    }
  }
  if (engine::Object* player = ai.player()) {
    NPCPlayerView pv = NPCPlayerView::read(player, nullptr);
    float playerDist = glm::distance(pos, player->transform().position());
    float playerRange = range;
    // With range 40 and sneakRangeMod 0.5, an unheard player is noticed within 20 crouched and 15
    // prone; once heard, his stance no longer counts.
    if (!ai.heardPlayer) {
      if (pv.crouched) playerRange = range * ai.sneakRangeMod;
      else if (pv.prone) playerRange = range * ai.sneakRangeMod * 0.75f;
    }
    // huntPlayer overrides distance and faction alike, even for faction 1.
    if ((faction != 1 && playerDist < playerRange && playerDist < candidateDist) || ai.huntPlayer) {
      ai.aimAtPlayer();
      ai.TargetAIComponent.reset();
      return;
    }
  }
  if (!candidate) return;
  ai.TargetAIComponent = candidate;
  ai.targetEyeHeight = candidate->eyeHeight;
  ai.target = &candidate->object();
  const engine::Transform& t = candidate->myTransform();
  ai.lastVisibleTargetPosition = t.position() + t.up() * candidate->eyeHeight;
}

void NPCRegistry::StopFollowers() {
  for (auto& ref : Npcs()) ref->followPlayer = false;
}

void NPCRegistry::registerType(engine::TypeRegistry& r) {
  r.add<NPCRegistry>("NPCRegistry").op("StopFollowers", &NPCRegistry::StopFollowers);
}

}  // namespace kit
