// The task actions of the gameplay controller: opening a door, picking an
// item up, and the prank with the carried item at its use spot.
#include <array>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/gameplay/GPController.h"
#include "game/gameplay/HidingPlace.h"
#include "game/gameplay/RunRecord.h"
#include "game/teacher/Level1.h"

namespace game {

namespace {

constexpr const char* kRunOut = "Run out before Vorna comes";
constexpr const char* kVornaComing = "Vorna is coming, Run out before she catch you";

void playSound(engine::Scene& scene, std::string_view name) { scene.get(name).get<engine::AudioSource>().play(); }

void placeNeedle(GPController& gp) {
  gp.sofaNeedle->setActive(true);
  gp.knife->setActive(false);
  gp.needle->setActive(false);
}

// The hammer stays in the player's hand.
void breakTv(GPController& gp) {
  playSound(gp.scene(), "BreakSound");
  gp.setMainTexture(gp.tvMat, gp.tvBroke);
  gp.otherObj->childAt(0).setActive(true);
}

void spoilShampoo(GPController& gp) {
  gp.otherObj->child("Bottle").setActive(true);
  gp.knife->setActive(false);
  gp.shampoo->setActive(false);
}

// The dress has no collider or body of its own until it is cut down: from
// here on it falls under physics.
void cutDress(GPController& gp) {
  engine::Object& dress = *gp.dress;
  dress.addComponent<engine::MeshCollider>().convex = true;
  dress.addComponent<engine::Rigidbody>();
  gp.knife->setActive(false);
  gp.scissor->setActive(false);
}

}  // namespace

struct GPController::Item {
  bool GPController::*inRange;
  bool GPController::*picked;
  engine::Ref<engine::Object> GPController::*prop;
  void (*prank)(GPController&);
  const char* hint;
};

void GPController::PerformTask() {
  static const std::array<Item, 4> items = {{
      {&GPController::inNeedle, &GPController::needlePicked, &GPController::needle, placeNeedle, kRunOut},
      {&GPController::inHammer, &GPController::hammerPicked, &GPController::hammer, breakTv, kRunOut},
      {&GPController::inShampoo, &GPController::shampooPicked, &GPController::shampoo, spoilShampoo, kRunOut},
      {&GPController::inScissor, &GPController::scissorPicked, &GPController::scissor, cutDress, kVornaComing},
  }};
  // Inside, a press only leaves; at a hiding place, doors and items come first.
  if (hidingSpot && (hidingSpot->hidden() || (!openDoor && !itemInRange()))) {
    hidingSpot->Toggle();
    return;
  }
  if (openDoor) {
    // The item spot the player may stand in as well waits for the next press.
    openTheDoor();
    if (itemInRange() && otherObj) {
      offerTask(*otherObj);
      return;
    }
  } else {
    for (const Item& item : items)
      if (actOnItem(item)) break;
    // Every item spot serves once; with no flag set this retags the item
    // trigger entered last.
    if (otherObj) otherObj->setTag("Untagged");
  }
  taskBt->setActive(false);
}

bool GPController::itemInRange() const { return inNeedle || inHammer || inShampoo || inScissor; }

void GPController::openTheDoor() {
  openDoor = false;
  if (!doorObj) throw engine::ContentError("PerformTask: the player stands at a door but no door trigger is known");
  for (engine::Animator* a : doorObj->getComponentsInChildren<engine::Animator>()) a->setEnabled(true);
  // A door serves once.
  doorObj->setTag("Untagged");
  playSound(scene(), "DoorSound");
}

bool GPController::actOnItem(const Item& item) {
  if (!(this->*item.inRange)) return false;
  if (this->*item.picked) prank(item);
  else pickUp(item);
  return true;
}

// A pick-up spot and its use spot share a tag: only the carried flag tells
// them apart.
void GPController::pickUp(const Item& item) {
  if (RunRecord* record = RunRecord::of(scene())) record->notePickup(otherObj->transform().position());
  otherObj->setActive(false);
  knife->setActive(true);
  (this->*item.prop)->setActive(true);
  this->*item.picked = true;
  engine::Object& marker = indication();
  marker.setActive(true);
  // The shampoo's use spot stays out of reach until the additive is carried.
  if (item.picked == &GPController::shampooPicked) {
    engine::Object* holder = marker.parent();
    if (!holder) throw engine::ContentError("the shampoo marker '" + marker.path() + "' has no parent");
    holder->get<engine::BoxCollider>().setEnabled(true);
  }
  this->*item.inRange = false;
}

engine::Object& GPController::indication() const { return *levelRoot().get<Level1>().nextIndication; }

void GPController::prank(const Item& item) {
  if (RunRecord* record = RunRecord::of(scene())) record->notePrank(otherObj->transform().position());
  item.prank(*this);
  indication().setActive(false);
  taskCompleted = true;
  objectiveText->setText(item.hint);
  this->*item.inRange = false;
}

}  // namespace game
