#include "game/teacher/LookForward.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/GPController.h"

namespace game {

namespace {

constexpr float kSightRange = 100.0f;

}  // namespace

void LookForward::fixedUpdate() {
  engine::Transform& eye = transform();
  auto hit = scene().service<engine::Physics>().raycast(eye.position(), eye.forward(), kSightRange);
  // Only the first collider counts, so a wall in between hides the player.
  // Losing sight never ends a pursuit: that is the distance's business.
  if (hit && hit->object().compareTag("Player")) GPController::instance(scene(), "LookForward").caught = true;
}

void LookForward::registerType(engine::TypeRegistry& r) { r.add<LookForward>("LookForward"); }

}  // namespace game
