#pragma once
#include "engine/core/Object.h"

namespace kit {

class InputState;

// Turns the camera pivot (its own object) with the look joystick and the
// mouse: yaw
// `rotationX` and pitch `rotationY` (positive looks up), in degrees, plus
// the recoil kick, which returns to zero by itself. In first person it
// writes the pivot's world rotation as
//   originalRotation * xQuaternion (yaw) * yQuaternion (pitch);
// in third person the camera reads the angles and places the view itself.
class Look : public engine::Component {
 public:
  // Degrees per second at full deflection of "Look X" / "Look Y".
  float sensitivityX = 150.0f;
  float sensitivityY = 100.0f;
  // Degrees per window pixel of mouse motion: the mouse turns the view by
  // how far it moves, however fast.
  float mouseDegreesPerPixel = 0.25f;
  // The player's look-speed setting over all of these; 1 as designed.
  float sensitivityScale = 1.0f;
  float minimumY = -85.0f, maximumY = 85.0f;
  // Degrees per second the recoil kick returns.
  float recoilReturnSpeed = 30.0f;

  float rotationX = 0, rotationY = 0;
  float recoilX = 0, recoilY = 0;
  // Yaw change of the last frame, degrees.
  float horizontalDelta = 0;
  // Game time the view was last turned by hand (or handed over by the camera).
  float playerMovedTime = 0;
  // Set by the camera: third person shows, and whether it orbits freely.
  bool thirdPerson = false;
  bool tpIdleCamRotate = false;
  engine::Quat xQuaternion{1, 0, 0, 0};
  engine::Quat yQuaternion{1, 0, 0, 0};
  engine::Quat originalRotation{1, 0, 0, 0};

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Ref<InputState> input_;
};

}  // namespace kit
