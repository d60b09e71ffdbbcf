/*
 * Eases the bob factors and the hand's lag towards targets set by this frame's look input and by
 * whether the player is zoomed. It works only on its own public fields, turning no transform
 * itself. InputState and Player must sit on the same object, where start() looks them up.
 */
#include "kit/AimAndBob.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "kit/InputState.h"
#include "kit/Player.h"

namespace kit {

void AimAndBob::start() {
  input_ = &object().get<InputState>();
  player_ = &object().get<Player>();
}

void AimAndBob::update() {
  const float dt = clock().deltaTime();
  if (dt <= 0) return;
  input_->refresh();
  const float bob = player_->zoomed ? aimBobFactor : 1.0f;
  const float t = bobChangeSpeed * dt;
  // Each frame covers the fraction t of the remaining gap. With the default settings and a 0.02 s
  // frame t is 0.08, so on zooming in the factor goes from 1 to 0.94.
  camPositionBobAmt = engine::Vec2(engine::lerp(camPositionBobAmt.x, bob, t),
                                   engine::lerp(camPositionBobAmt.y, bob, t));
  camAngleBobAmt = engine::lerp(camAngleBobAmt, engine::Vec3(bob), t);
  // The minus sign makes the hand trail the turn. Full right look aims for -0.03, or -0.0075 when
  // zoomed.
  side = engine::lerp(side, -input_->lookX * sideAmount * bob, swaySpeed * dt);
  raise = engine::lerp(raise, -input_->lookY * raiseAmount * bob, swaySpeed * dt);
}

void AimAndBob::registerType(engine::TypeRegistry& r) {
  r.add<AimAndBob>("AimAndBob")
      .field("aimBobFactor", &AimAndBob::aimBobFactor)
      .field("bobChangeSpeed", &AimAndBob::bobChangeSpeed)
      .field("sideAmount", &AimAndBob::sideAmount)
      .field("raiseAmount", &AimAndBob::raiseAmount)
      .field("swaySpeed", &AimAndBob::swaySpeed)
      .field("sprintStrafeRoll", &AimAndBob::sprintStrafeRoll)
      .field("walkStrafeRoll", &AimAndBob::walkStrafeRoll)
      .field("lookRoll", &AimAndBob::lookRoll)
      .field("btLookRoll", &AimAndBob::btLookRoll)
      .field("swimLookRoll", &AimAndBob::swimLookRoll)
      .field("rollReturnSpeed", &AimAndBob::rollReturnSpeed)
      .field("rollReturnSpeedSwim", &AimAndBob::rollReturnSpeedSwim);
}

}  // namespace kit
