/*
 * Finds out by measurement whether the teacher and the player touch. At the start the collision
 * between their two capsules is switched off, so no impact reports a meeting. Instead each physics
 * step compares their heights and their distance on the ground, and passes a meeting on to
 * noticePlayer.
 */
#include "game/teacher/BodyContact.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/GPController.h"
#include "game/teacher/LookForward.h"

namespace game {

namespace {

// Bodies this close (in metres, beyond their radii) touch.
constexpr float kTouchGap = 0.05f;

struct Upright {
  engine::Vec3 foot;  // the bottom of the capsule
  float radius;
  float height;
};

Upright uprightOf(const engine::Transform& t, engine::Vec3 center, float radius, float height) {
  engine::Vec3 c = t.position() + center;
  return {c - engine::Vec3(0, height / 2, 0), radius, height};
}

}  // namespace

void BodyContact::start() {
  body_ = &object().get<engine::CapsuleCollider>();
  GPController& gp = GPController::instance(scene(), "BodyContact");
  player_ = &gp.player->get<engine::CharacterController>();
  scene().service<engine::Physics>().ignoreCollision(*body_, *player_);
}

void BodyContact::fixedUpdate() {
  if (!body_ || !player_ || !player_->isActiveAndEnabled()) return;
  float d = contact();
  // Zero is a meeting too, with one axis on the other, hence the negative value for none.
  if (d >= 0) noticePlayer(scene(), cue.get(), d, "touch");
}

float BodyContact::contact() const {
  Upright her = uprightOf(body_->transform(), body_->center, body_->radius, body_->height);
  Upright him = uprightOf(player_->transform(), player_->center, player_->radius, player_->height);
  // The comparisons are strict: a player whose feet are exactly at the top of her capsule is not
  // in contact.
  bool levelsMeet = her.foot.y < him.foot.y + him.height && him.foot.y < her.foot.y + her.height;
  float apart = glm::distance(engine::flat(her.foot), engine::flat(him.foot));
  // With radii of 0.3 each, axes up to 0.65 apart touch.
  return levelsMeet && apart <= her.radius + him.radius + kTouchGap ? apart : -1.0f;
}

void BodyContact::registerType(engine::TypeRegistry& r) {
  r.add<BodyContact>("BodyContact").field("cue", &BodyContact::cue);
}

}  // namespace game
