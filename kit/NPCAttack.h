#pragma once
#include "engine/core/Object.h"

namespace kit {

// An NPC's gun: an instant-hit ray from the NPC's eye towards the point it
// last saw its target at, hurting the NPC or the player it meets. Calls
// that come sooner than `fireRate` seconds after the last shot fire nothing.
class NPCAttack : public engine::Component {
 public:
  float damage = 10;
  float fireRate = 0.5f;
  float range = 100;
  // Game time of the last shot; the number of shots fired.
  float lastFireTime = -16;
  int shotsFired = 0;

  // Fires one shot if the rate allows; true when it fired.
  bool fire();

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace kit
