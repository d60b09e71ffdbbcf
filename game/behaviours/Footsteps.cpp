#include "game/behaviours/Footsteps.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/time/Clock.h"

namespace game {

namespace {
// Slower than this is standing: a controller settling on the floor, an
// agent turning on the spot.
constexpr float kStandSpeed = 0.1f;
}  // namespace

void Footsteps::start() {
  sound_ = &object().get<engine::AudioSource>();
  feet_ = object().getComponent<engine::CharacterController>();
  last_ = transform().position();
  sinceStep_ = stride;
}

void Footsteps::update() {
  const float dt = clock().deltaTime();
  if (dt <= 0) return;
  const engine::Vec3 here = transform().position();
  const float moved = glm::length(engine::flat(here - last_));
  last_ = here;
  if (!walking(moved, dt)) {
    sinceStep_ = stride;
    return;
  }
  sinceStep_ += moved;
  if (sinceStep_ < stride) return;
  // What a frame carried past the step counts towards the next, so the
  // pace does not depend on the frame rate.
  sinceStep_ = std::fmod(sinceStep_, stride);
  sound_->play();
}

bool Footsteps::walking(float moved, float dt) const {
  const float speed = moved / dt;
  if (speed < kStandSpeed || speed > maxSpeed) return false;
  return !feet_ || feet_->isGrounded();
}

void Footsteps::registerType(engine::TypeRegistry& r) {
  r.add<Footsteps>("Footsteps")
      .field("stride", &Footsteps::stride)
      .field("maxSpeed", &Footsteps::maxSpeed)
      .check([](Footsteps& f) -> std::string { return f.stride > 0 ? "" : "stride must be more than 0"; });
}

}  // namespace game
