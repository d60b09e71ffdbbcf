/*
 * Refreshes the player's input once a frame and then derives the aiming flag from it; the refresh
 * comes first so that the flag follows this frame's controls.
 */
#include "kit/Player.h"

#include "engine/core/TypeRegistry.h"
#include "kit/BodyMovement.h"
#include "kit/InputState.h"

namespace kit {

void Player::awake() { object().setTag("Player"); }

void Player::start() {
  input_ = &object().get<InputState>();
  body_ = &object().get<BodyMovement>();
}

void Player::update() {
  input_->refresh();
  zoomed = input_->zoomHold && !body_->sprintActive;
}

void Player::registerType(engine::TypeRegistry& r) {
  r.add<Player>("Player").field("weaponObj", &Player::weaponObj).field("rootDetach", &Player::rootDetach);
}

}  // namespace kit
