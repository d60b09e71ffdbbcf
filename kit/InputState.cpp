/*
 * Copies the named engine input into plain fields at most once per frame, so that the readers of
 * the player's controls share one snapshot.
 */
#include "kit/InputState.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace kit {

void InputState::refresh() {
  engine::Scene& s = scene();
  // The first caller in a frame does the reading. `frame_` starts at -1, so frame 0 is read too.
  if (frame_ == s.clock().frameCount()) return;
  frame_ = s.clock().frameCount();
  const engine::Input& in = s.input();
  // A raw 1.5 is stored as 1, so a reader that multiplies by a turn rate, as Look does, cannot
  // exceed that rate.
  moveX = std::clamp(in.getAxis("Horizontal"), -1.0f, 1.0f);
  moveY = std::clamp(in.getAxis("Vertical"), -1.0f, 1.0f);
  lookX = std::clamp(in.getAxis("Look X"), -1.0f, 1.0f);
  lookY = std::clamp(in.getAxis("Look Y"), -1.0f, 1.0f);
  // Left unclamped, since a limit would cut fast mouse moves short.
  mouseLookX = in.getAxis("Mouse Look X");
  mouseLookY = in.getAxis("Mouse Look Y");
  toggleCameraDown = in.getButtonDown("Toggle Camera");
  toggleCameraHold = in.getButton("Toggle Camera");
  firePress = in.getButtonDown("Fire");
  fireHold = in.getButton("Fire");
  grenadeHold = in.getButton("Grenade");
  meleePress = in.getButtonDown("Melee");
  zoomHold = in.getButton("Zoom");
  jumpPress = in.getButtonDown("Jump");
  crouchPress = in.getButtonDown("Crouch");
  pronePress = in.getButtonDown("Prone");
  sprintHold = in.getButton("Sprint");
  leanLeftHold = in.getButton("Lean Left");
  leanRightHold = in.getButton("Lean Right");
}

void InputState::registerType(engine::TypeRegistry& r) { r.add<InputState>("InputState"); }

}  // namespace kit
