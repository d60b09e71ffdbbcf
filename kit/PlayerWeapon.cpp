/*
 * Fires hitscan shots on a button press. A shot first passes the rate check, then lights the
 * flash, and only then needs a camera and a target; what it strikes decides between damage and a
 * surface mark.
 */
#include "kit/PlayerWeapon.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "kit/NPCDamage.h"
#include "kit/PlayerCamera.h"

namespace kit {

void PlayerWeapon::update() {
  if (scene().input().getButtonDown("Fire")) Fire();
}

bool PlayerWeapon::Fire() {
  float now = static_cast<float>(clock().time());
  // After a shot at 10.0 with `fireRate` 0.25, calls before 10.25 are refused. The initial -16
  // lets the first shot through at time 0.
  if (now < lastShotTime + fireRate) return false;
  lastShotTime = now;
  if (muzzleFlash) {
    muzzleFlash->setActive(true);
    invoke("HideFlash", flashTime);
  }
  engine::Camera* cam = engine::Camera::main(scene());
  // The shot already counts, so a missing camera or a miss still returns true.
  if (!cam) return true;
  const engine::Transform& view = cam->transform();
  auto hit = scene().service<engine::Physics>().raycast(view.position(), view.forward(), range);
  if (!hit) return true;
  // An NPC shows the hit by its own flinch; the scene keeps a mark.
  if (auto* damageable = hit->object().getComponentInParent<NPCDamage>()) {
    // Names the player's object as the source of the damage, or null if the main camera has no
    // PlayerCamera.
    PlayerCamera* pc = PlayerCamera::onMainCamera(scene());
    damageable->ApplyDamage(damage, pc ? pc->playerObj.get() : nullptr, nullptr);
  } else {
    markHit(*hit);
  }
  return true;
}

void PlayerWeapon::HideFlash() {
  if (muzzleFlash) muzzleFlash->setActive(false);
}

void PlayerWeapon::markHit(const engine::RaycastHit& hit) {
  // Also keeps the modulo below from dividing by zero.
  if (hitMarks.empty()) return;
  engine::Object& mark = *engine::at(hitMarks, static_cast<long>(nextMark_), "PlayerWeapon hitMarks");
  // Three marks are used in the order 0, 1, 2, 0.
  nextMark_ = (nextMark_ + 1) % hitMarks.size();
  // A hair off the surface, so the surface does not hide it, and facing
  // out of it (its forward axis along the normal).
  mark.transform().setPosition(hit.point + hit.normal * 0.01f);
  // On a floor or ceiling the normal is parallel to the usual up axis, which would leave the
  // rotation undefined.
  engine::Vec3 up = std::abs(hit.normal.y) > 0.99f ? engine::kForward : engine::kUp;
  mark.transform().setRotation(engine::lookRotation(hit.normal, up));
  mark.setActive(true);
}

void PlayerWeapon::registerType(engine::TypeRegistry& r) {
  r.add<PlayerWeapon>("PlayerWeapon")
      .field("damage", &PlayerWeapon::damage)
      .field("fireRate", &PlayerWeapon::fireRate)
      .field("range", &PlayerWeapon::range)
      .field("muzzleFlash", &PlayerWeapon::muzzleFlash)
      .field("flashTime", &PlayerWeapon::flashTime)
      .field("hitMarks", &PlayerWeapon::hitMarks)
      .op("HideFlash", &PlayerWeapon::HideFlash);
}

}  // namespace kit
