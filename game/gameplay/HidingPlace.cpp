/*
 * Moves the player into and out of a hiding place. The trigger callbacks register this place as
 * the gameplay controller's hidingSpot, and PerformTask calls Toggle on it when the task button is
 * pressed. Toggle goes by hidden_ to hide or leave; both use setBody and place for the jump, and
 * shown_ carries the controls taken away from one to the other.
 */
#include "game/gameplay/HidingPlace.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Graphic.h"
#include "game/gameplay/GPController.h"
#include "kit/BodyMovement.h"
#include "kit/Look.h"

namespace game {

void HidingPlace::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  GPController& gp = GPController::instance(scene(), "HidingPlace");
  gp.hidingSpot = this;
  gp.offerTask(object());
}

void HidingPlace::onTriggerExit(engine::Collider& other) {
  // While he is hidden his body is off and moved, so an exit reported then must not clear
  // hidingSpot: PerformTask needs it to let him out.
  if (hidden_ || !other.object().compareTag("Player")) return;
  GPController& gp = GPController::instance(scene(), "HidingPlace");
  // Another hiding place may have registered since; its claim and its button stay.
  if (gp.hidingSpot.get() != this) return;
  gp.hidingSpot.reset();
  gp.taskBt->setActive(false);
}

void HidingPlace::keepControlsAway() {
  for (auto& c : controls) {
    // Controls already off are not remembered, so leave does not switch them on. A repeated call
    // adds just those shown again since.
    if (!c->activeSelf()) continue;
    shown_.push_back(c);
    c->setActive(false);
  }
}

void HidingPlace::Toggle() {
  if (hidden_) leave();
  else hide();
}

void HidingPlace::hide() {
  GPController& gp = GPController::instance(scene(), "HidingPlace");
  hidden_ = true;
  // The body goes off before the move, and leave turns it on after the move, so neither jump is
  // made with the CharacterController enabled.
  setBody(false);
  place(*inside);
  shown_.clear();
  keepControlsAway();
  if (slats) slats->setActive(true);
  shade->setActive(true);
  if (gp.taskLabel) gp.taskLabel->setText(leaveLabel);
  // PerformTask returns right after Toggle, so the button stays up for the press that leaves.
  gp.taskBt->setActive(true);
}

void HidingPlace::leave() {
  GPController& gp = GPController::instance(scene(), "HidingPlace");
  hidden_ = false;
  place(*outside);
  if (slats) slats->setActive(false);
  shade->setActive(false);
  // Only what showed before: hiding during the opening shows no stick.
  for (auto& c : shown_)
    if (c) c->setActive(true);
  shown_.clear();
  // Back in the trigger: it offers the hiding place again.
  setBody(true);
  gp.offerTask(object());
}

// Out of the physics and standing still while hidden.
void HidingPlace::setBody(bool on) {
  engine::Object& player = *GPController::instance(scene(), "HidingPlace").player;
  player.get<kit::BodyMovement>().setEnabled(on);
  player.get<engine::CharacterController>().setEnabled(on);
}

// The eyes go with him (his movement, which carries them, stands still
// while he hides) and look the way `at` faces.
void HidingPlace::place(engine::Object& at) {
  engine::Object& player = *GPController::instance(scene(), "HidingPlace").player;
  engine::Transform& eyes = look->transform();
  // Measured before the player moves, or the jump itself would count as lift. Eyes at height 1.6
  // over a player at 0 end at 1.8 when `at` is at 0.2.
  engine::Vec3 lift = eyes.position() - player.transform().position();
  player.transform().setPosition(at.transform().position());
  player.transform().setRotation(at.transform().rotation());
  // Told once position and rotation are both set, so that a component reading them finds the new
  // place.
  for (auto& c : player.components()) scene().guard(c.get(), "teleported", [&] { c->teleported(); });
  eyes.setPosition(at.transform().position() + lift);
  look->rotationX = at.transform().eulerAngles().y;
  look->rotationY = 0;
}

void HidingPlace::registerType(engine::TypeRegistry& r) {
  r.add<HidingPlace>("HidingPlace")
      .field("inside", &HidingPlace::inside)
      .field("outside", &HidingPlace::outside)
      .field("slats", &HidingPlace::slats)
      .field("shade", &HidingPlace::shade)
      .field("look", &HidingPlace::look)
      .field("controls", &HidingPlace::controls)
      .field("leaveLabel", &HidingPlace::leaveLabel)
      .op("Toggle", &HidingPlace::Toggle);
}

}  // namespace game
