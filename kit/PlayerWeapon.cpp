#include "kit/PlayerWeapon.h"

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
  if (now < lastShotTime + fireRate) return false;
  lastShotTime = now;
  engine::Camera* cam = engine::Camera::main(scene());
  if (!cam) return true;
  const engine::Transform& view = cam->transform();
  auto hit = scene().service<engine::Physics>().raycast(view.position(), view.forward(), range);
  if (!hit) return true;
  if (auto* damageable = hit->object().getComponentInParent<NPCDamage>()) {
    PlayerCamera* pc = PlayerCamera::onMainCamera(scene());
    damageable->ApplyDamage(damage, pc ? pc->playerObj.get() : nullptr, nullptr);
  }
  return true;
}

void PlayerWeapon::registerType(engine::TypeRegistry& r) {
  r.add<PlayerWeapon>("PlayerWeapon")
      .field("damage", &PlayerWeapon::damage)
      .field("fireRate", &PlayerWeapon::fireRate)
      .field("range", &PlayerWeapon::range);
}

}  // namespace kit
