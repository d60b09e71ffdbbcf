/*
 * Turns walking into a cyclic offset and tilt, published in camPosAnim and camAngleAnim. The phase
 * keeps running even at rest, while weight_ fades the result in when the body walks on the ground
 * and out when it stops or leaves it. The bob therefore swells and dies away instead of snapping.
 */
#include "kit/CameraAnimation.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "kit/BodyMovement.h"

namespace kit {

void CameraAnimation::start() {
  engine::Object* player = scene().findWithTag("Player");
  if (!player) throw engine::ContentError("CameraAnimation on '" + object().path() + "': no object tagged Player");
  body_ = &player->get<BodyMovement>();
}

void CameraAnimation::update() {
  const float dt = clock().deltaTime();
  if (dt <= 0) return;
  const bool walking = body_->moving && body_->capsule().isGrounded();
  weight_ = engine::moveTowards(weight_, walking ? 1.0f : 0.0f, fadeSpeed * dt);
  // One step is half a cycle: the view sways to one side per step and dips twice a cycle.
  const float rate = bobRate * (body_->sprintActive ? sprintRateFactor : 1.0f);
  // A rate of 2 advances the phase by half pi in 0.25 s, so a step takes 0.5 s. Wrapping at a full
  // cycle keeps the phase small and precise.
  phase_ = std::fmod(phase_ + rate * dt * 3.14159265f, 2 * 3.14159265f);
  // The absolute value makes both half cycles dip: at pi/2 and 3 pi/2 the sway is 1 and -1, but
  // the dip is -1 both times.
  const float sway = std::sin(phase_), dip = -std::abs(std::sin(phase_));
  camPosAnim = weight_ * engine::Vec2(positionBob.x * sway, positionBob.y * dip);
  camAngleAnim = weight_ * engine::Vec3(angleBob.x * sway, angleBob.y * dip, angleBob.z * sway);
}

void CameraAnimation::registerType(engine::TypeRegistry& r) {
  r.add<CameraAnimation>("CameraAnimation")
      .field("bobRate", &CameraAnimation::bobRate)
      .field("sprintRateFactor", &CameraAnimation::sprintRateFactor)
      .field("positionBob", &CameraAnimation::positionBob)
      .field("angleBob", &CameraAnimation::angleBob)
      .field("fadeSpeed", &CameraAnimation::fadeSpeed);
}

}  // namespace kit
