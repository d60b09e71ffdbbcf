#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {
struct RaycastHit;
}

namespace kit {

// The gun part of a prop in the player's hand (beside its CurrentWeapon,
// which notes when each shot started and whether it is silenced, so NPCs
// can hear it): each press of "Fire" while the prop is in hand, at most one
// per `fireRate` seconds, casts an instant-hit ray along the main camera's
// view and hurts the NPC it meets. Each shot lights `muzzleFlash` for
// `flashTime` seconds; a shot that strikes anything but an NPC leaves the
// next of `hitMarks` there, facing out of the surface, the oldest mark
// moving first.
class PlayerWeapon : public engine::Component {
 public:
  float damage = 25;
  float fireRate = 0.25f;
  float range = 100;
  // Game time of the last shot.
  float lastShotTime = -16;
  engine::Ref<engine::Object> muzzleFlash;
  float flashTime = 0.06f;
  std::vector<engine::Ref<engine::Object>> hitMarks;

  void update() override;
  // Fires one shot now if the rate of fire allows; true when it fired.
  bool Fire();
  void HideFlash();

  static void registerType(engine::TypeRegistry& r);

 private:
  void markHit(const engine::RaycastHit& hit);

  size_t nextMark_ = 0;
};

}  // namespace kit
