#pragma once
#include "engine/core/Object.h"

namespace kit {

class InputState;
class BodyMovement;

// The player's own component: tags its object "Player" (triggers and NPCs
// know the player by it), names the object that carries the hand and its
// props, and says whether the player is aiming.
class Player : public engine::Component {
 public:
  // The hand object with the weapon-sway and weapon-inventory components.
  engine::Ref<engine::Object> weaponObj;
  // True: the player normally stands at the scene's root. False: it normally
  // hangs under the body-movement component's `mainObj`.
  bool rootDetach = true;
  // The player is aiming: the "Zoom" control is held and he is not sprinting.
  bool zoomed = false;

  void awake() override;
  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Ref<InputState> input_;
  engine::Ref<BodyMovement> body_;
};

}  // namespace kit
