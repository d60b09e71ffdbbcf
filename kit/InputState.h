#pragma once
#include "engine/core/Object.h"

namespace kit {

// The player's controls for this frame, read from the engine's named input.
// The on-screen controls, keys, mouse and pad all write these names:
//   axes    "Horizontal", "Vertical"  movement joystick, -1..1 (right, forward)
//           "Look X", "Look Y"        look joystick, -1..1 turn rates (right, up);
//                                     full deflection turns at the look's speed
//           "Mouse Look X", "Mouse Look Y"  the mouse's look motion this frame, in
//                                     window pixels (right, up); unbounded
//   buttons "Toggle Camera"           first/third person; held: free orbit
//           "Fire", "Grenade", "Melee", "Zoom" (aim)
//           "Jump", "Crouch", "Prone" (presses toggle the stance), "Sprint"
//           "Lean Left", "Lean Right"
// Every reader calls refresh() first, so the values are this frame's
// whatever order the components run in.
class InputState : public engine::Component {
 public:
  float moveX = 0, moveY = 0;
  float lookX = 0, lookY = 0;
  float mouseLookX = 0, mouseLookY = 0;
  bool toggleCameraDown = false;
  bool toggleCameraHold = false;
  bool firePress = false, fireHold = false;
  bool grenadeHold = false;
  bool meleePress = false;
  bool zoomHold = false;
  bool jumpPress = false;
  bool crouchPress = false;
  bool pronePress = false;
  bool sprintHold = false;
  bool leanLeftHold = false, leanRightHold = false;

  void update() override { refresh(); }
  // Reads the input once per frame; later calls in the same frame keep it.
  void refresh();

  static void registerType(engine::TypeRegistry& r);

 private:
  long frame_ = -1;
};

}  // namespace kit
