/*
 * Fires a single ray from the NPC's eye and damages what it meets first. fire() checks the rate,
 * records the shot, casts the ray and lets nearestOther() drop the shooter's own colliders. A true
 * result means a shot was spent, not that it hit.
 */
#include "kit/NPCAttack.h"

#include <limits>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "kit/NPCBrain.h"
#include "kit/NPCDamage.h"
#include "kit/PlayerHealth.h"

namespace kit {

namespace {

// The nearest hit that is not part of the shooter itself.
const engine::RaycastHit* nearestOther(const std::vector<engine::RaycastHit>& hits, const engine::Object& self) {
  const engine::RaycastHit* best = nullptr;
  for (const auto& h : hits) {
    const engine::Object& o = h.object();
    if (&o == &self || o.isDescendantOf(self)) continue;
    if (!best || h.distance < best->distance) best = &h;
  }
  return best;
}

}  // namespace

bool NPCAttack::fire() {
  float now = static_cast<float>(clock().time());
  // With the default rate, a shot at 10.0 s blocks calls until 10.5 s.
  if (now < lastFireTime + fireRate) return false;
  auto* brain = object().getComponent<NPCBrain>();
  if (!brain) throw engine::ContentError("object '" + object().path() + "' has no NPC to aim its gun");
  lastFireTime = now;
  ++shotsFired;
  engine::Vec3 from = brain->eyePoint();
  engine::Vec3 dir = brain->lastVisibleTargetPosition - from;
  // A zero-length direction cannot be normalized, so the shot counts but casts no ray.
  if (glm::length(dir) < 1e-4f) return true;
  auto hits = scene().service<engine::Physics>().raycastAll(from, glm::normalize(dir), range);
  const engine::RaycastHit* hit = nearestOther(hits, object());
  if (!hit) return true;
  // An NPC is looked for before the player, and parents are searched as well. Anything else, such
  // as a wall, simply stops the shot.
  if (auto* victim = hit->object().getComponentInParent<NPCDamage>()) victim->ApplyDamage(damage, &object(), brain);
  else if (auto* player = hit->object().getComponentInParent<PlayerHealth>()) player->ApplyDamage(damage);
  return true;
}

void NPCAttack::registerType(engine::TypeRegistry& r) {
  r.add<NPCAttack>("NPCAttack")
      .field("damage", &NPCAttack::damage)
      .field("fireRate", &NPCAttack::fireRate)
      .field("range", &NPCAttack::range);
}

}  // namespace kit
