/*
 * Takes hit points off an NPC and chooses between death and a reaction. ApplyDamage() is the way
 * in: a killing hit goes to die(), and a lesser one starts the flinch and, if the object has an
 * NPCBrain, lets turnAgainst() pick a new target. Once `dead` is set, further hits do nothing.
 */
#include "kit/NPCDamage.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "kit/NPCBrain.h"

namespace kit {

void NPCDamage::ApplyDamage(float amount, engine::Object* attacker, NPCBrain* attackerNpc) {
  if (dead) return;
  hitPoints -= amount;
  auto* ai = object().getComponent<NPCBrain>();
  // Exactly 0 kills as well: 10 points less a hit of 10 ends here, with no flinch or new target.
  if (hitPoints <= 0) {
    die(ai);
    return;
  }
  flinch();
  if (ai) turnAgainst(*ai, attacker, attackerNpc);
}

void NPCDamage::flinch() {
  if (hurtParameter.empty()) return;
  object().get<engine::Animator>().setInteger(hurtParameter, 1);
  // Called by name, so the string must match the op registered below.
  invoke("Recover", flinchTime);
}

void NPCDamage::Recover() {
  if (!hurtParameter.empty()) object().get<engine::Animator>().setInteger(hurtParameter, 0);
}

void NPCDamage::turnAgainst(NPCBrain& ai, engine::Object* attacker, NPCBrain* attackerNpc) {
  // Set before the tests, so a hit from a friend or from nowhere also marks the NPC as damaged.
  ai.damaged = true;
  ai.attackedTime = static_cast<float>(clock().time());
  if (attackerNpc) {
    // Fights with other NPCs do not pull an NPC off the player.
    if (attackerNpc == &ai || ai.factionNum == attackerNpc->factionNum) return;
    if (ai.target && ai.target.get() == ai.player()) return;
    ai.TargetAIComponent = attackerNpc;
    ai.target = &attackerNpc->object();
    ai.targetEyeHeight = attackerNpc->eyeHeight;
    return;
  }
  if (!attacker || attacker != ai.player()) return;
  if (ai.factionNum == 1 && ai.ignoreFriendlyFire) return;
  // A player who shot from behind is turned to even while another NPC is
  // the target; otherwise the fight in hand goes on.
  if (ai.TargetAIComponent && !ai.playerIsBehind) {
    ai.playerAttacked = true;
    return;
  }
  ai.playerAttacked = true;
  ai.aimAtPlayer();
  // Must be emptied when the player becomes the target: a later hit tests it to tell whether
  // another NPC is being fought.
  ai.TargetAIComponent.reset();
}

void NPCDamage::die(NPCBrain* ai) {
  // Set first, so damage dealt from within died() would return at once instead of starting a
  // second death.
  dead = true;
  if (ai) ai->died();
  scene().destroy(object());
}

void NPCDamage::registerType(engine::TypeRegistry& r) {
  r.add<NPCDamage>("NPCDamage")
      .field("hitPoints", &NPCDamage::hitPoints)
      .field("hurtParameter", &NPCDamage::hurtParameter)
      .field("flinchTime", &NPCDamage::flinchTime)
      .op("Recover", &NPCDamage::Recover);
}

}  // namespace kit
