/*
 * The angles are read once at the start and accumulated here, so each update overwrites rotation
 * set elsewhere.
 */
#include "game/behaviours/Rotate.h"

#include "engine/core/TypeRegistry.h"
#include "engine/time/Clock.h"

namespace game {

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
  // A frame of 0.02 s adds 2 degrees.
  angle.y += 100.0f * clock().deltaTime();
  transform().setEulerAngles(angle);
}

void Rotate::registerType(engine::TypeRegistry& r) { r.add<Rotate>("Rotate"); }

}  // namespace game
