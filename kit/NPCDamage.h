#pragma once
#include <string>

#include "engine/core/Object.h"

namespace kit {

class NPCBrain;

// An NPC's health. A hit turns the NPC against whoever fired it (the player
// or another NPC) and widens its range for a while; at no hit points left
// the NPC dies and its object is destroyed.
class NPCDamage : public engine::Component {
 public:
  float hitPoints = 100;
  bool dead = false;
  // The integer parameter of the NPC's Animator that a hit sets to 1 for
  // `flinchTime` seconds, so it shows the blow; "" shows nothing.
  std::string hurtParameter;
  float flinchTime = 0.45f;

  // `attacker` is the shooter's object (the player's, or the NPC's with its
  // behaviour `attackerNpc`); either may be null for a hit from nowhere.
  void ApplyDamage(float amount, engine::Object* attacker, NPCBrain* attackerNpc);

  // Ends the flinch of the last hit.
  void Recover();

  static void registerType(engine::TypeRegistry& r);

 private:
  void flinch();
  void turnAgainst(NPCBrain& ai, engine::Object* attacker, NPCBrain* attackerNpc);
  void die(NPCBrain* ai);
};

}  // namespace kit
