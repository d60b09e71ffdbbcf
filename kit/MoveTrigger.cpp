/*
 * Sends a group of NPCs to one place when an object tagged Player first enters, by giving commands
 * to each one's NPCBrain.
 */
#include "kit/MoveTrigger.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "kit/NPCBrain.h"

namespace kit {

void MoveTrigger::onTriggerEnter(engine::Collider& other) {
  if (used || !other.object().compareTag("Player")) return;
  used = true;
  // Read once, so the NPCs go to where `moveTo` stands at this moment, even if it moves later. It
  // must be set; empty entries in `npcsToMove` are skipped.
  engine::Vec3 goal = moveTo->transform().position();
  for (auto& npc : npcsToMove) {
    if (!npc) continue;
    auto& brain = npc->get<NPCBrain>();
    brain.GoToPosition(goal, runToPos);
    if (faceMoveTo) brain.startRotateTowards(goal, 10, 2, false);
  }
}

void MoveTrigger::registerType(engine::TypeRegistry& r) {
  r.add<MoveTrigger>("MoveTrigger")
      .field("npcsToMove", &MoveTrigger::npcsToMove)
      .field("moveTo", &MoveTrigger::moveTo)
      .field("runToPos", &MoveTrigger::runToPos)
      .field("faceMoveTo", &MoveTrigger::faceMoveTo);
}

}  // namespace kit
