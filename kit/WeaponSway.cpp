/*
 * Eases the hand towards the player's aim lag each frame, measured from a rest position taken once
 * at start.
 */
#include "kit/WeaponSway.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "kit/AimAndBob.h"

namespace kit {

void WeaponSway::start() {
  engine::Object* player = scene().findWithTag("Player");
  if (!player) throw engine::ContentError("WeaponSway on '" + object().path() + "': no object tagged Player");
  aim_ = &player->get<AimAndBob>();
  rest_ = transform().localPosition();
}

void WeaponSway::update() {
  // At 60 frames a second a speed of 8 closes about 13% of the gap per frame.
  const float t = followSpeed * clock().deltaTime();
  localSide = engine::lerp(localSide, aim_->side, t);
  localRaise = engine::lerp(localRaise, aim_->raise, t);
  // Built from the rest position, so offsets never pile up; `jumpAmt` is added without easing.
  transform().setLocalPosition(rest_ + engine::Vec3(localSide, localRaise + aim_->jumpAmt, 0));
}

void WeaponSway::registerType(engine::TypeRegistry& r) {
  r.add<WeaponSway>("WeaponSway").field("followSpeed", &WeaponSway::followSpeed);
}

}  // namespace kit
