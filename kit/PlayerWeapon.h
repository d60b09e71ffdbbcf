#pragma once
#include "engine/core/Object.h"

namespace kit {

// The gun part of a prop in the player's hand (beside its CurrentWeapon,
// which notes when each shot started and whether it is silenced, so NPCs
// can hear it): each press of "Fire" while the prop is in hand, at most one
// per `fireRate` seconds, casts an instant-hit ray along the main camera's
// view and hurts the NPC it meets.
class PlayerWeapon : public engine::Component {
 public:
  float damage = 25;
  float fireRate = 0.25f;
  float range = 100;
  // Game time of the last shot.
  float lastShotTime = -16;

  void update() override;
  // Fires one shot now if the rate of fire allows; true when it fired.
  bool Fire();

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace kit
