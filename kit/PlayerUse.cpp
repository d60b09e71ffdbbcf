/*
 * Turns a press of "Use" into a ray from the main camera and hands the command to the first
 * suitable NPC among the hits.
 */
#include "kit/PlayerUse.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "kit/NPCBrain.h"

namespace kit {

void PlayerUse::update() {
  if (scene().input().getButtonDown("Use")) Use();
}

void PlayerUse::Use() {
  engine::Camera* cam = engine::Camera::main(scene());
  if (!cam) return;
  const engine::Transform& view = cam->transform();
  // A hit that does not qualify is passed over and the search goes on; the return limits one use
  // to one NPC.
  for (const auto& hit : scene().service<engine::Physics>().raycastAll(view.position(), view.forward(), useRange)) {
    auto* npc = hit.object().getComponentInParent<NPCBrain>();
    if (npc && npc->isActiveAndEnabled() && npc->factionNum == 1 && npc->followOnUse) {
      npc->CommandNPC();
      return;
    }
  }
}

void PlayerUse::registerType(engine::TypeRegistry& r) {
  r.add<PlayerUse>("PlayerUse").field("useRange", &PlayerUse::useRange).op("Use", &PlayerUse::Use);
}

}  // namespace kit
