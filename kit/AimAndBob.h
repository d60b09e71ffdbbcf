#pragma once
#include "engine/core/Object.h"

namespace kit {

class InputState;
class Player;

// How strongly the view bobs and rolls, and how far the hand lags behind
// the look. Bob amounts are factors on the camera-animation cycle: 1 when
// walking, `aimBobFactor` while aiming. Roll settings are degrees of roll
// per unit of input (strafe) or of `side` (look), and degrees-per-second
// factors at which the view levels out again. `side` and `raise` are the
// hand's lag in units; `jumpAmt` is the landing dip the camera hands over.
class AimAndBob : public engine::Component {
 public:
  float aimBobFactor = 0.25f;
  float bobChangeSpeed = 4.0f;
  // Units the hand lags at full look deflection, and how fast it follows.
  float sideAmount = 0.03f, raiseAmount = 0.02f;
  float swaySpeed = 6.0f;

  float sprintStrafeRoll = 2.0f;
  float walkStrafeRoll = 1.0f;
  float lookRoll = 0.5f;
  float btLookRoll = 0.3f;
  float swimLookRoll = 1.0f;
  float rollReturnSpeed = 4.0f;
  float rollReturnSpeedSwim = 2.0f;

  engine::Vec2 camPositionBobAmt{1, 1};
  engine::Vec3 camAngleBobAmt{1, 1, 1};
  float side = 0, raise = 0;
  float jumpAmt = 0;

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Ref<InputState> input_;
  engine::Ref<Player> player_;
};

}  // namespace kit
