#pragma once
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

namespace kit {

// The player's values that NPCs perceive, read from the player's body and
// weapon components at the moment of asking. Each value is neutral when its
// component is missing: no capsule means the player cannot be perceived, no
// weapon means no shot is heard.
struct NPCPlayerView {
  engine::Object* player = nullptr;
  // The body capsule and its full height.
  engine::Collider* capsule = nullptr;
  float capsuleHeight = 0;
  // The object and collider that stand for the player's head while he leans
  // round a corner; the lean amount is signed by side, 0 when upright.
  engine::Object* leanObj = nullptr;
  engine::Collider* leanCollider = nullptr;
  float leanAmt = 0;
  // Game time when the player last dropped a carried object.
  float dropTime = -16;
  bool sprinting = false;
  bool crouched = false;
  bool prone = false;
  // The weapon in hand: whether there is one, when its current shot started
  // and whether its shots are silenced.
  bool hasWeapon = false;
  float shootStartTime = -16;
  bool silentShots = false;

  // Reads the values of `player`'s body and of the weapon inventory found
  // on `weaponObj` or its children; either may be null.
  static NPCPlayerView read(engine::Object* player, engine::Object* weaponObj);
};

}  // namespace kit
