/*
 * Copies the player's body and weapon values into one plain struct, leaving the default wherever a
 * component is absent.
 */
#include "kit/NPCPlayerView.h"

#include "engine/physics/CharacterController.h"
#include "kit/BodyMovement.h"
#include "kit/CurrentWeapon.h"
#include "kit/WeaponInventory.h"

namespace kit {

// The result is a snapshot: its numbers do not follow later changes and its pointers own nothing,
// so read it anew for each use.
NPCPlayerView NPCPlayerView::read(engine::Object* player, engine::Object* weaponObj) {
  NPCPlayerView v;
  v.player = player;
  if (player) {
    if (auto* cc = player->getComponent<engine::CharacterController>()) {
      v.capsule = cc;
      v.capsuleHeight = cc->height;
    }
    if (auto* body = player->getComponent<BodyMovement>()) {
      v.leanObj = body->leanObj.get();
      v.leanCollider = body->leanCol.get();
      v.leanAmt = body->leanAmt;
      v.dropTime = body->dropTime;
      v.sprinting = body->sprintActive;
      v.crouched = body->crouched;
      v.prone = body->prone;
    }
  }
  if (weaponObj) {
    auto* inventory = weaponObj->getComponentInChildren<WeaponInventory>(true);
    // An inventory may be missing or have nothing in hand; either way `hasWeapon` stays false and
    // `shootStartTime` stays -16.
    if (CurrentWeapon* w = inventory ? inventory->CurrentWeaponBehaviorComponent.get() : nullptr) {
      v.hasWeapon = true;
      v.shootStartTime = w->shootStartTime;
      v.silentShots = w->silentShots;
    }
  }
  return v;
}

}  // namespace kit
